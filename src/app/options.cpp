/*
 * Turns the argument list into an Options value or a single error message. ParseOptions walks the
 * arguments, sets plain switches itself and hands each flag with a value, in either spelling, to
 * ApplyValue; TakesValue tells the two sorts apart. Combinations are judged only after the loop,
 * so the order of the options doesn't matter to those checks. The first problem found ends the
 * parsing.
 */
#include "app/options.h"

#include <charconv>
#include <map>
#include <type_traits>

namespace dh::app {
namespace {

// from_chars stops at the first character it can't use, so comparing ptr with the end is what
// refuses "12abc". Empty text, a leading space or plus sign, and a number too large for T fail
// through ec.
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
         "  --style careful|casual  the bot's way of playing (default careful)\n"
         "  --report DIR          the bot writes each run to DIR/runs.csv\n"
         "  --script FILE         run a scenario script (see docs/scenarios.md)\n"
         "  --record FILE         record the session: its start, every input and\n"
         "                        command with its frame, and how it ended\n"
         "  --replay FILE         play a recorded session again and compare how it\n"
         "                        ends (exit code 4 when it differs)\n"
         "  --to-script OUT       with --replay: write the recording as a scenario\n"
         "  --profile DIR         the player's data directory\n"
         "  --assets DIR          the game's assets directory\n"
         "  --seed N              seed the random generator (0: from the clock)\n"
         "  --sdk FILE            SDK stand-in settings (JSON)\n"
         "  --channel NAME        store channel of the channel SDK stand-in\n"
         "  --ads WORD            every video and interstitial: completes, fails,\n"
         "                        closed_early or not_ready\n"
         "  --sdk-set KEY=VALUE   one SDK stand-in setting (see docs/sdk-standins.md)\n"
         "  --lang CODE           the texts' language: EN, ZH-CN, ZH-TW, RU, JA, KO, AR,\n"
         "                        HE, FR, DE, ES, PT, IT, ID or TH (default: the locale's;\n"
         "                        Simplified Chinese when the locale names no language)\n"
         "  --dev-overlay         open the window with the developer overlay (F1) open\n"
         "  --screenshot FILE     render --frames N frames, write the last as PNG, exit\n"
         "  --frames N            frames to run\n"
         "  --window WxH          the window's size in pixels (default 720x1280, shrunk\n"
         "                        to fit the screen): a taller or wider window shows\n"
         "                        the game as a phone or tablet of that shape would\n"
         "  --exit-when-interactive  quit after the first frame the player can act in,\n"
         "                        printing the time since the process started\n"
         "  --reloads N           then press the level step button N times, printing\n"
         "                        each reload's time to the new scene's first frame\n"
         "  --measure-frames PLAY time 600 frames in a window and quit: full-wall (the\n"
         "                        whole wall standing) or boosted-dig (the bot digging\n"
         "                        it with the power boost held); the player's data is\n"
         "                        left alone\n"
         "  --physics NAME        the physics library: box2d (the default) or chipmunk\n"
         "  --help                this text\n"
         "Every option with a value also takes it as --option=VALUE.\n";
}

namespace {

// Reads `text` as a whole number of at least zero into `out`.
template <class T>
bool ParseCount(const std::string& text, T& out) {
  // Parsed into a local first, so that a refused value leaves `out` as it was.
  T value{};
  if (!ParseNumber(text, value)) return false;
  // Unsigned types need no such check: from_chars takes a minus sign only for signed ones, so "-1"
  // has already failed above.
  if constexpr (std::is_signed_v<T>)
    if (value < 0) return false;
  out = value;
  return true;
}

// The options whose value is taken as it stands.
const std::map<std::string, std::string Options::*>& TextOptions() {
  // Pointers to members let the one assignment at the end of ApplyValue serve all these flags. A
  // flag entered here is known to TakesValue as well, so a new text option needs no branch of its
  // own.
  static const std::map<std::string, std::string Options::*> options = {
      {"--profile", &Options::profileDir}, {"--assets", &Options::assetsDir},
      {"--sdk", &Options::sdkFile},        {"--channel", &Options::channel},
      {"--script", &Options::scriptFile},  {"--screenshot", &Options::screenshotFile},
      {"--lang", &Options::language},      {"--record", &Options::recordFile},
      {"--replay", &Options::replayFile},  {"--to-script", &Options::toScript},
      {"--report", &Options::reportDir},
  };
  return options;
}

// The flags listed here are those with their own branch in ApplyValue, and the two must be kept in
// step: a name without a branch would make the lookup there throw, and a branch without a name
// would never be reached.
bool TakesValue(const std::string& flag) {
  for (const char* other : {"--runs", "--frames", "--reloads", "--seed", "--ads", "--sdk-set",
                            "--physics", "--measure-frames", "--style", "--window"})
    if (flag == other) return true;
  return TextOptions().contains(flag);
}

// Applies one option that takes a value; false with `error` set when the value is bad.
bool ApplyValue(const std::string& flag, const std::string& value, Options& o, std::string& error) {
  // Generic over the target's type, so that the int options and the unsigned long long seed share
  // one check and one message.
  auto count = [&](auto& out) {
    if (ParseCount(value, out)) return true;
    error = flag + " needs a whole number, got \"" + value + "\"";
    return false;
  };
  if (flag == "--runs") return count(o.runs);
  if (flag == "--frames") return count(o.frames);
  if (flag == "--reloads") return count(o.reloads);
  if (flag == "--seed") {
    // Read into a plain number because o.seed is an optional, which from_chars can't fill.
    unsigned long long seed = 0;
    if (!count(seed)) return false;
    o.seed = seed;
    return true;
  }
  if (flag == "--physics") {
    const auto physics = ParsePhysicsBackend(value);
    if (!physics) {
      error = "--physics needs box2d or chipmunk, got \"" + value + "\"";
      return false;
    }
    o.physics = *physics;
    return true;
  }
  if (flag == "--measure-frames") {
    // The parser's optional is stored as it comes: an unknown name leaves it empty, and that
    // emptiness is both the test for the error and the result.
    o.measureFrames = ParseMeasuredPlay(value);
    if (!o.measureFrames)
      error = "--measure-frames needs full-wall or boosted-dig, got \"" + value + "\"";
    return o.measureFrames.has_value();
  }
  if (flag == "--window") {
    // "720x1280" splits at the first x into 720 and 1280. A second x stays in the height's text
    // and fails there as a number.
    const size_t by = value.find('x');
    int width = 0, height = 0;
    // The test for npos has to come first, since by + 1 would wrap to 0 and read the whole text as
    // the height. The locals keep a half-good size such as "720x0" from reaching the options.
    if (by == std::string::npos || !ParseCount(value.substr(0, by), width) ||
        !ParseCount(value.substr(by + 1), height) || width < 1 || height < 1 || width > 8192 ||
        height > 8192) {
      error = "--window needs WIDTHxHEIGHT in pixels (1 to 8192 each), got \"" + value + "\"";
      return false;
    }
    o.windowWidth = width;
    o.windowHeight = height;
    return true;
  }
  if (flag == "--style") {
    const auto style = ParseBotStyle(value);
    if (!style) {
      error = "--style needs careful or casual, got \"" + value + "\"";
      return false;
    }
    o.botStyle = *style;
    return true;
  }
  if (flag == "--ads") {
    // One word becomes two settings, for videos and for interstitials. The list keeps command-line
    // order, so a later --sdk-set of the same key is applied after these.
    o.sdkSettings.emplace_back("rewarded.default", value);
    o.sdkSettings.emplace_back("interstitial.default", value);
    return true;
  }
  if (flag == "--sdk-set") {
    // Only the first equals sign splits: "a=b=c" gives the key "a" and the value "b=c". The value
    // may be empty, the key may not.
    const size_t equals = value.find('=');
    if (equals == std::string::npos || equals == 0) {
      error = "--sdk-set needs KEY=VALUE, got \"" + value + "\"";
      return false;
    }
    o.sdkSettings.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    return true;
  }
  // What is left is a text option. at() throws on an unknown flag, so callers ask TakesValue
  // first.
  o.*(TextOptions().at(flag)) = value;
  return true;
}

// Recording and replaying combine with little: why not, or empty.
std::string SessionConflict(const Options& o) {
  // The first reason that applies is returned, and ParseOptions shows it as the error.
  if (!o.toScript.empty() && o.replayFile.empty()) return "--to-script needs --replay FILE";
  if (!o.recordFile.empty() && o.autoplay)
    return "--record keeps what comes into the game from outside; the bot steers from inside: "
           "not with --autoplay";
  if (!o.replayFile.empty() &&
      (!o.recordFile.empty() || o.autoplay || !o.scriptFile.empty() || o.exitWhenInteractive))
    return "--replay plays a recorded session by itself: not with --record, --autoplay, "
           "--script or the start-up timing";
  return {};
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // "--flag=value" is "--flag value"; the value may hold "=" itself.
    if (const size_t equals = a.find('='); a.starts_with("--") && equals != std::string::npos) {
      const std::string flag = a.substr(0, equals);
      // A plain switch with a value is refused here too: "--headless=1" is an error, not a way to
      // turn it on.
      if (!TakesValue(flag)) {
        error = "unknown option or one without a value: " + a;
        return std::nullopt;
      }
      if (!ApplyValue(flag, a.substr(equals + 1), o, error)) return std::nullopt;
      continue;
    }
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--dev-overlay") {
      o.devOverlay = true;
    } else if (a == "--exit-when-interactive") {
      o.exitWhenInteractive = true;
    } else if (a == "--help" || a == "-h") {
      // This doesn't stop the parsing: a bad option elsewhere on the line still gives its error
      // instead of the help.
      o.help = true;
    } else if (!TakesValue(a)) {
      // A bare word ends here as well, as the game takes no positional arguments.
      error = "unknown option: " + a;
      return std::nullopt;
    } else if (i + 1 >= args.size()) {
      // Tested before ++i reads the next argument. That argument is taken as it stands even when
      // it looks like a flag: "--lang --headless" makes "--headless" the language.
      error = a + " needs a value";
      return std::nullopt;
    } else if (!ApplyValue(a, args[++i], o, error)) {
      return std::nullopt;
    }
  }
  // Has to come before the checks below: they look at exitWhenInteractive alone and cover
  // --reloads through it.
  if (o.reloads > 0) o.exitWhenInteractive = true;
  if (o.exitWhenInteractive && (o.autoplay || !o.scriptFile.empty() || !o.screenshotFile.empty())) {
    error =
        "--exit-when-interactive and --reloads time the game itself: not with --autoplay, "
        "--script or --screenshot";
    return std::nullopt;
  }
  if (o.measureFrames &&
      (o.headless || o.autoplay || o.exitWhenInteractive || !o.scriptFile.empty() ||
       !o.screenshotFile.empty() || !o.recordFile.empty() || !o.replayFile.empty())) {
    error =
        "--measure-frames plays and times the game in a window by itself: not with --headless, "
        "--autoplay, --script, --screenshot, --record, --replay or the start-up timing";
    return std::nullopt;
  }
  if (const std::string why = SessionConflict(o); !why.empty()) {
    error = why;
    return std::nullopt;
  }
  // The bot and scripts imply headless. On the desktop this makes Run refuse a script combined
  // with --screenshot, which needs a window. --replay doesn't imply it, so a replay may be
  // watched.
  if (o.autoplay || !o.scriptFile.empty()) o.headless = true;
  return o;
}

}  // namespace dh::app
