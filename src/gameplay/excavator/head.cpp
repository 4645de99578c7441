/*
 * Breaks the wall's blocks by chance while they stay inside the head's trigger. Each contact step
 * goes through OnTriggerStay to TryBreak, which draws, loosens the block through AddPhysics and
 * Loosen, then passes the break on to money, progress, sound, haptics and effects. Start finds
 * most of those receivers by type or object name, and each one that is absent is skipped.
 * SetKinematic may run before Start, which respects a release already made.
 */
#include "gameplay/excavator/head.h"

#include <algorithm>

#include "gameplay/bonus/bonus_fx.h"
#include "gameplay/bonus/bonus_level_manager.h"
#include "gameplay/boosters/booster.h"
#include "gameplay/excavator/dig_effects.h"
#include "gameplay/sound/gameplay_audio.h"
#include "gameplay/sound/gameplay_haptic.h"
#include "gameplay/steering/tap_control.h"
#include "gameplay/wall/map_creator_editor.h"
#include "gameplay/wall/progress.h"
#include "kernel/block_state.h"
#include "kernel/wallet.h"
#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"
#include "platform/engine/random.h"

namespace dh {
namespace {
constexpr int kBonusWallDraws = 10;
constexpr float kBrokenBlockMass = 0.1f;
}  // namespace

// The draw excludes its upper end, so N gives a chance of 1 in N - 1. Power 2 gives N = 29, 1 in
// 28 a step; power 29 gives N = 2, where 1 is the only draw and every touch breaks. Power must not
// exceed 29, or the range is empty. A bonus wall ignores power: 1 in 9.
int Head::BreakDraws(int amount, bool bonusWall) {
  return bonusWall ? kBonusWallDraws : 31 - amount;
}

void Head::Start() {
  // An arm mounted in the frame a run starts (the end of a run rebuilds it)
  // is released before its first frame: holding it still then would freeze
  // the excavator for the whole run.
  if (!_released) SetKinematic(true);
  progress = FindObjectOfType<Progress>();
  if (TapControl* tap = FindObjectOfType<TapControl>()) tap->SetHeadPos(GetTransform());
  if (GameObject* sounds = GameObject::Find("GameplaySounds"))
    gameplayAudio = sounds->GetComponent<GameplayAudio>();
  if (GameObject* manager = GameObject::Find("Manager"))
    gameplayHaptic = manager->GetComponent<GameplayHaptic>();
  if (GameObject* effects = GameObject::Find("DigEffects"))
    digEffects = effects->GetComponent<DigEffects>();
  Invoke("UpdateRotationSpeed", 0.1f, [this] { UpdateRotationSpeed(); });
}

void Head::SetKinematic(bool active) {
  _released = !active;
  for (const Ref<Rigidbody>& rig : _rigs)
    if (Rigidbody* body = rig.Get()) body->SetKinematic(active);
}

// Power 2 spins at 1.1, and from power 6 on the speed stays at the 1.5 cap. Only the first child
// with an Animator receives it. Call this again after changing the power, as nothing here watches
// it.
void Head::UpdateRotationSpeed() {
  rotationSpeed = std::min(0.9f + 0.1f * static_cast<float>(amount), 1.5f);
  for (Transform* child : GetTransform()->Children()) {
    if (Animator* spin = child->GetGameObject()->GetComponent<Animator>()) {
      spin->SetFloat("speed", rotationSpeed);
      return;
    }
  }
}

void Head::OnTriggerStay(Collider* other) {
  GameObject* touched = other->GetGameObject();
  // Intact blocks are tested first; a block already broken falls through to the pickup test and is
  // not drawn for again.
  if (block::IsIntact(*touched)) {
    TryBreak(other);
    return;
  }
  if (touched->CompareTag(Booster::kTag))
    if (Booster* pickup = touched->GetComponent<Booster>()) pickup->GetBooster();
}

bool Head::BonusLevelActive() {
  const BonusLevelManager* bonus = BonusLevelManager::Instance();
  return bonus && bonus->IsBonusLevelActive();
}

bool Head::IsBonusWall() {
  // The lookup repeats on each contact until a generator is found, then the reference is reused.
  if (!_mapGenerator) _mapGenerator = FindObjectOfType<MapCreatorEditor>();
  return _mapGenerator && _mapGenerator->IsBonusLevel;
}

void Head::TryBreak(Collider* block) {
  const bool bonusWall = IsBonusWall();
  if (Random::Range(1, BreakDraws(amount, bonusWall)) != 1) return;
  // Marks the block broken before anything is counted, so later contact steps no longer see it as
  // intact and it pays and counts once.
  AddPhysics(block);
  if (bonusWall || BonusLevelActive()) {
    Wallet::AddMoney(1.0f, Flush::Later);
    // The coins burst at the block, half a unit nearer the camera.
    if (BonusFX* fx = BonusFX::Instance())
      fx->MoveAndPlay(block->GetTransform()->Position() - glm::vec3(0.0f, 0.0f, 0.5f));
  }
  if (Progress* counter = progress.Get()) counter->KillBlock();
  GameplayAudio* audio = gameplayAudio.Get();
  if (audio && audio->MayPlay(GameplaySoundType::DigSound)) audio->DigSound();
  if (GameplayHaptic* haptic = gameplayHaptic.Get()) haptic->PlayHaptic(HapticType::Dig);
  if (DigEffects* effects = digEffects.Get())
    effects->BlockBroken(block->GetTransform()->Position());
}

void Head::AddPhysics(Collider* collider) {
  Rigidbody* body = Loosen(*collider->GetGameObject());
  const float x = Random::Range(-1.0f, 1.0f);
  // The range leans downwards, averaging -0.75, so most blocks are knocked off the wall and few
  // hop up. With a mass of 0.1, an impulse of 1 changes the speed by 10 units a second.
  const float y = Random::Range(-2.0f, 0.5f);
  body->AddForce({x, y, 0.0f}, ForceMode::Impulse);
}

Rigidbody* Head::Loosen(GameObject& block) {
  Rigidbody* body = block.GetComponent<Rigidbody>();
  if (!body) body = block.AddComponent<Rigidbody>();
  // Rotation about z stays free, so the block can still roll within the wall's plane.
  body->SetConstraints(RigidbodyConstraints::FreezePositionZ |
                       RigidbodyConstraints::FreezeRotationX |
                       RigidbodyConstraints::FreezeRotationY);
  body->SetMass(kBrokenBlockMass);
  body->SetKinematic(false);
  block::MarkBroken(block);
  return body;
}

}  // namespace dh
