#pragma once
// What the SDKs put on the screen, as one model for every SDK: full-screen
// items (video and interstitial ads, the channel's pages and its exit dialog)
// and placed ads (banners and native ads inside a rectangle of the layout).
//
// One full-screen item is on screen at a time. While one covers the screen
// the game is paused: the installed stand-ins set the time scale to 0 and
// restore it afterwards, and CoverChanged tells everyone else (the audio
// device pause, the windowed overlay). All of it runs on the main thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/event.h"

namespace dh {

// Every ad request and every page gets its own id; 0 is "none".
using AdId = uint64_t;

// A rectangle of the game's interface, in interface units from the top left.
struct ScreenRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

enum class ScreenItemKind { Interstitial, RewardedVideo, Page, ExitDialog };

// The kind's name in records and dumps.
inline const char* ScreenItemKindName(ScreenItemKind kind) {
  switch (kind) {
    case ScreenItemKind::Interstitial: return "interstitial";
    case ScreenItemKind::RewardedVideo: return "rewarded_video";
    case ScreenItemKind::Page: return "page";
    case ScreenItemKind::ExitDialog: return "exit_dialog";
  }
  return "";
}

// How an ad ends: watched to the end, failed to play, or closed by the
// viewer before its end.
enum class AdOutcome { Completes, Fails, ClosedEarly };

// The outcome's name in settings, dumps and developer commands.
inline const char* AdOutcomeName(AdOutcome outcome) {
  switch (outcome) {
    case AdOutcome::Completes: return "completes";
    case AdOutcome::Fails: return "fails";
    case AdOutcome::ClosedEarly: return "closed_early";
  }
  return "";
}

// The full-screen item on screen now, as an overlay draws it.
struct ScreenItem {
  AdId id = 0;
  ScreenItemKind kind = ScreenItemKind::Interstitial;
  std::string source;      // "publishing" or "channel"
  std::string name;        // placement, ad position, or page name ("privacy", "feedback"...)
  std::string address;     // pages: the web address shown
  std::string title;       // pages: the title bar text
  float duration = 0.0f;   // seconds it stays when left alone; < 0: until closed
  float remaining = 0.0f;  // seconds until it ends by itself; < 0: until closed
  AdOutcome planned = AdOutcome::Completes;  // how it will end when left alone
};

enum class PlacedAdKind { Banner, Native };

// A banner or native ad visible now (they do not cover the screen).
struct PlacedAd {
  std::string source;
  std::string name;
  PlacedAdKind kind = PlacedAdKind::Banner;
  ScreenRect rect;  // native ads: where to draw; banners: empty (the bottom edge)
};

class SdkScreen {
 public:
  virtual ~SdkScreen() = default;

  // The installed screen model, or nullptr when no SDK is installed.
  static SdkScreen* Get() { return Slot(); }
  static void Install(SdkScreen* screen) { Slot() = screen; }

  // The full-screen item on screen, if any (items still loading are not).
  virtual std::optional<ScreenItem> Current() const = 0;
  bool IsCovered() const { return Current().has_value(); }
  // The overlay's close button: ends the current item. An ad closed before
  // its end counts as closed early (no reward); the exit dialog is dismissed.
  virtual void Close() = 0;
  // The exit dialog's confirm button: closes it and quits the application.
  // Does nothing for any other item.
  virtual void Confirm() = 0;
  // Raised with true when an item starts covering the screen and with false
  // when the screen is free again.
  virtual Event<bool>& CoverChanged() = 0;
  // Banners and native ads visible now, in the order they appeared.
  virtual std::vector<PlacedAd> Placed() const = 0;

 private:
  static SdkScreen*& Slot() {
    static SdkScreen* screen = nullptr;
    return screen;
  }
};

}  // namespace dh
