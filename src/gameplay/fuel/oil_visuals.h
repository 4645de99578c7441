#pragma once
// What shows the tank besides the gauge: the 3D tank model that grows with
// the permanent tank units, and the switch that tells the game controller
// which gauge this scene uses.

#include <optional>

#include <glm/vec3.hpp>

#include "kernel/item.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace dh {

class Oil;

class Oil3DVisual : public Component {
 public:
  Ref<GameObject> Visuals;  // the tank model; its parent shows only in the shop mode
  glm::vec3 MinSize{1.0f};  // scale with no tank unit
  glm::vec3 MaxSize{1.0f};  // scale with all of them
  std::optional<Item> upgradeItem;

  void Start() override;
  // A permanent upgrade was bought: grow the model to the owned share.
  void Upgrade();
  // The model's scale for the units owned now.
  glm::vec3 TargetScale() const;

 private:
  Connection _permanentUpgrade;
};

class OilUISwitcher : public Component {
 public:
  Ref<Oil> customOil;  // the gauge this scene uses

  void OnEnable() override;

 private:
  bool _applied = false;
};

}  // namespace dh
