#pragma once
// The book of everything the stand-ins put on screen. Full-screen items (ads,
// pages, the exit dialog) are sessions with their own id and phase:
//
//   Loading --(latency)--> Showing --(duration / close)--> Closed --> Delivered
//        \--(fails to load)-----------------------------/          \-> Dropped
//
// A request that cannot show (not ready, busy, unknown) is Closed at once.
// The end of a session reaches its caller once, from Pump (the frame loop),
// after the item has left the screen; when the caller's owner component was
// destroyed meanwhile it is Dropped instead. One full-screen item shows at a
// time. All timing is real time, so ads run while the game's time scale is 0.
// Banners and native ads are placements: visible or not, never covering.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/sdk/sdk_screen.h"
#include "sdk/json_lines.h"
#include "sdk/settings.h"

namespace dh::sdk {

// Real time since start-up (0 before the engine runs).
double RealNow();

// A callback's owner is gone once it was given and has been destroyed or is
// about to be (it, or an object above it, is marked for destruction at the
// end of this frame). Without an owner nothing is ever gone.
bool OwnerGone(const Ref<Component>& owner);

enum class AdPhase { Loading, Showing, Closed, Delivered, Dropped };

// Why a session ended.
enum class AdEndReason {
  Shown,           // it showed and ended by its planned outcome
  ClosedByViewer,  // the overlay's close button (or the exit dialog's buttons)
  ClosedByCaller,  // the game closed its position
  LoadFailed,      // it was meant to show but failed to load
  NotReady,        // nothing was loaded
  Busy,            // another full-screen item was loading or on screen
  Unknown,         // the position or placement is not configured
  Paced,           // held back by the SDK's own pacing
};

// What the viewer did to the item on screen (the overlay's buttons).
enum class ViewerAction { Close, Confirm };

struct AdEnd {
  AdId id = 0;
  AdOutcome outcome = AdOutcome::Fails;
  AdEndReason reason = AdEndReason::NotReady;
  bool playAgain = false;
};

struct FullScreenRequest {
  ScreenItemKind kind = ScreenItemKind::Interstitial;
  std::string source;  // "publishing" or "channel"
  std::string name;
  std::string address;                      // pages
  std::string title;                        // pages
  AdSettings plan;                          // latency, outcome, duration, closeAfter, playAgain
  bool staysUntilClosed = false;            // pages: no planned end
  std::optional<AdEndReason> refused;       // set: ends at once for this reason
  std::function<void(const AdEnd&)> onEnd;  // called once, from Pump
  Ref<Component> owner;                     // when set and destroyed: dropped
};

class AdBook final : public SdkScreen {
 public:
  AdBook() = default;
  ~AdBook() override;

  // Books a full-screen item; its end is delivered by a later Pump.
  AdId Request(FullScreenRequest request);
  // Moves every session and placement on to the present and delivers ends.
  void Pump();
  // Ends the loading or showing items of this source and name as closed early.
  void CloseNamed(const std::string& source, const std::string& name);
  // The phase of a session; nothing for an id never issued.
  std::optional<AdPhase> PhaseOf(AdId id) const;
  // Ends every open session (the stand-ins are going away): results dropped.
  void Shutdown();
  // Where each request is recorded, in the run's order beside the statistics
  // (memory only: the statistics files keep only what the game sent).
  void RecordRequestsIn(EventJournal* journal) { _journal = journal; }

  // Placements. With `whenReady` the ad appears once its settings say ready and
  // its latency has passed; without, it appears at once if ready, else never.
  using SettingsLookup = std::function<std::optional<AdSettings>()>;
  void Place(const std::string& source, const std::string& name, PlacedAdKind kind,
             const ScreenRect& rect, SettingsLookup lookup, bool whenReady);
  void Unplace(const std::string& source, const std::string& name);

  // SdkScreen
  std::optional<ScreenItem> Current() const override;
  void Close() override;
  void Confirm() override;
  Event<bool>& CoverChanged() override { return _coverChanged; }
  std::vector<PlacedAd> Placed() const override;

  // Raised when Close or Confirm acted on the item on screen, before its end
  // is delivered (a session recording keeps the viewer's presses).
  Signal<AdBook, ViewerAction> viewerActed;

 private:
  struct Session {
    AdId id = 0;
    FullScreenRequest request;
    AdPhase phase = AdPhase::Loading;
    double showAt = 0.0;
    double endsAt = -1.0;  // < 0: until closed
    AdEnd end;
  };
  struct Placement {
    std::string source;
    std::string name;
    PlacedAdKind kind = PlacedAdKind::Banner;
    ScreenRect rect;
    SettingsLookup lookup;
    double visibleAt = -1.0;  // < 0: not loaded yet
    bool visible = false;
    uint64_t appeared = 0;
  };

  void Advance(Session& session, double now);
  void End(Session& session, AdOutcome outcome, AdEndReason reason);
  void Deliver(Session& session);
  Session* Showing();
  const Session* Showing() const;
  bool HasOpenSession() const;
  void RaiseIfCoverChanged();
  void AdvancePlacements(double now);
  void Record(const Session& session);
  static void LogPlacement(const Placement& placement, const char* what);

  std::vector<Session> _sessions;     // Loading, Showing or Closed (not yet delivered)
  std::map<AdId, AdPhase> _finished;  // Delivered or Dropped
  std::vector<Placement> _placements;
  Event<bool> _coverChanged;
  EventJournal* _journal = nullptr;
  JsonLinesFile _noFile{""};
  AdId _nextId = 1;
  uint64_t _nextAppearance = 1;
  bool _covered = false;
};

}  // namespace dh::sdk
