#include "economy/upgrade.h"

#include <algorithm>
#include <string>

#include "economy/inventory_manager.h"
#include "gameplay/excavator/cam.h"
#include "gameplay/excavator/head.h"
#include "gameplay/excavator/power_timer.h"
#include "gameplay/fuel/oil.h"
#include "gameplay/steering/control.h"
#include "kernel/game_controller.h"
#include "kernel/player_keys.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"

namespace dh {
namespace {
constexpr glm::vec3 kArmPosition{0.58f, 0.0f, 0.0f};
constexpr int kBoostPower = 29;
constexpr float kMinRadius = 0.3f;
// The head's solid core (the sphere that makes it press against the wall
// and drill through instead of flying past) as a share of the digging ring.
// A bigger head scales both with it; a core of a fixed local size would grow
// while the ring shrinks and leave the bigger head touching fewer blocks.
constexpr float kCoreShareOfRing = 0.2f / 0.7f;
}  // namespace

float Upgrade::HeadScale(int sizeLevel, bool max) {
  return max ? 0.85f : 0.35f + 0.05f * static_cast<float>(sizeLevel);
}

float Upgrade::CapsuleRadius(int sizeLevel, bool max) {
  if (max) return kMinRadius;
  return std::max(0.7f - 0.07f * static_cast<float>(sizeLevel), kMinRadius);
}

float Upgrade::CoreRadius(float ringRadius) { return kCoreShareOfRing * ringRadius; }

int Upgrade::DrillPower(int powerLevel, bool max) { return max ? kBoostPower : 2 * powerLevel; }

void Upgrade::Start() {
  if (InventoryManager* inventory = InventoryManager::Instance())
    _skinChanged = inventory->OnSkinChanged.Connect([this] { UpdateAllStage(); });
  if (PowerTimer* timer = FindObjectOfType<PowerTimer>())
    _powerBoost = timer->OnPowerBoost.Connect([this](bool boosting) {
      if (boosting)
        MaxPower();
      else
        CurrentPower();
    });
}

GameObject* Upgrade::CurrentHead() const {
  GameObject* arm = _currentStick.Get();
  return arm ? arm->Child(1) : nullptr;
}

void Upgrade::UpdateAllStage() {
  UpdateLong();
  UpdatePower(false);
  UpdateOil();
}

void Upgrade::UpdateLong() {
  // The old arm goes at the end of the frame; it still answers until then.
  if (GameObject* old = _currentStick.Get()) GameObject::Destroy(old);
  if (!_stickLevels.empty()) {
    const int stored = keys::kLong.Get();
    const int last = static_cast<int>(_stickLevels.size()) - 1;
    const int level = std::clamp(stored, 0, last);
    if (level != stored)
      Log::Error("Upgrade: no arm model for length level " + std::to_string(stored) +
                 "; mounting the arm of level " + std::to_string(level));
    if (GameObject* arm = _stickLevels[level].Instantiate()) {
      arm->GetTransform()->SetPosition(kArmPosition);
      _currentStick = arm;
    }
  }
  UpdateSize(false);
}

void Upgrade::UpdateSize(bool max) {
  GameObject* head = CurrentHead();
  if (!head) return;
  if (Control* control = FindObjectOfType<Control>())
    control->SetHead(head->GetComponent<Rigidbody>());
  if (Cam* cam = FindObjectOfType<Cam>()) cam->SetHead(head->GetTransform());
  if (PowerTimer* timer = FindObjectOfType<PowerTimer>()) timer->SetHead(head->GetTransform());
  const float s = HeadScale(keys::kSize.Get(), max);
  head->GetTransform()->SetLocalScale({s, s, kHeadDepthScale});
  UpdatePower(max);
}

void Upgrade::UpdatePower(bool max) {
  GameObject* head = CurrentHead();
  if (!head) return;
  Head* drill = head->GetComponent<Head>();
  if (!drill) return;
  drill->amount = DrillPower(keys::kPower.Get(), max);
  const float ring = CapsuleRadius(keys::kSize.Get(), max);
  if (CapsuleCollider* capsule = head->GetComponent<CapsuleCollider>()) capsule->SetRadius(ring);
  // The core is the head's first sphere; the one in front of it meets loose
  // blocks, not the wall, and keeps the size it was given.
  if (SphereCollider* core = head->GetComponent<SphereCollider>(); core && !core->IsTrigger())
    core->SetRadius(CoreRadius(ring));
  drill->UpdateRotationSpeed();
}

void Upgrade::UpdateOil() {
  if (GameController* controller = GameController::Current())
    if (Oil* gauge = controller->currentOilUI.Get()) gauge->UpdateValues();
}

}  // namespace dh
