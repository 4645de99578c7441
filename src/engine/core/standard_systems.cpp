// The engine's built-in systems, added in frame order when an engine starts.
// Each subsystem adds itself here; the frame loop runs them in this order.

#include "animation/animator_system.h"
#include "audio/audio_system.h"
#include "engine_internals.h"
#include "haptics/haptics_system.h"
#include "input/input_system.h"
#include "physics/physics_system.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/time.h"
#include "tween/tween_system.h"

namespace dh {
namespace {

// Commits the player's store within a second of a write, so a crash loses
// nothing older than that.
class StoreCommitSystem final : public EngineSystem {
 public:
  void EndFrame() override {
    if (KeyValueStore* store = KeyValueStore::Current())
      store->CommitIfDue(Time::RealtimeSinceStartupPrecise());
  }
};

}  // namespace

void EngineAccess::AddStandardSystems(Engine& engine) {
  // Input and interface pointer events come first, then physics, then tweens
  // and animators, then audio; renderers are added by the windowed backend.
  engine.AddSystem<InputSystem>();
  engine.AddSystem<PhysicsSystem>(engine.Config().physics);
  engine.AddSystem<StoreCommitSystem>();
  engine.AddSystem<detail::TweenSystem>();
  engine.AddSystem<AnimatorSystem>();
  engine.AddSystem<detail::AudioSystem>(
      detail::AudioSystem::OpenBackend(!engine.Config().headless, detail::OpenOpenAL));
  engine.AddSystem<HapticsSystem>();
}

}  // namespace dh
