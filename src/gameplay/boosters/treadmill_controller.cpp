/*
 * Turns the number of treadmill items owned into a push force and a belt scroll speed, and pushes
 * loose blocks inside the trigger. With the upgrade shop on, run starts, purchases and permanent
 * upgrades all lead to GameStarted, which recomputes force, visibility and speed together. Before
 * the first of these the belt scrolls at its resting speed and pushes nothing.
 */
#include "gameplay/boosters/treadmill_controller.h"

#include <algorithm>

#include <glm/common.hpp>

#include "kernel/block_state.h"
#include "kernel/game_controller.h"
#include "kernel/message_center.h"
#include "kernel/remote_config.h"
#include "kernel/wallet.h"
#include "platform/engine/physics.h"
#include "platform/engine/texture_scroller.h"

namespace dh {
namespace {

float Blend(int owned) {
  // Counts above 20 add no more belt speed, though Force keeps growing with them. Ten items give
  // 0.5, hence a BeltSpeed of -3.25 and a RestingBeltSpeed of -1.5.
  return std::clamp(static_cast<float>(owned) / TreadmillController::kFullSpeedItems, 0.0f, 1.0f);
}

}  // namespace

float TreadmillController::BeltSpeed(int owned) { return -glm::mix(0.5f, 6.0f, Blend(owned)); }
float TreadmillController::RestingBeltSpeed(int owned) {
  return -2.0f * glm::mix(0.5f, 1.0f, Blend(owned));
}

int TreadmillController::Owned() const {
  return TreadmillItem ? Wallet::ItemCount(*TreadmillItem) : 0;
}

void TreadmillController::Start() {
  _purchase = Wallet::OnItemPurchased.Connect([this] { OnItemPurchase(); });
  if (!RemoteConfig::ShopConfig.UpgradeShop) {
    GetGameObject()->SetActive(false);
    return;
  }
  if (GameController* controller = GameController::Current())
    _gameStart = controller->OnGameStart.Connect([this] { GameStarted(); });
  if (MessageCenter* messages = MessageCenter::Instance())
    _permanentUpgrade = messages->OnPermanentUpgrade.Connect([this] { GameStarted(); });
  const int owned = Owned();
  if (GameObject* belt = Visuals.Get()) belt->SetActive(owned > 0);
  SetBeltSpeed(RestingBeltSpeed(owned));
}

void TreadmillController::GameStarted() {
  // Start connects the purchase handler before it checks the shop mode, so a purchase can arrive
  // here with the mode off.
  if (!RemoteConfig::ShopConfig.UpgradeShop) return;
  const int owned = Owned();
  multiplier = Force(owned);
  if (GameObject* belt = Visuals.Get()) belt->SetActive(owned > 0);
  SetBeltSpeed(BeltSpeed(owned));
}

// The texture runs the way the blocks are pushed: its speed's sign follows
// the push direction along x.
void TreadmillController::SetBeltSpeed(float speed) {
  // Speeds come in negative, which suits a push towards negative x; a push towards positive x
  // flips the sign.
  if (TextureScroller* belt = scroll.Get())
    belt->SetSpeedX(pushDirection.x > 0.0f ? -speed : speed);
}

void TreadmillController::OnTriggerStay(Collider* other) {
  if (multiplier <= 0.0f) return;
  GameObject* block = other->GetGameObject();
  if (!block::IsBroken(*block) || block::HasGem(*block)) return;
  if (Rigidbody* body = block->GetComponent<Rigidbody>())
    body->AddForce(pushDirection * multiplier, ForceMode::Force);
}

}  // namespace dh
