/*
 * Replaces both SDKs with objects that a test drives by hand. Game code reaches them through the
 * base class interfaces, and each request is recorded while its callback waits in a private queue.
 * Nothing is answered until the test calls one of the Finish methods or AnswerConfig, so a test
 * can check the state between request and answer. Results are read at the moment of answering, not
 * when the ad was opened. A callback whose owner has gone by then is dropped.
 */
#pragma once
// Scriptable channel and publishing SDKs for the flow tests: ad readiness,
// the store channel and server parameters are set by the test, statistics
// and ad requests are recorded, and answers (video results, the game
// configuration) are delivered when the test says so.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/channel_sdk.h"
#include "platform/sdk/publishing_sdk.h"

namespace dh::test {

// Creating the object installs it as the current channel SDK and destroying it leaves none
// installed. Keep one alive at a time, because the destructor clears the slot whichever instance
// is in it.
class FakeChannelSdk final : public ChannelSdk {
 public:
  struct Event {
    std::string id;
    StatPayload payload;
  };

  FakeChannelSdk() { Install(this); }
  ~FakeChannelSdk() override { Install(nullptr); }

  std::string channel = "opposd";
  std::set<std::string> ready;                  // positions with a video ready
  std::map<std::string, std::string> params;    // server parameters
  std::map<std::string, std::string> switches;  // custom switches
  int videoResult = kAdCompleted;               // result of the next answered video
  bool playAgain = false;
  bool exitDialog = false;  // the pay layer has an exit dialog
  std::string boughtUserId;
  std::vector<std::string> pages;  // feedback and web pages opened: "feedback", "ADDRESS|TITLE"
  int exitDialogsOpened = 0;
  int exits = 0;  // ExitApplication calls

  std::vector<Event> events;
  std::vector<std::string> levelEvents;  // "started 3", "finished 3 ''", "failed 3 ''"
  std::vector<std::string> opened;       // every OpenAd / OpenNativeAd position, in order
  std::vector<std::string> closed;
  int configRequests = 0;

  // Back to a fresh back end on `name`: nothing ready, nothing recorded.
  void Reset(std::string name) {
    // Videos still open are dropped unanswered, so their callbacks do not run. The registered
    // configuration callback and the state of its request are kept.
    channel = std::move(name);
    ready.clear();
    params.clear();
    switches.clear();
    videoResult = kAdCompleted;
    playAgain = false;
    events.clear();
    levelEvents.clear();
    opened.clear();
    closed.clear();
    _videos.clear();
  }

  // Answers every open video with videoResult.
  void FinishVideos() {
    // The queue is emptied before any callback runs, because a callback may open another video.
    // That one joins the fresh queue and waits for the next call, instead of changing the list
    // being walked.
    auto pending = std::move(_videos);
    _videos.clear();
    for (auto& [position, callback, owner, hasOwner] : pending) {
      // An empty owner can mean two things, and hasOwner tells them apart: a video opened without
      // an owner is still answered, one whose owner has since gone is not.
      if (hasOwner && !owner) continue;
      ChannelAdResult result;
      result.position = position;
      result.code = videoResult;
      // The wish to play again is passed on only with a completed video; with another result code
      // it is false even if the test set playAgain.
      result.playAgain = videoResult == kAdCompleted && playAgain;
      callback(result);
    }
  }
  // Answers the pending game-configuration request.
  void AnswerConfig(bool success = true) {
    // Without an outstanding request this does nothing. Both flags are set before the callback
    // runs, so the callback can already read parameters through GameParam, and a new request made
    // inside it stays pending.
    if (!_configPending) return;
    _configPending = false;
    _configAnswered = success;
    if (_configCallback && (!_configHasOwner || _configOwner)) _configCallback(success);
  }
  std::vector<Event> EventsNamed(const std::string& id) const {
    std::vector<Event> found;
    for (const auto& e : events)
      if (e.id == id) found.push_back(e);
    return found;
  }

