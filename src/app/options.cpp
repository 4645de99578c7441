#include "app/options.h"

#include <charconv>

namespace dh::app {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

const char* UsageText() {
  return "usage: drillhead [options]\n"
         "  --headless            no window, no sound device, virtual clocks\n"
         "  --autoplay [--runs N] let the bot play N runs (default 5) and print them\n"
         "  --script FILE         run a scenario script (see docs/scenarios.md)\n"
         "  --profile DIR         the player's data directory\n"
         "  --assets DIR          the game's assets directory\n"
         "  --seed N              seed the random generator\n"
         "  --sdk FILE            SDK stand-in settings (JSON)\n"
         "  --channel NAME        store channel of the channel SDK stand-in\n"
         "  --ads WORD            every video and interstitial: completes, fails,\n"
         "                        closed_early or not_ready\n"
         "  --sdk-set KEY=VALUE   one SDK stand-in setting (see docs/sdk-standins.md)\n"
         "  --screenshot FILE     render --frames N frames, write the last as PNG, exit\n"
         "  --frames N            frames to run\n"
         "  --help                this text\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--runs" || a == "--frames" || a == "--seed") {
      if (!value(v)) return std::nullopt;
      bool ok = true;
      if (a == "--seed") {
        unsigned long long seed = 0;
        ok = ParseNumber(v, seed);
        o.seed = seed;
      } else {
        ok = ParseNumber(v, a == "--runs" ? o.runs : o.frames) &&
             (a == "--runs" ? o.runs : o.frames) >= 0;
      }
      if (!ok) {
        error = a + " needs a whole number, got \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--profile") {
      if (!value(o.profileDir)) return std::nullopt;
    } else if (a == "--assets") {
      if (!value(o.assetsDir)) return std::nullopt;
    } else if (a == "--sdk") {
      if (!value(o.sdkFile)) return std::nullopt;
    } else if (a == "--channel") {
      if (!value(o.channel)) return std::nullopt;
    } else if (a == "--ads") {
      if (!value(v)) return std::nullopt;
      o.sdkSettings.emplace_back("rewarded.default", v);
      o.sdkSettings.emplace_back("interstitial.default", v);
    } else if (a == "--sdk-set") {
      if (!value(v)) return std::nullopt;
      const size_t equals = v.find('=');
      if (equals == std::string::npos || equals == 0) {
        error = "--sdk-set needs KEY=VALUE, got \"" + v + "\"";
        return std::nullopt;
      }
      o.sdkSettings.emplace_back(v.substr(0, equals), v.substr(equals + 1));
    } else if (a == "--script") {
      if (!value(o.scriptFile)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshotFile)) return std::nullopt;
    } else {
      error = "unknown option: " + a;
      return std::nullopt;
    }
  }
  if (o.autoplay || !o.scriptFile.empty()) o.headless = true;
  return o;
}

}  // namespace dh::app
