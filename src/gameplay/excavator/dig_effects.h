#pragma once
// What breaking looks like: a burst of chips where a block breaks, and a
// short shake of the camera when a big chunk comes down at once. The drill
// head tells it of every block it breaks; it changes nothing of what breaks
// or when, and draws no random numbers of the game.

#include <deque>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace dh {

class ParticleSystem;
class GameObject;

class DigEffects : public Component {
 public:
  static constexpr float kChunkSeconds = 0.3f;  // breaks counted together as one chunk
  static constexpr int kChunkBlocks = 10;       // that many within it shake the camera
  static constexpr float kShakeSeconds = 0.3f;
  static constexpr float kShakeAmplitude = 0.12f;  // world units at the shake's start
  static constexpr float kShakeRest = 1.0f;        // seconds from one shake to the next, at least

  // --- Set by the scene ---
  std::vector<Ref<ParticleSystem>> bursts;  // played in turn, one a break
  Ref<GameObject> shaken;                   // the camera's rig

  void Update() override;
  void OnDisable() override;

  // A block broke at `at` (world position).
  void BlockBroken(const glm::vec3& at);
  bool Shaking() const { return _shakeLeft > 0.0f; }
  // The rig's offset `age` seconds into a shake.
  static glm::vec3 ShakeOffset(float age);

 private:
  void StopShaking();

  std::deque<float> _recentBreaks;  // game times of the last breaks
  size_t _nextBurst = 0;
  float _shakeLeft = 0.0f;
  float _nextShakeAt = 0.0f;  // game time
  glm::vec3 _rest{0.0f};      // the rig's place before the shake
};

}  // namespace dh