  std::string Channel() const override { return channel; }
  AdId OpenAd(const std::string& position, AdCallback onResult, Ref<Component> owner) override {
    opened.push_back(position);
    // A position opened without a callback is recorded in opened but not queued, as there is
    // nobody to answer.
    if (onResult) _videos.push_back({position, std::move(onResult), owner, !owner.IsNull()});
    return ++_ids;
  }
  void CloseAd(const std::string& position) override { closed.push_back(position); }
  bool IsAdReady(const std::string& position) const override { return ready.count(position) > 0; }
  bool MayOpenAdAtLevel(const std::string&, int) const override { return true; }
  void OpenNativeAd(const ScreenRect&, const std::string& position) override {
    opened.push_back(position);
  }
  void OpenNativeAdWhenReady(const ScreenRect&, const std::string& position) override {
    opened.push_back(position);
  }
  std::string CustomSwitch(const std::string& name) const override {
    // A lookup with find leaves the map unchanged, so an unset switch reads as empty text without
    // being added.
    auto it = switches.find(name);
    return it == switches.end() ? "" : it->second;
  }
  std::string ConfigValue(const std::string&) const override { return ""; }
  void SetGameConfigCallback(GameConfigCallback callback, Ref<Component> owner) override {
    _configCallback = std::move(callback);
    _configOwner = owner;
    _configHasOwner = !owner.IsNull();
  }
  void RequestGameConfig(int) override {
    // Requests are counted, but pending is only a flag: two requests before AnswerConfig raise the
    // count by 2 and get one answer.
    ++configRequests;
    _configPending = true;
  }
  std::string GameParam(const std::string& key) const override {
    auto it = params.find(key);
    // Parameters stay hidden until a request has been answered with success. With params["cp"] set
    // to "30", this gives empty text before AnswerConfig() and "30" after it; a later failed
    // answer hides it again.
    return _configAnswered && it != params.end() ? it->second : "";
  }
  std::string UserId() const override { return "user"; }
  std::string AppId() const override { return "app"; }
  std::string BoughtUserId() const override { return boughtUserId; }
  void SendCustomEvent(const std::string& eventId, const StatPayload& payload) override {
    events.push_back({eventId, payload});
  }
  void SendLevelStarted(const std::string& level) override {
    levelEvents.push_back("started " + level);
  }
  void SendLevelFinished(const std::string& level, const std::string& extra) override {
    // The quotes keep an empty extra visible in the record: level 3 without one becomes finished 3
    // ''.
    levelEvents.push_back("finished " + level + " '" + extra + "'");
  }
  void SendLevelFailed(const std::string& level, const std::string& extra) override {
    levelEvents.push_back("failed " + level + " '" + extra + "'");
  }
  void OpenFeedbackPage() override { pages.push_back("feedback"); }
  void OpenUserAgreement() override {}
  void OpenPrivacyPolicy() override {}
  void OpenWebPage(const std::string& address, const std::string& title) override {
    pages.push_back(address + "|" + title);
  }
  void OpenMoreGames() override {}
  bool SupportsExitDialog() const override { return exitDialog; }
  void OpenExitDialog() override { ++exitDialogsOpened; }
  void ExitApplication() override { ++exits; }

 private:
  struct Video {
    std::string position;
    AdCallback callback;
    Ref<Component> owner;
    // Noted when the ad is opened, since a reference whose owner has gone can no longer show that
    // there was one.
    bool hasOwner;
  };
  std::vector<Video> _videos;
  GameConfigCallback _configCallback;
  Ref<Component> _configOwner;
  bool _configHasOwner = false;
  bool _configPending = false;
  bool _configAnswered = false;
  AdId _ids = 0;
};

// Follows the same pattern as the channel fake, with separate queues for rewarded videos and
// interstitials. It counts as initialised from the start.
class FakePublishingSdk final : public PublishingSdk {
 public:
  FakePublishingSdk() { Install(this); }
  ~FakePublishingSdk() override { Install(nullptr); }

  bool rewardedAvailable = true;
  bool interstitialAvailable = true;
  bool rewardedResult = true;              // result of the next answered video
  std::vector<std::string> placements;     // every rewarded video asked for, in order
  std::vector<std::string> interstitials;  // every interstitial asked for, in order

  // Answers every open rewarded video with rewardedResult.
  void FinishVideos() {
    // Taken out first, so a video requested by a callback waits for the next call.
    auto pending = std::move(_videos);
    _videos.clear();
    for (auto& [callback, owner, hasOwner] : pending)
      if (!hasOwner || owner) callback(rewardedResult);
  }

  bool IsInitialised() const override { return true; }
  // The callback is dropped and an empty connection returned, so code under test must not wait for
  // this signal.
  Connection OnInitialisationFinished(std::function<void()>) override { return {}; }
  Connection OnPrivacyClosed(std::function<void()>) override { return {}; }
  std::optional<Json> RemoteConfigValue(const std::string&, const std::string&) const override {
    return std::nullopt;
  }
  void ShowBanner() override {}
  void HideBanner() override {}
  // Closes every interstitial on screen: their completions run.
  void FinishInterstitials() {
    auto pending = std::move(_shown);
    _shown.clear();
    // An interstitial may come without a completion, so that is checked along with the owner.
    for (auto& [completion, owner, hasOwner] : pending)
      if (completion && (!hasOwner || owner)) completion();
  }

  AdId ShowInterstitial(Completion onComplete, bool, const std::string& placement,
                        Ref<Component> owner) override {
    interstitials.push_back(placement);
    _shown.push_back({std::move(onComplete), owner, !owner.IsNull()});
    // The id is the length of the record after adding, so the first interstitial gets 1. Rewarded
    // videos count separately, and both kinds can share an id.
    return interstitials.size();
  }
  bool IsInterstitialAvailable() const override { return interstitialAvailable; }
  bool IsRewardedVideoAvailable() const override { return rewardedAvailable; }
  AdId ShowRewardedVideo(RewardCompletion onComplete, const std::string& placement,
                         Ref<Component> owner) override {
    // The request is recorded and queued even when rewardedAvailable is false; that flag only
    // changes what IsRewardedVideoAvailable reports.
    placements.push_back(placement);
    _videos.push_back({std::move(onComplete), owner, !owner.IsNull()});
    return placements.size();
  }

 private:
  struct Video {
    RewardCompletion callback;
    Ref<Component> owner;
    bool hasOwner;
  };
  std::vector<Video> _videos;
  struct Shown {
    Completion completion;
    Ref<Component> owner;
    bool hasOwner;
  };
  std::vector<Shown> _shown;
};

}  // namespace dh::test
