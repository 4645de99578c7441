/*
 * Keeps the book of full-screen ad sessions and placed ads, moving both forward by the clock. A
 * request becomes a session that loads, shows and closes; the pump, meant to run each frame,
 * advances sessions, announces cover changes, and only then hands the results of closed sessions
 * to their handlers. Closing from outside merely marks a session closed, so its handler still
 * waits for the next pump. Placed ads live in a separate list, and never count as covering the
 * screen.
 */
#include "sdk/ad_book.h"

#include <algorithm>
#include <exception>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace dh::sdk {

// Ads are timed in real time because the game's time scale is 0 while one covers the screen.
// Without an engine the clock stands at 0.
double RealNow() { return Engine::TryGet() ? Time::RealtimeSinceStartupPrecise() : 0.0; }

// A null reference means that no owner was given, so the callback may run. A reference that was
// set but no longer resolves counts as gone, and so does an owner with a pending destroy on
// itself, its object or any ancestor.
bool OwnerGone(const Ref<Component>& owner) {
  if (owner.IsNull()) return false;
  const Component* component = owner.Get();
  if (!component || component->IsDestroyPending()) return true;
  for (const GameObject* object = component->GetGameObject(); object; object = object->Parent())
    if (object->IsDestroyPending()) return true;
  return false;
}

namespace {

std::string Describe(const FullScreenRequest& r, AdId id) {
  return r.source + " " + r.name + " (#" + std::to_string(id) + ")";
}

const char* RefusalName(AdEndReason reason) {
  switch (reason) {
    case AdEndReason::NotReady: return "not_ready";
    case AdEndReason::Busy: return "busy";
    case AdEndReason::Unknown: return "unknown";
    case AdEndReason::Paced: return "paced";
    default: return "refused";
  }
}

std::string RectText(const ScreenRect& r) {
  auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
  return n(r.x) + "," + n(r.y) + " " + n(r.width) + "x" + n(r.height);
}

}  // namespace

AdBook::~AdBook() { Shutdown(); }

// A refused request still gets an id and a session, closed from the start, so its handler hears
// the refusal from the next Pump and not from inside this call.
AdId AdBook::Request(FullScreenRequest request) {
  Session session;
  session.id = _nextId++;
  session.showAt = RealNow() + request.plan.latency;
  // Checked before the new session joins the list, or it would find itself open. A refusal already
  // set by the caller is kept in preference to Busy.
  if (!request.refused && HasOpenSession()) request.refused = AdEndReason::Busy;
  const bool refused = request.refused.has_value();
  const AdEndReason reason = request.refused.value_or(AdEndReason::Shown);
  session.request = std::move(request);
  // Runs after the move because End reads the plan from the session's own request.
  if (refused) End(session, AdOutcome::Fails, reason);
  Record(session);
  _sessions.push_back(std::move(session));
  return _sessions.back().id;
}

// {"source":"channel","kind":"interstitial","name":"level_win","result":"opens","time":12.5}
void AdBook::Record(const Session& s) {
  if (!_journal) return;
  const FullScreenRequest& r = s.request;
  const char* result = s.phase == AdPhase::Loading ? "opens" : RefusalName(s.end.reason);
  _journal->Add({{"source", r.source},
                 {"kind", ScreenItemKindName(r.kind)},
                 {"name", r.name},
                 {"result", result},
                 {"time", RealNow()}},
                _noFile);
}

bool AdBook::HasOpenSession() const {
  return std::any_of(_sessions.begin(), _sessions.end(), [](const Session& s) {
    return s.phase == AdPhase::Loading || s.phase == AdPhase::Showing;
  });
}

// The end is counted from the planned showing time, not from the frame that noticed it. Requested
// at 10 with latency 0.5 and duration 30, an ad shows from 10.5 and ends at 40.5. Both steps can
// run in one call, so after a long frame a session may go from loading to closed without ever
// covering the screen.
void AdBook::Advance(Session& s, double now) {
  if (s.phase == AdPhase::Loading && now >= s.showAt) {
    if (s.request.plan.outcome == AdOutcome::Fails)
      return End(s, AdOutcome::Fails, AdEndReason::LoadFailed);
    s.phase = AdPhase::Showing;
    const AdSettings& plan = s.request.plan;
    if (!s.request.staysUntilClosed)
      s.endsAt =
          s.showAt + (plan.outcome == AdOutcome::ClosedEarly ? plan.closeAfter : plan.duration);
  }
  if (s.phase == AdPhase::Showing && s.endsAt >= 0.0 && now >= s.endsAt)
    End(s, s.request.plan.outcome, AdEndReason::Shown);
}

