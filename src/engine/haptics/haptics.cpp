/*
 * Forwards haptic requests to the running engine's HapticsSystem, looked up again on each call so
 * that nothing outlives an engine. Without that system, playing and setting do nothing and Enabled
 * answers false.
 */
#include "platform/engine/haptics.h"

#include "haptics/haptics_system.h"
#include "platform/engine/engine.h"

namespace dh {
namespace {
HapticsSystem* System() {
  Engine* engine = Engine::TryGet();
  return engine ? engine->GetSystem<HapticsSystem>() : nullptr;
}
}  // namespace

const char* HapticImpactName(HapticImpact impact) {
  switch (impact) {
    case HapticImpact::Selection: return "Selection";
    case HapticImpact::Success: return "Success";
    case HapticImpact::Light: return "Light";
    case HapticImpact::Rigid: return "Rigid";
    case HapticImpact::Heavy: return "Heavy";
  }
  return "?";
}

void Haptics::Play(HapticImpact impact) {
  HapticsSystem* system = System();
  if (system && system->enabled) system->backend->Play(impact);
}

void Haptics::SetEnabled(bool enabled) {
  if (HapticsSystem* system = System()) system->enabled = enabled;
}

bool Haptics::Enabled() {
  HapticsSystem* system = System();
  return system && system->enabled;
}

void Haptics::SetBackend(std::shared_ptr<HapticsBackend> backend) {
  HapticsSystem* system = System();
  if (!system) return;
  // A null backend becomes NullHaptics, so Play can call through the pointer after checking only
  // the system and the switch.
  system->backend = backend ? std::move(backend) : std::make_shared<NullHaptics>();
}

// The recorder is returned even without a system; SetBackend has then dropped it, and no Play
// reaches it.
std::shared_ptr<RecordingHaptics> Haptics::Record() {
  auto recorder = std::make_shared<RecordingHaptics>();
  SetBackend(recorder);
  return recorder;
}

}  // namespace dh
