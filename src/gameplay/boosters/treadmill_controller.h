#pragma once
// The treadmill: a conveyor on the floor, bought as a permanent upgrade
// (the treadmill item, up to 20), that pushes broken blocks towards the
// sell point. Its push force is 0.1 per item owned and its belt runs faster
// with more; both are recomputed at every run start and purchase. It exists
// only in the permanent-upgrade shop mode (ShopConfig.UpgradeShop).

#include <optional>

#include <glm/vec3.hpp>

#include "kernel/item.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace dh {

class Collider;
class TextureScroller;

class TreadmillController : public Component {
 public:
  static constexpr float kForcePerItem = 0.1f;
  static constexpr int kFullSpeedItems = 20;

  // --- Editor data ---
  Ref<GameObject> Visuals;            // the belt model
  std::optional<Item> TreadmillItem;  // the permanent treadmill upgrade
  Ref<TextureScroller> scroll;        // the belt's moving surface
  // The world direction the belt pushes: along the floor's fall towards the
  // pit and its sell point; the belt's texture runs with it.
  glm::vec3 pushDirection{-1.0f, 0.0f, 0.0f};

  float multiplier = 0.0f;  // push force, 0 until the first run start or purchase

  void Start() override;
  void OnTriggerStay(Collider* other) override;

  // Force and belt speed from the owned count.
  void GameStarted();
  void OnItemPurchase() { GameStarted(); }

  int Owned() const;
  static float Force(int owned) { return kForcePerItem * static_cast<float>(owned); }
  // The belt's scroll speed at a run start or purchase, and when the scene starts.
  static float BeltSpeed(int owned);
  static float RestingBeltSpeed(int owned);

 private:
  void SetBeltSpeed(float speed);
  Connection _gameStart, _purchase, _permanentUpgrade;
};

}  // namespace dh
