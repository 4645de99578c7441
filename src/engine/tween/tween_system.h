#pragma once
// The running engine's tweens: records by id, the top-level ones in creation
// order, advanced in the Update phase.

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/tween.h"

namespace dh::detail {

// Reads the start value and writes eased values of one tweened quantity.
class TweenDriver {
 public:
  virtual ~TweenDriver() = default;
  virtual void Capture() = 0;
  virtual void Apply(float eased, bool snap) = 0;
};

struct TweenRecord;

struct SequenceItem {
  float start = 0.0f;
  TweenRecord* tween = nullptr;  // owned by the system's records
  Tween::Callback callback;      // or a callback at `start`
  bool done = false;             // completed / called in this loop
};

struct TweenRecord {
  uint32_t id = 0;
  uint32_t parent = 0;                  // the sequence that drives it, 0 at top level
  std::unique_ptr<TweenDriver> driver;  // tweens
  std::vector<SequenceItem> items;      // sequences
  bool isSequence = false;
  float lastAppendStart = 0.0f;

  Ease ease = Ease::OutQuad;
  float duration = 0.0f;
  float delay = 0.0f;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  bool snapping = false;
  bool ignoreTimeScale = false;
  Ref<Object> target;
  std::vector<Ref<Object>> links;
  Tween::Callback onUpdate, onComplete;

  float delayLeft = 0.0f;
  float position = 0.0f;  // seconds into the current loop
  int completedLoops = 0;
  bool started = false;
  bool paused = false;
  bool killed = false;

  // Seconds from the start (after the delay) to the end of the last loop.
  float TotalLength() const { return loops < 0 ? duration : duration * static_cast<float>(loops); }
};

class TweenSystem final : public EngineSystem {
 public:
  TweenSystem();
  ~TweenSystem() override;
  static TweenSystem* Current();  // of the running engine, or nullptr

  void Update() override;
  void SceneUnloading() override;

  uint32_t Add(std::unique_ptr<TweenRecord> record);
  TweenRecord* Find(uint32_t id);  // live (not killed) records only
  TweenRecord* Root(uint32_t id);  // the top-level record driving `id`
  void Kill(TweenRecord& record, bool complete);
  bool Adopt(TweenRecord& sequence, TweenRecord& child);  // moves a new tween into a sequence
  int KillTargeting(const Object* target, bool complete);
  int ActiveCount();

 private:
  bool Alive(const TweenRecord& record) const;
  void Advance(TweenRecord& record, float dt);
  void RenderAt(TweenRecord& record, float local, bool forward);
  void RenderSequence(TweenRecord& sequence, float local, bool forward);
  void Rewind(TweenRecord& sequence);
  void Finish(TweenRecord& record);
  void Call(TweenRecord& record, const Tween::Callback& callback);
  void Erase(uint32_t id);
  void Collect();

  uint32_t _nextId = 1;
  std::unordered_map<uint32_t, std::unique_ptr<TweenRecord>> _records;
  std::vector<uint32_t> _roots;
  bool _anyKilled = false;
};

}  // namespace dh::detail
