#pragma once
// The missile launcher the booster button awards: each time its object is
// shown it turns the camera to itself and fires a salvo of four missiles,
// one a second at barrel angles 45, 30, 15 and 0 degrees, then gives the
// camera back and hides itself (5 s in all).

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"
#include "platform/engine/tween.h"

namespace dh {

class MissileLauncher : public Component {
 public:
  static constexpr float kStepSeconds = 1.0f;  // per barrel turn
  static constexpr float kCameraFieldOfView = 80.0f;
  static constexpr int kSalvo = 4;  // missiles per salvo
  // The barrel's angle before each turn of the sequence; the first four
  // turns each end with a missile.
  static constexpr float kAngles[] = {45.0f, 30.0f, 15.0f, 0.0f, 0.0f};

  // --- Editor data ---
  Ref<GameObject> Barrel;       // turns to aim
  Ref<GameObject> LaunchPoint;  // each missile starts here along its right axis
  Prefab MissileTemplate;
  Ref<GameObject> CameraTarget;  // what the camera looks at during the salvo

  void OnEnable() override;
  void OnDisable() override;

  void LaunchMissiles();
  void LaunchMissile();

  int Fired() const { return _fired; }  // missiles fired by this launcher

 private:
  void ReleaseCamera();
  Sequence _salvo;
  int _fired = 0;
};

}  // namespace dh
