/*
 * Runs value animations and timelines behind small id handles. The handle functions build a
 * TweenRecord with a driver that reads and writes the animated value, and give it to the current
 * TweenSystem, which owns it by id. Each Update advances the root tweens: time becomes a position
 * in a loop, EaseValue shapes it and the driver writes the result. A tween placed in a sequence
 * leaves the root list and is rendered by its parent from then on. Killing only marks a root;
 * Collect frees marked records at the start and end of Update, so records stay valid while their
 * callbacks run.
 */
#include "platform/engine/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "tween/tween_system.h"

namespace dh {
namespace detail {

struct TweenAccess {
  static Tween Handle(uint32_t id) { return Tween(id); }
};

namespace {

TweenSystem* g_system = nullptr;

float Snap(float v) { return std::round(v); }
glm::vec2 Snap(const glm::vec2& v) { return glm::round(v); }
glm::vec3 Snap(const glm::vec3& v) { return glm::round(v); }

// A value read through `get` when the tween starts (unless the start is
// given) and written through `set`.
template <class T>
class ValueDriver final : public TweenDriver {
 public:
  // With a getter the start value is unknown until Capture runs. The other constructor leaves
  // `_get` empty, so Capture keeps the `from` it was given.
  ValueDriver(std::function<T()> get, std::function<void(T)> set, T to)
      : _get(std::move(get)), _set(std::move(set)), _to(to) {}
  ValueDriver(T from, std::function<void(T)> set, T to)
      : _set(std::move(set)), _from(from), _to(to) {}
  void Capture() override {
    if (_get) _from = _get();
  }
  // `eased` may lie outside 0 to 1 for curves that overshoot, such as Back, so the value can pass
  // `_to` or fall below `_from` for a while.
  void Apply(float eased, bool snap) override {
    T value = _from + (_to - _from) * eased;
    _set(snap ? Snap(value) : value);
  }

 private:
  std::function<T()> _get;
  std::function<void(T)> _set;
  T _from{};
  T _to;
};

class IntDriver final : public TweenDriver {
 public:
  IntDriver(std::function<int()> get, std::function<void(int)> set, int to)
      : _get(std::move(get)), _set(std::move(set)), _to(to) {}
  void Capture() override { _from = _get(); }
  void Apply(float eased, bool) override {
    // Computed in double because the difference of two ints can overflow an int. The result is
    // rounded, not truncated: from 0 to 10 at 0.25 gives 2.5, written as 3. Snapping has nothing
    // to add, so its flag is ignored.
    const double value = _from + (static_cast<double>(_to) - _from) * eased;
    _set(static_cast<int>(std::lround(value)));
  }

 private:
  std::function<int()> _get;
  std::function<void(int)> _set;
  int _from = 0;
  int _to;
};

// Rotations take the shortest way: slerp turns through the smaller angle.
class RotationDriver final : public TweenDriver {
 public:
  RotationDriver(std::function<glm::quat()> get, std::function<void(glm::quat)> set, glm::quat to)
      : _get(std::move(get)), _set(std::move(set)), _to(glm::normalize(to)) {}
  void Capture() override { _from = glm::normalize(_get()); }
  void Apply(float eased, bool) override { _set(glm::normalize(glm::slerp(_from, _to, eased))); }

