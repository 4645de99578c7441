#include "sdk/standins.h"

#include <optional>

#include "platform/engine/assets.h"
#include "platform/engine/log.h"

namespace dh::sdk {

struct StandIns::Core {
  explicit Core(const StandInOptions& options, LoadedSettings loaded)
      : document(std::move(loaded.document)),
        settings(std::move(loaded.settings)),
        publishing(settings, book),
        channel(settings, book, options.profileDirectory, journal),
        analytics(options.profileDirectory, journal) {
    if (options.pauseGameWhileCovered) pause.emplace(book, options.pauseSound);
    book.RecordRequestsIn(&journal);
  }

  // Called by the engine every frame, after the game's updates.
  void Pump() {
    // The book comes last, so an ad requested by a publishing or channel handler is already in it
    // for this frame's pump.
    publishing.Pump();
    channel.Pump();
    book.Pump();
  }

  Json document;
  StandInSettings settings;  // the stand-ins read it live
  AdBook book;
  EventJournal journal;
  PublishingStandIn publishing;
  ChannelStandIn channel;
  AnalyticsStandIn analytics;
  std::optional<GamePause> pause;
};

namespace {

// Holds a plain pointer without ownership; the constructor sets it and the destructor clears it.
StandIns*& Installed() {
  static StandIns* installed = nullptr;
  return installed;
}

// Runs the stand-ins from the frame loop for as long as both exist.
class StandInSystem final : public EngineSystem {
 public:
  explicit StandInSystem(std::weak_ptr<StandIns::Core> core) : _core(std::move(core)) {}
  void Update() override {
    // Once the set is destroyed the lock fails and the system does nothing. While pumping, the
    // locked pointer keeps Core alive even if a handler destroys the set.
    if (auto core = _core.lock()) core->Pump();
  }

 private:
  std::weak_ptr<StandIns::Core> _core;
};

std::string SettingsPath(const StandInOptions& options) {
  // A file named in the options is returned without checking that it exists; LoadSettings logs a
  // failed read and uses the built-ins.
  if (!options.settingsFile.empty()) return options.settingsFile;
  if (Assets::Exists("sdk/standin.json")) return Assets::Path("sdk/standin.json");
  Log::Warning("SDK settings: " + Assets::Path("sdk/standin.json") +
               " is missing; using the built-in defaults");
  return "";
}

LoadedSettings Load(const StandInOptions& options) {
  const std::string path = SettingsPath(options);
  LoadedSettings loaded = LoadSettings(path);
  if (!options.channel.empty()) {
    // Both forms must change: Set reads the settings anew from the document, so a channel put in
    // the settings alone would be lost at the next Set.
    loaded.document["channel"] = options.channel;
    loaded.settings.channel = options.channel;
  }
  Log::Info("SDK stand-ins: settings " + (path.empty() ? std::string("built in") : path) +
            ", channel \"" + loaded.settings.channel + "\"");
  return loaded;
}

}  // namespace

StandIns::StandIns(Engine& engine, const StandInOptions& options)
    : _core(std::make_shared<Core>(options, Load(options))) {
  // Applied before anything is installed, so code that reaches the SDKs through Get starts with
  // the final settings.
  for (const auto& [key, value] : options.overrides) Set(key, value);
  engine.AddSystem<StandInSystem>(_core);
  PublishingSdk::Install(&_core->publishing);
  ChannelSdk::Install(&_core->channel);
  AnalyticsSdk::Install(&_core->analytics);
  SdkScreen::Install(&_core->book);
  Installed() = this;
}

StandIns::~StandIns() {
  // Whatever is on screen goes away first, so the game's time scale comes back.
  _core->book.Shutdown();
  // Each interface is cleared only if it still points to this set. When a second set has been
  // installed over this one, destroying the first leaves the second in place.
  if (PublishingSdk::Get() == &_core->publishing) PublishingSdk::Install(nullptr);
  if (ChannelSdk::Get() == &_core->channel) ChannelSdk::Install(nullptr);
  if (AnalyticsSdk::Get() == &_core->analytics) AnalyticsSdk::Install(nullptr);
  if (SdkScreen::Get() == &_core->book) SdkScreen::Install(nullptr);
  if (Installed() == this) Installed() = nullptr;
}

StandIns* StandIns::Current() { return Installed(); }

std::string StandIns::Set(const std::string& key, const std::string& value) {
  SettingChange change = ApplySetting(_core->document, key, value);
  if (!change.error.empty()) {
    Log::Warning("SDK setting " + key + " = " + value + " is not applied: " + change.error);
    return change.error;
  }
  _core->settings = std::move(*change.settings);
  Log::Info("SDK setting " + key + " = " + value);
  return "";
}

std::string StandIns::DumpEvents() const { return _core->journal.Dump(); }
const EventJournal& StandIns::Events() const { return _core->journal; }
const StandInSettings& StandIns::Settings() const { return _core->settings; }
const Json& StandIns::SettingsDocument() const { return _core->document; }
PublishingStandIn& StandIns::Publishing() { return _core->publishing; }
ChannelStandIn& StandIns::Channel() { return _core->channel; }
AnalyticsStandIn& StandIns::Analytics() { return _core->analytics; }
AdBook& StandIns::Screen() { return _core->book; }

// Keep the returned pointer for as long as the SDKs are needed, since dropping it uninstalls them.
std::unique_ptr<StandIns> InstallStandIns(Engine& engine, const StandInOptions& options) {
  return std::make_unique<StandIns>(engine, options);
}

}  // namespace dh::sdk
