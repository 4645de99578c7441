#pragma once
// Value tweening: move, scale, rotate and resize objects, or drive any float,
// int or vector, over a duration with easing. Tweens advance in the Update
// phase of the frame on game time (or real time with SetIgnoreTimeScale).
//
//   Tween::LocalMoveY(tip->GetTransform(), 600.0f, 1.0f)
//       .OnComplete([this] { _tip->SetActive(false); })
//       .SetLink(this);
//
// A tween reads its start value when it starts (after its delay, or when its
// sequence reaches it), sets the exact end value when it completes, then
// calls OnComplete and is gone. A tween dies, without callbacks, as soon as
// its target or any object it is linked to is destroyed; tweens without any
// target or link die when the scene unloads. Callbacks run on the main
// thread inside the tween update; they may start and kill tweens.

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/object.h"

namespace dh {

class GameObject;
class Transform;

// The common Penner curves.
// clang-format off
enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on

// The eased progress for linear progress t in [0, 1] (0 at 0, 1 at 1; Back
// and Elastic overshoot in between).
float EaseValue(Ease ease, float t);

enum class LoopType {
  Restart,  // each loop starts again from the start value
  Yoyo,     // every second loop runs backwards
};

class Sequence;
namespace detail {
struct TweenAccess;
}

// A handle to a running tween. Cheap to copy; every operation on a finished,
// killed or empty handle does nothing. Setters return the handle for
// chaining and should be called right after creation.
class Tween {
 public:
  using Callback = std::function<void()>;

  Tween() = default;

  // --- Transforms (the target is the transform's object) ---
  static Tween Move(Transform* transform, const glm::vec3& to, float duration);  // world
  static Tween LocalMove(Transform* transform, const glm::vec3& to, float duration);
  static Tween LocalMoveX(Transform* transform, float to, float duration);
  static Tween LocalMoveY(Transform* transform, float to, float duration);
  static Tween LocalMoveZ(Transform* transform, float to, float duration);
  static Tween Scale(Transform* transform, const glm::vec3& to, float duration);  // local
  static Tween Scale(Transform* transform, float to, float duration);             // uniform
  // World rotation to Euler angles (degrees), the shortest way round.
  static Tween Rotate(Transform* transform, const glm::vec3& eulerDegrees, float duration);
  static Tween LocalRotate(Transform* transform, const glm::vec3& eulerDegrees, float duration);

  // --- Any value, read and written through callbacks; `target` (may be
  // null) is the object whose destruction kills the tween ---
  static Tween Float(Object* target, std::function<float()> get, std::function<void(float)> set,
                     float to, float duration);
  // Whole numbers: the value is rounded to the nearest integer each update.
  static Tween Int(Object* target, std::function<int()> get, std::function<void(int)> set, int to,
                   float duration);
  static Tween Vector2(Object* target, std::function<glm::vec2()> get,
                       std::function<void(glm::vec2)> set, const glm::vec2& to, float duration);
  static Tween Vector3(Object* target, std::function<glm::vec3()> get,
                       std::function<void(glm::vec3)> set, const glm::vec3& to, float duration);
  // A size (a rectangle's width and height): Vector2 under the name the
  // interface code uses; the interface binds its rectangles to it.
  static Tween Resize(Object* target, std::function<glm::vec2()> get,
                      std::function<void(glm::vec2)> set, const glm::vec2& to, float duration) {
    return Vector2(target, std::move(get), std::move(set), to, duration);
  }
  // Runs `update` with a value going from `from` to `to`.
  static Tween Value(Object* target, float from, float to, float duration,
                     std::function<void(float)> update);

  // Kills every tween whose target is `target`; with `complete` they jump to
  // their end first (and call OnComplete). Returns how many were killed.
  static int KillAll(const Object* target, bool complete = false);
  // Tweens and sequences alive now (nested ones count with their sequence).
  static int ActiveCount();

  // --- Settings ---
  Tween SetEase(Ease ease) const;
  Tween SetDelay(float seconds) const;
  // `loops` runs in all (-1: forever); OnComplete runs after the last.
  Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
  // Rounds the written values to whole numbers (each component of a vector).
  Tween SetSnapping(bool snapping = true) const;
  // Advances on real time, ignoring the time scale.
  Tween SetIgnoreTimeScale(bool ignore = true) const;
  // Also dies when `object` is destroyed (a component whose members the
  // callbacks touch).
  Tween SetLink(const Object* object) const;
  Tween OnUpdate(Callback callback) const;    // after each value update
  Tween OnComplete(Callback callback) const;  // after the end value is set

  // --- Control ---
  // Stops the tween; with `complete` it first jumps to its end value and
  // calls OnComplete.
  void Kill(bool complete = false) const;
  void Complete() const { Kill(true); }
  void Pause() const;
  void Play() const;

  bool IsActive() const;   // alive (neither finished nor killed)
  bool IsPlaying() const;  // alive and not paused
  float Elapsed() const;   // seconds into the current loop, delay excluded
  float Duration() const;  // of one loop
  uint32_t Id() const { return _id; }
  explicit operator bool() const { return IsActive(); }

 protected:
  friend class Sequence;
  friend struct detail::TweenAccess;
  explicit Tween(uint32_t id) : _id(id) {}
  uint32_t _id = 0;
};

// A timeline of tweens, intervals and callbacks, controlled as one tween.
//
//   auto s = Sequence::Create();
//   s.Append(Tween::Rotate(barrel, {0, 0, 45}, 1.0f).OnComplete(Fire));
//   s.AppendInterval(0.5f);
//   s.OnComplete(Done).SetLink(this);
//
// Tweens added to a sequence are driven by it: they must be new (not yet
// started, not in another sequence), and their own delays shift them on the
// timeline. A sequence dies when any of its tweens' targets dies.
class Sequence : public Tween {
 public:
  Sequence() = default;
  static Sequence Create();

  Sequence Append(Tween tween) const;            // at the end of the timeline
  Sequence Join(Tween tween) const;              // at the start of the last appended
  Sequence Insert(float at, Tween tween) const;  // at a time (seconds)
  Sequence AppendInterval(float seconds) const;
  Sequence AppendCallback(Callback callback) const;
  Sequence InsertCallback(float at, Callback callback) const;

 private:
  explicit Sequence(uint32_t id) : Tween(id) {}
};

}  // namespace dh