// Only marks the session; callers raise the cover change and Pump delivers the result. Another
// viewing is offered only if the plan allows it and the outcome is Completes.
void AdBook::End(Session& s, AdOutcome outcome, AdEndReason reason) {
  s.phase = AdPhase::Closed;
  s.end = AdEnd{s.id, outcome, reason, outcome == AdOutcome::Completes && s.request.plan.playAgain};
}

void AdBook::Pump() {
  const double now = RealNow();
  for (Session& s : _sessions) Advance(s, now);
  // The screen is free (or covered) before any result is delivered.
  RaiseIfCoverChanged();
  // Callbacks may book new sessions: take the closed ones out first.
  std::vector<Session> closed;
  for (auto it = _sessions.begin(); it != _sessions.end();) {
    if (it->phase == AdPhase::Closed) {
      closed.push_back(std::move(*it));
      it = _sessions.erase(it);
    } else {
      ++it;
    }
  }
  for (Session& s : closed) Deliver(s);
  AdvancePlacements(now);
}

void AdBook::Deliver(Session& s) {
  const bool ownerGone = OwnerGone(s.request.owner);
  s.phase = ownerGone ? AdPhase::Dropped : AdPhase::Delivered;
  // Stored before the handler runs, so PhaseOf already answers for this id inside it; the session
  // itself has left the list by then.
  _finished[s.id] = s.phase;
  // Taken out before the call, so that nothing can run it twice.
  auto onEnd = std::exchange(s.request.onEnd, nullptr);
  if (ownerGone) {
    Log::Info("The result of " + Describe(s.request, s.id) +
              " is dropped: the component that asked for it is gone");
    return;
  }
  if (!onEnd) return;
  // A handler that throws a standard exception is logged here, so the remaining closed sessions
  // still get their results.
  try {
    onEnd(s.end);
  } catch (const std::exception& e) {
    Log::Exception("The result handler of " + Describe(s.request, s.id) + " threw: " + e.what());
  }
}

// Also cancels an ad that is still loading, which then never appears. Its handler is told
// ClosedEarly by the next Pump.
void AdBook::CloseNamed(const std::string& source, const std::string& name) {
  for (Session& s : _sessions)
    if ((s.phase == AdPhase::Loading || s.phase == AdPhase::Showing) &&
        s.request.source == source && s.request.name == name)
      End(s, AdOutcome::ClosedEarly, AdEndReason::ClosedByCaller);
  RaiseIfCoverChanged();
}

std::optional<AdPhase> AdBook::PhaseOf(AdId id) const {
  for (const Session& s : _sessions)
    if (s.id == id) return s.phase;
  auto it = _finished.find(id);
  if (it != _finished.end()) return it->second;
  return std::nullopt;
}

// Handlers of sessions still in the list are discarded without being called; their ids read as
// Dropped afterwards.
void AdBook::Shutdown() {
  for (Session& s : _sessions) _finished[s.id] = AdPhase::Dropped;
  _sessions.clear();
  _placements.clear();
  RaiseIfCoverChanged();
}

AdBook::Session* AdBook::Showing() {
  for (Session& s : _sessions)
    if (s.phase == AdPhase::Showing) return &s;
  return nullptr;
}

const AdBook::Session* AdBook::Showing() const { return const_cast<AdBook*>(this)->Showing(); }

void AdBook::RaiseIfCoverChanged() {
  const bool covered = Showing() != nullptr;
  if (covered == _covered) return;
  // Updated before raising, so a listener that closes or queries the book sees the new state and
  // the same change is not raised twice.
  _covered = covered;
  _coverChanged.Raise(covered);
}

std::optional<ScreenItem> AdBook::Current() const {
  const Session* s = Showing();
  if (!s) return std::nullopt;
  const FullScreenRequest& r = s->request;
  ScreenItem item;
  item.id = s->id;
  item.kind = r.kind;
  item.source = r.source;
  item.name = r.name;
  item.address = r.address;
  item.title = r.title;
  item.planned = r.plan.outcome;
  if (s->endsAt < 0.0) {
    item.duration = item.remaining = -1.0f;
  } else {
    item.duration = static_cast<float>(s->endsAt - s->showAt);
    item.remaining = static_cast<float>(std::max(0.0, s->endsAt - RealNow()));
  }
  return item;
}