 private:
  std::function<glm::quat()> _get;
  std::function<void(glm::quat)> _set;
  glm::quat _from{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat _to;
};

}  // namespace

TweenSystem::TweenSystem() { g_system = this; }
TweenSystem::~TweenSystem() {
  // A system created later may already have taken over as the current one; its pointer must not be
  // cleared here.
  if (g_system == this) g_system = nullptr;
}
TweenSystem* TweenSystem::Current() { return g_system; }

// A new tween is a root until a sequence adopts it. The map holds the record through a pointer,
// and sequence items keep raw pointers to that same record.
uint32_t TweenSystem::Add(std::unique_ptr<TweenRecord> record) {
  const uint32_t id = _nextId++;
  record->id = id;
  record->delayLeft = record->delay;
  _roots.push_back(id);
  _records.emplace(id, std::move(record));
  return id;
}

// Treats a record as gone as soon as it or its root is marked killed, although its memory is freed
// only by a later Collect. This is what makes old handles go quiet at once.
TweenRecord* TweenSystem::Find(uint32_t id) {
  auto it = _records.find(id);
  if (it == _records.end()) return nullptr;
  TweenRecord* record = it->second.get();
  TweenRecord* root = Root(id);
  return record->killed || !root || root->killed ? nullptr : record;
}

// Follows the parent ids up to the outermost sequence. Killing and pausing act on that record,
// since only roots are advanced.
TweenRecord* TweenSystem::Root(uint32_t id) {
  auto it = _records.find(id);
  while (it != _records.end() && it->second->parent != 0) it = _records.find(it->second->parent);
  return it == _records.end() ? nullptr : it->second.get();
}

bool TweenSystem::Alive(const TweenRecord& record) const {
  // A target that was never set is allowed; one that was set and has since been destroyed ends the
  // tween. The check descends into sequence items, so one lost target or link ends the whole
  // sequence.
  if (!record.target.IsNull() && !record.target) return false;
  for (const Ref<Object>& link : record.links)
    if (!link) return false;
  for (const SequenceItem& item : record.items)
    if (item.tween && !Alive(*item.tween)) return false;
  return true;
}

// Exceptions stop here, so one bad callback cannot abort the update of the other tweens. The whole
// root is killed, not just the nested tween whose callback threw.
void TweenSystem::Call(TweenRecord& record, const Tween::Callback& callback) {
  if (!callback) return;
  try {
    callback();
  } catch (const std::exception& e) {
    Log::Exception(std::string("A tween callback threw: ") + e.what());
    if (TweenRecord* root = Root(record.id)) root->killed = _anyKilled = true;
  } catch (...) {
    Log::Exception("A tween callback threw an unknown exception");
    if (TweenRecord* root = Root(record.id)) root->killed = _anyKilled = true;
  }
}

namespace {
// Runs when the delay is over, not when the tween is made, so the start value is the one the
// object has at that moment. `started` stays set through later loops, which therefore reuse the
// same start value.
void Start(TweenRecord& record) {
  record.started = true;
  if (record.driver) record.driver->Capture();
}
}  // namespace

// Sets the values of `record` at `local` seconds into a loop.
void TweenSystem::RenderAt(TweenRecord& record, float local, bool forward) {
  // A sequence has no driver, so it must branch off before the driver is used. Its own ease and
  // snapping are not applied.
  if (record.isSequence) return RenderSequence(record, local, forward);
  // A tween of no length counts as finished, which also avoids dividing by zero.
  float t = record.duration > 0.0f ? std::clamp(local / record.duration, 0.0f, 1.0f) : 1.0f;
  // Time is mirrored before easing, so a returning loop retraces the same curve: a quarter into
  // it, t is 0.75.
  if (!forward) t = 1.0f - t;
  record.driver->Apply(EaseValue(record.ease, t), record.snapping);
}

namespace {
// Which loop `time` (seconds from a nested tween's start) falls in, and where.
struct LoopPoint {
  float local;
  bool forward;
};
// With duration 2 and 3 loops, time 5 falls in loop 2 at local 1. Time 6 would give loop 3, so the
// index is capped at 2 and local becomes 2, the end of the last loop and not the start of another.
LoopPoint PointAt(const TweenRecord& record, float time) {
  const int loops = std::max(1, record.loops);
  if (record.duration <= 0.0f)
    return {0.0f, !(record.loopType == LoopType::Yoyo && (loops - 1) % 2 == 1)};
  time = std::clamp(time, 0.0f, record.duration * static_cast<float>(loops));
  const int loop = std::min(static_cast<int>(time / record.duration), loops - 1);
  return {time - static_cast<float>(loop) * record.duration,
          !(record.loopType == LoopType::Yoyo && loop % 2 == 1)};
}
}  // namespace

void TweenSystem::RenderSequence(TweenRecord& sequence, float local, bool forward) {
  if (!forward) {
    // Running backwards (a yoyo loop): values only, latest item first.
    for (auto it = sequence.items.rbegin(); it != sequence.items.rend(); ++it) {
      if (!it->tween || !it->tween->started) continue;
      const LoopPoint point = PointAt(*it->tween, local - it->start);
      RenderAt(*it->tween, point.local, point.forward);
    }
    return;
  }
  // Items run in start order, and each earlier one is rendered before a later one captures its
  // start. If A moves to 5 by second 1, B begins there and a frame jumps from 0.9 to 1.2, A is
  // first set to 5 and B then starts from 5.
  for (SequenceItem& item : sequence.items) {
    // A callback of an earlier item may have killed the sequence, so the flag is tested again for
    // each item.
    if (local < item.start || sequence.killed) break;  // items are sorted by start
    if (!item.tween) {
      if (!item.done) {
        // Set before the call: a callback that completes its own sequence renders the timeline
        // again, and must not be entered a second time.
        item.done = true;
        Call(sequence, item.callback);
      }
      continue;
    }
    TweenRecord& child = *item.tween;
    if (!child.started) Start(child);
    // A finished child gets no more onUpdate or onComplete calls until Rewind clears the flag.
    if (item.done) continue;
    const float time = local - item.start;
    const LoopPoint point = PointAt(child, time);
    RenderAt(child, point.local, point.forward);
    Call(child, child.onUpdate);
    if (time >= child.TotalLength()) {
      item.done = true;
      Call(child, child.onComplete);
    }
  }
}

// Back to the start values for the next loop of a restarting sequence.
void TweenSystem::Rewind(TweenRecord& sequence) {
  // Latest item first, so that the earliest start value is written last and wins. For one object
  // moved 0 to 5 and then 5 to 9, the second tween writes 5 and the first then writes 0.
  for (auto it = sequence.items.rbegin(); it != sequence.items.rend(); ++it) {
    it->done = false;
    if (it->tween && it->tween->started && sequence.loopType == LoopType::Restart) {
      const LoopPoint point = PointAt(*it->tween, 0.0f);
      RenderAt(*it->tween, point.local, point.forward);
    }
  }
}

void TweenSystem::Finish(TweenRecord& record) {
  // Marked before the callback, so inside onComplete the tween's handle is already inactive and
  // killing it again does nothing.
  record.killed = _anyKilled = true;
  Call(record, record.onComplete);
}

// Called for roots only. One large step may finish several loops; each is rendered at its full
// length first, so that items near the end of a sequence are not skipped.
void TweenSystem::Advance(TweenRecord& record, float dt) {
  if (record.paused) return;
  if (record.delayLeft > 0.0f) {
    record.delayLeft -= dt;
    if (record.delayLeft > 0.0f) return;
    // Time left over from the delay goes to the tween: with 0.1 s of delay left and a step of 0.25
    // s, it starts 0.15 s in.
    dt = -record.delayLeft;
    record.delayLeft = 0.0f;
  }
  if (!record.started) Start(record);
  record.position += dt;
  while (!record.killed) {
    const bool forward = !(record.loopType == LoopType::Yoyo && record.completedLoops % 2 == 1);
    if (record.position < record.duration) {
      RenderAt(record, record.position, forward);
      break;
    }
    RenderAt(record, record.duration, forward);
    // Rendering a sequence runs callbacks, and any of them may have killed this record.
    if (record.killed) return;
    ++record.completedLoops;
    // A negative loop count never meets this test, so such a tween runs until it is killed.
    if (record.loops >= 0 && record.completedLoops >= record.loops) {
      Call(record, record.onUpdate);
      if (!record.killed) Finish(record);
      return;
    }
    // The remainder carries into the next loop: position 1.2 with duration 0.5 becomes 0.7, then
    // 0.2, and is rendered there. Resetting to 0 would make looping tweens drift with the frame
    // rate.
    record.position = record.duration > 0.0f ? record.position - record.duration : 0.0f;
    if (record.isSequence) Rewind(record);
    if (record.duration <= 0.0f) break;  // an endless loop of no length: one per frame
  }
  // Once per step, however many loops the step went through.
  if (!record.killed) Call(record, record.onUpdate);
}

// Works on the root, so killing a nested tween ends its whole sequence. Without `complete` the
// values stay where they are and onComplete is not called.
void TweenSystem::Kill(TweenRecord& record, bool complete) {
  TweenRecord* root = Root(record.id);
  if (!root || root->killed) return;
  if (!complete) {
    root->killed = _anyKilled = true;
    return;
  }
  // A tween still waiting in its delay has no start value yet; it must be captured before the
  // final values can be worked out.
  if (!root->started) Start(*root);
  root->delayLeft = 0.0f;
  // Jumps to the end of the last loop without playing the ones between. A plain yoyo tween with 2
  // loops has lastLoop 1, runs backward there and so ends on its start value. An endless one gives
  // max(1, -1) - 1 = 0 and ends as after its first loop.
  const int lastLoop = std::max(1, root->loops) - 1;
  const bool forward = !(root->loopType == LoopType::Yoyo && lastLoop % 2 == 1);
  RenderAt(*root, root->duration, forward);
  if (!root->killed) Finish(*root);
}

// On refusal the child remains an independent root and plays by itself.
bool TweenSystem::Adopt(TweenRecord& sequence, TweenRecord& child) {
  if (&sequence == &child || child.parent != 0 || child.started || child.killed) {
    Log::Warning("A tween can join a sequence only while it is new and on its own");
    return false;
  }
  if (sequence.started) {
    Log::Warning("A sequence cannot change once it has started");
    return false;
  }
  // The timeline needs a finite length for each item.
  if (child.loops < 0) {
    Log::Warning("An endless tween inside a sequence runs once");
    child.loops = 1;
  }
  // Leaving the root list stops Update from advancing the child on its own clock. The record stays
  // in `_records` and is freed together with its sequence.
  std::erase(_roots, child.id);
  child.parent = sequence.id;
  child.delayLeft = 0.0f;  // its delay is its place on the timeline
  return true;
}

int TweenSystem::ActiveCount() {
  // Killed tweens wait in the list until the next update collects them.
  return static_cast<int>(
      std::count_if(_roots.begin(), _roots.end(), [this](uint32_t id) { return Find(id); }));
}

// Compares the targets of roots only: a tween inside a sequence is not found by its own target,
// and links are not considered.
int TweenSystem::KillTargeting(const Object* target, bool complete) {
  if (!target) return 0;
  const Ref<Object> wanted(const_cast<Object*>(target));
  int count = 0;
  // Completing a tween runs its callbacks, which may add tweens and so change `_roots` during the
  // loop. Find then skips whatever an earlier callback has killed.
  const std::vector<uint32_t> roots = _roots;
  for (uint32_t id : roots) {
    TweenRecord* record = Find(id);
    if (record && record->target == wanted) {
      Kill(*record, complete);
      ++count;
    }
  }
  return count;
}

namespace {
// A target that was set but has been destroyed still counts here; Update ends such tweens through
// Alive. One anchored item keeps the whole sequence.
bool Anchored(const TweenRecord& record) {
  if (!record.target.IsNull() || !record.links.empty()) return true;
  return std::any_of(record.items.begin(), record.items.end(),
                     [](const SequenceItem& item) { return item.tween && Anchored(*item.tween); });
}
}  // namespace

void TweenSystem::SceneUnloading() {
  // Tweens tied to no object belong to the scene that made them.
  for (uint32_t id : _roots)
    if (TweenRecord* record = Find(id); record && !Anchored(*record))
      record->killed = _anyKilled = true;
}

void TweenSystem::Erase(uint32_t id) {
  auto it = _records.find(id);
  if (it == _records.end()) return;
  // The items point at the child records without owning them, so the children are erased while the
  // item list still exists.
  for (const SequenceItem& item : it->second->items)
    if (item.tween) Erase(item.tween->id);
  _records.erase(it);
}

void TweenSystem::Collect() {
  if (!_anyKilled) return;
  _anyKilled = false;
  // Only roots are examined, as kills are recorded on them. Erase takes their nested records
  // along.
  std::erase_if(_roots, [this](uint32_t id) {
    auto it = _records.find(id);
    if (it == _records.end()) return true;
    if (!it->second->killed) return false;
    Erase(id);
    return true;
  });
}

void TweenSystem::Update() {
  // Frees what was killed since the last update; the call at the end frees what ended during this
  // one.
  Collect();
  const float scaled = Time::DeltaTime();
  const float unscaled = Time::UnscaledDeltaTime();
  // Tweens made by callbacks during this pass start with the next frame.
  const std::vector<uint32_t> roots = _roots;
  for (uint32_t id : roots) {
    TweenRecord* record = Find(id);
    if (!record) continue;
    // Tested before advancing, so that the tween is not run for an object that is gone. It ends
    // without onComplete, and this holds for paused tweens too.
    if (!Alive(*record)) {
      record->killed = _anyKilled = true;
      continue;
    }
    // Only the root's choice of clock counts; nested tweens follow the time of their sequence.
    Advance(*record, record->ignoreTimeScale ? unscaled : scaled);
  }
  Collect();
}

}  // namespace detail

// --- Handles ---

namespace {

using detail::TweenRecord;
using detail::TweenSystem;

// The handle functions look the record up again on each call. A null result, for no system, id 0
// or an ended tween, turns setters into no-ops and queries into 0 or false.
TweenRecord* Record(uint32_t id) {
  TweenSystem* system = TweenSystem::Current();
  return system && id != 0 ? system->Find(id) : nullptr;
}

Tween Make(Object* target, float duration, std::unique_ptr<detail::TweenDriver> driver) {
  TweenSystem* system = TweenSystem::Current();
  if (!system) {
    Log::Error("A tween was made with no engine running");
    return {};
  }
  auto record = std::make_unique<TweenRecord>();
  record->target = target;
  record->duration = std::max(0.0f, duration);
  record->driver = std::move(driver);
  return detail::TweenAccess::Handle(system->Add(std::move(record)));
}

template <class T>
Tween MakeValue(Object* target, std::function<T()> get, std::function<void(T)> set, T to,
                float duration) {
  if (!get || !set) {
    Log::Error("A tween needs both a getter and a setter");
    return {};
  }
  return Make(target, duration,
              std::make_unique<detail::ValueDriver<T>>(std::move(get), std::move(set), to));
}

// A tween of one transform property, bound to the transform's object.
template <class T, class Get, class Set>
Tween TransformTween(Transform* transform, Get get, Set set, T to, float duration) {
  if (!transform) {
    Log::Error("A transform tween was made without a transform");
    return {};
  }
  // The closures hold a Ref to the object, not the raw transform. Kill with `complete` renders
  // without asking Alive, so the getter and setter may run after the object is destroyed and must
  // then do nothing harmful.
  const Ref<GameObject> owner(transform->GetGameObject());
  return MakeValue<T>(
      owner.Get(),
      [owner, get]() -> T {
        GameObject* go = owner.Get();
        return go ? get(*go->GetTransform()) : T{};
      },
      [owner, set](T value) {
        if (GameObject* go = owner.Get()) set(*go->GetTransform(), value);
      },
      to, duration);
}

// The angles become one quaternion, so only the final orientation counts, not the number of turns:
// from no rotation, 270 degrees about one axis turns 90 degrees the other way.
Tween RotationTween(Transform* transform, bool world, const glm::vec3& euler, float duration) {
  if (!transform) {
    Log::Error("A rotation tween was made without a transform");
    return {};
  }
  const Ref<GameObject> owner(transform->GetGameObject());
  auto get = [owner, world]() {
    GameObject* go = owner.Get();
    if (!go) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return world ? go->GetTransform()->Rotation() : go->GetTransform()->LocalRotation();
  };
  auto set = [owner, world](glm::quat q) {
    if (GameObject* go = owner.Get())
      world ? go->GetTransform()->SetRotation(q) : go->GetTransform()->SetLocalRotation(q);
  };
  return Make(owner.Get(), duration,
              std::make_unique<detail::RotationDriver>(get, set, EulerToQuat(euler)));
}

glm::vec3 WithAxis(glm::vec3 v, int axis, float value) {
  v[axis] = value;
  return v;
}

}  // namespace

Tween Tween::Move(Transform* transform, const glm::vec3& to, float duration) {
  return TransformTween<glm::vec3>(
      transform, [](Transform& t) { return t.Position(); },
      [](Transform& t, glm::vec3 v) { t.SetPosition(v); }, to, duration);
}

Tween Tween::LocalMove(Transform* transform, const glm::vec3& to, float duration) {
  return TransformTween<glm::vec3>(
      transform, [](Transform& t) { return t.LocalPosition(); },
      [](Transform& t, glm::vec3 v) { t.SetLocalPosition(v); }, to, duration);
}

namespace {
Tween LocalMoveAxis(Transform* transform, int axis, float to, float duration) {
  // The setter rereads the position on every write and replaces one component, so tweens on
  // different axes of the same transform can run together.
  return TransformTween<float>(
      transform, [axis](Transform& t) { return t.LocalPosition()[axis]; },
      [axis](Transform& t, float v) { t.SetLocalPosition(WithAxis(t.LocalPosition(), axis, v)); },
      to, duration);
}
}  // namespace

Tween Tween::LocalMoveX(Transform* t, float to, float duration) {
  return LocalMoveAxis(t, 0, to, duration);
}
Tween Tween::LocalMoveY(Transform* t, float to, float duration) {
  return LocalMoveAxis(t, 1, to, duration);
}
Tween Tween::LocalMoveZ(Transform* t, float to, float duration) {
  return LocalMoveAxis(t, 2, to, duration);
}

Tween Tween::Scale(Transform* transform, const glm::vec3& to, float duration) {
  return TransformTween<glm::vec3>(
      transform, [](Transform& t) { return t.LocalScale(); },
      [](Transform& t, glm::vec3 v) { t.SetLocalScale(v); }, to, duration);
}

Tween Tween::Scale(Transform* transform, float to, float duration) {
  return Scale(transform, glm::vec3(to), duration);
}

Tween Tween::Rotate(Transform* transform, const glm::vec3& eulerDegrees, float duration) {
  return RotationTween(transform, true, eulerDegrees, duration);
}

Tween Tween::LocalRotate(Transform* transform, const glm::vec3& eulerDegrees, float duration) {
  return RotationTween(transform, false, eulerDegrees, duration);
}

Tween Tween::Float(Object* target, std::function<float()> get, std::function<void(float)> set,
                   float to, float duration) {
  return MakeValue<float>(target, std::move(get), std::move(set), to, duration);
}

Tween Tween::Int(Object* target, std::function<int()> get, std::function<void(int)> set, int to,
                 float duration) {
  // Checked here because ints use their own driver and do not pass through MakeValue.
  if (!get || !set) {
    Log::Error("A tween needs both a getter and a setter");
    return {};
  }
  return Make(target, duration,
              std::make_unique<detail::IntDriver>(std::move(get), std::move(set), to));
}

Tween Tween::Vector2(Object* target, std::function<glm::vec2()> get,
                     std::function<void(glm::vec2)> set, const glm::vec2& to, float duration) {
  return MakeValue<glm::vec2>(target, std::move(get), std::move(set), to, duration);
}

Tween Tween::Vector3(Object* target, std::function<glm::vec3()> get,
                     std::function<void(glm::vec3)> set, const glm::vec3& to, float duration) {
  return MakeValue<glm::vec3>(target, std::move(get), std::move(set), to, duration);
}

// The start is given, so nothing is read from the target; it serves only to tie the tween's life
// to an object.
Tween Tween::Value(Object* target, float from, float to, float duration,
                   std::function<void(float)> update) {
  if (!update) {
    Log::Error("A value tween needs an update function");
    return {};
  }
  return Make(target, duration,
              std::make_unique<detail::ValueDriver<float>>(from, std::move(update), to));
}

int Tween::KillAll(const Object* target, bool complete) {
  TweenSystem* system = TweenSystem::Current();
  return system ? system->KillTargeting(target, complete) : 0;
}

int Tween::ActiveCount() {
  TweenSystem* system = TweenSystem::Current();
  if (!system) return 0;
  return system->ActiveCount();
}

Tween Tween::SetEase(Ease ease) const {
  if (TweenRecord* r = Record(_id)) r->ease = ease;
  return *this;
}

// Ignored once the tween has started or belongs to a sequence, where the delay has already been
// turned into a place on the timeline.
Tween Tween::SetDelay(float seconds) const {
  if (TweenRecord* r = Record(_id); r && !r->started && r->parent == 0)
    r->delay = r->delayLeft = std::max(0.0f, seconds);
  return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
  if (TweenRecord* r = Record(_id)) {
    // Any negative count is stored as -1, endless, and 0 becomes 1. Set this before adding the
    // tween to a sequence, which measures its length when it is placed.
    r->loops = loops < 0 ? -1 : std::max(1, loops);
    r->loopType = type;
  }
  return *this;
}

Tween Tween::SetSnapping(bool snapping) const {
  if (TweenRecord* r = Record(_id)) r->snapping = snapping;
  return *this;
}

Tween Tween::SetIgnoreTimeScale(bool ignore) const {
  if (TweenRecord* r = Record(_id)) r->ignoreTimeScale = ignore;
  return *this;
}

// Links add up, and the tween ends when any linked object is destroyed. A null object is ignored.
Tween Tween::SetLink(const Object* object) const {
  if (TweenRecord* r = Record(_id); r && object) r->links.emplace_back(const_cast<Object*>(object));
  return *this;
}

Tween Tween::OnUpdate(Callback callback) const {
  if (TweenRecord* r = Record(_id)) r->onUpdate = std::move(callback);
  return *this;
}

Tween Tween::OnComplete(Callback callback) const {
  if (TweenRecord* r = Record(_id)) r->onComplete = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) const {
  if (TweenRecord* r = Record(_id)) TweenSystem::Current()->Kill(*r, complete);
}

// Pausing a nested tween pauses its whole sequence. A delay that is still running is held as well.
void Tween::Pause() const {
  if (Record(_id)) TweenSystem::Current()->Root(_id)->paused = true;
}

void Tween::Play() const {
  if (Record(_id)) TweenSystem::Current()->Root(_id)->paused = false;
}

bool Tween::IsActive() const { return Record(_id) != nullptr; }

bool Tween::IsPlaying() const { return Record(_id) && !TweenSystem::Current()->Root(_id)->paused; }

// Position within the current loop: the delay and the finished loops are not included.
float Tween::Elapsed() const {
  TweenRecord* r = Record(_id);
  return r ? r->position : 0.0f;
}

float Tween::Duration() const {
  TweenRecord* r = Record(_id);
  return r ? r->duration : 0.0f;
}

// --- Sequences ---

Sequence Sequence::Create() {
  TweenSystem* system = TweenSystem::Current();
  if (!system) {
    Log::Error("A sequence was made with no engine running");
    return {};
  }
  auto record = std::make_unique<TweenRecord>();
  // RenderAt chooses by this flag, as the record has no driver.
  record->isSequence = true;
  record->ease = Ease::Linear;
  return Sequence(system->Add(std::move(record)));
}

namespace {
// Places an item, keeping the items sorted by start (ties in insertion order).
void Place(TweenRecord& sequence, detail::SequenceItem item, float end) {
  // upper_bound places an item after those with an equal start, which keeps insertion order.
  // RenderSequence depends on this sorting to stop at the first item not yet due.
  auto at = std::upper_bound(
      sequence.items.begin(), sequence.items.end(), item.start,
      [](float start, const detail::SequenceItem& other) { return start < other.start; });
  sequence.items.insert(at, std::move(item));
  sequence.duration = std::max(sequence.duration, end);
}

void PlaceTween(uint32_t sequenceId, const Tween& tween, float position, bool append) {
  TweenRecord* sequence = Record(sequenceId);
  TweenRecord* child = Record(tween.Id());
  if (!sequence || !child) return;
  // Must come before the length is read, since Adopt may reduce an endless child to one loop.
  if (!TweenSystem::Current()->Adopt(*sequence, *child)) return;
  // With the timeline at 2 s, appending a tween of 1 s with a delay of 0.5 s places it from 2.5 to
  // 3.5. The position remembered for Join is 2, without the delay, so a joined tween adds only its
  // own.
  const float start = position + child->delay;
  if (append) sequence->lastAppendStart = position;
  Place(*sequence, {.start = start, .tween = child, .callback = {}, .done = false},
        start + child->TotalLength());
}

bool Editable(TweenRecord* sequence) {
  if (sequence && sequence->started) {
    Log::Warning("A sequence cannot change once it has started");
    return false;
  }
  return sequence != nullptr;
}
}  // namespace

Sequence Sequence::Append(Tween tween) const {
  if (TweenRecord* s = Record(_id)) PlaceTween(_id, tween, s->duration, true);
  return *this;
}

Sequence Sequence::Join(Tween tween) const {
  if (TweenRecord* s = Record(_id)) PlaceTween(_id, tween, s->lastAppendStart, false);
  return *this;
}

// Leaves the position used by Join alone, so a later Join still lines up with the last appended
// tween.
Sequence Sequence::Insert(float at, Tween tween) const {
  PlaceTween(_id, tween, std::max(0.0f, at), false);
  return *this;
}

// Adds empty time at the end, without an item. A Join after it still goes to the start of the last
// appended tween, not to the end of the gap.
Sequence Sequence::AppendInterval(float seconds) const {
  if (TweenRecord* s = Record(_id); Editable(s)) s->duration += std::max(0.0f, seconds);
  return *this;
}

// Placed exactly at the current end. It fires even if nothing follows, because Advance renders
// each finished loop at its full duration.
Sequence Sequence::AppendCallback(Callback callback) const {
  if (TweenRecord* s = Record(_id); Editable(s))
    Place(*s,
          {.start = s->duration, .tween = nullptr, .callback = std::move(callback), .done = false},
          s->duration);
  return *this;
}

// A time past the end lengthens the sequence: at 3 on a timeline of 2 s, it lasts 3 s.
Sequence Sequence::InsertCallback(float at, Callback callback) const {
  at = std::max(0.0f, at);
  if (TweenRecord* s = Record(_id); Editable(s))
    Place(*s, {.start = at, .tween = nullptr, .callback = std::move(callback), .done = false}, at);
  return *this;
}

}  // namespace dh