void AdBook::Close() {
  Session* s = Showing();
  if (!s) return;
  viewerActed.Raise(ViewerAction::Close);
  // Closing after the planned end (before the frame loop noticed it) keeps
  // the planned outcome; closing any earlier forfeits the reward.
  if (s->endsAt >= 0.0 && RealNow() >= s->endsAt)
    End(*s, s->request.plan.outcome, AdEndReason::Shown);
  else
    End(*s, AdOutcome::ClosedEarly, AdEndReason::ClosedByViewer);
  RaiseIfCoverChanged();
}

void AdBook::Confirm() {
  Session* s = Showing();
  if (!s || s->request.kind != ScreenItemKind::ExitDialog) return;
  viewerActed.Raise(ViewerAction::Confirm);
  End(*s, AdOutcome::Completes, AdEndReason::ClosedByViewer);
  RaiseIfCoverChanged();
}

// Source and name together identify a placement, so repeating a call only moves the rectangle and
// keeps the first kind and lookup. Without whenReady the ad must be loaded now: it appears at
// once, ignoring the latency, or is not kept at all.
void AdBook::Place(const std::string& source, const std::string& name, PlacedAdKind kind,
                   const ScreenRect& rect, SettingsLookup lookup, bool whenReady) {
  auto it = std::find_if(_placements.begin(), _placements.end(),
                         [&](const Placement& p) { return p.source == source && p.name == name; });
  if (it != _placements.end()) {
    it->rect = rect;  // already placed or on its way: it moves
    return;
  }
  Placement p{source, name, kind, rect, std::move(lookup)};
  if (!whenReady) {
    const std::optional<AdSettings> settings = p.lookup();
    if (!settings || !settings->ready) {
      Log::Info(source + " native ad " + name + " has nothing loaded; nothing is drawn");
      return;
    }
    p.visible = true;
    p.appeared = _nextAppearance++;
    LogPlacement(p, "placed");
  }
  _placements.push_back(std::move(p));
}

void AdBook::LogPlacement(const Placement& p, const char* what) {
  const char* kind = p.kind == PlacedAdKind::Banner ? "banner" : "native ad";
  Log::Info(p.source + " " + kind + " " + p.name + " " + what +
            (p.kind == PlacedAdKind::Native ? " at " + RectText(p.rect) : std::string()));
}

void AdBook::AdvancePlacements(double now) {
  for (Placement& p : _placements) {
    if (p.visible) continue;
    // A negative time means that nothing has been loaded yet. The latency starts at the first pump
    // that finds the ad ready: ready at 20 with latency 0.3, it appears in the first pump at or
    // after 20.3. The lookup is not asked again after that.
    if (p.visibleAt < 0.0) {
      const std::optional<AdSettings> settings = p.lookup();
      if (!settings || !settings->ready) continue;  // checked again next frame
      p.visibleAt = now + settings->latency;
    }
    if (now >= p.visibleAt) {
      p.visible = true;
      p.appeared = _nextAppearance++;
      LogPlacement(p, "placed");
    }
  }
}

// An ad still waiting to load is withdrawn too, but without a log line since it was never drawn.
void AdBook::Unplace(const std::string& source, const std::string& name) {
  std::erase_if(_placements, [&](const Placement& p) {
    if (p.source != source || p.name != name) return false;
    if (p.visible) LogPlacement(p, "removed");
    return true;
  });
}

std::vector<PlacedAd> AdBook::Placed() const {
  std::vector<const Placement*> visible;
  for (const Placement& p : _placements)
    if (p.visible) visible.push_back(&p);
  // The list is in order of placing, which can differ from the order of appearing when an ad waits
  // to load while a later one shows at once.
  std::sort(visible.begin(), visible.end(),
            [](const Placement* a, const Placement* b) { return a->appeared < b->appeared; });
  std::vector<PlacedAd> out;
  for (const Placement* p : visible) out.push_back({p->source, p->name, p->kind, p->rect});
  return out;
}

}  // namespace dh::sdk
