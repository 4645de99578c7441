/*
 * Runs a salvo as one tween sequence tied to the object being shown. Enabling it aims the barrel,
 * lends the camera to CameraTarget and starts the turns; the end of the last turn gives the camera
 * back and hides the object. Hiding it earlier kills the sequence, so no later turn can fire, and
 * releases the camera as well.
 */
#include "gameplay/boosters/missile_launcher.h"

#include "gameplay/excavator/cam.h"
#include "gameplay/sound/gameplay_audio.h"
#include "gameplay/sound/gameplay_haptic.h"
#include "kernel/game_controller.h"
#include "platform/engine/transform.h"

namespace dh {
namespace {

Cam* SceneCam() {
  GameController* controller = GameController::Current();
  return controller ? controller->Cam.Get() : nullptr;
}

}  // namespace

void MissileLauncher::OnEnable() { LaunchMissiles(); }

// Hidden in mid-salvo (the scene goes, or a test hides it): the salvo stops
// and the camera is given back.
void MissileLauncher::OnDisable() {
  if (_salvo) _salvo.Kill();
  ReleaseCamera();
}

void MissileLauncher::ReleaseCamera() {
  // Clears the focus only while it is still this launcher's target, so one set by other code in
  // the meantime stays.
  if (Cam* cam = SceneCam(); cam && cam->custom.Get() == CameraTarget.Get()) cam->custom = {};
}

void MissileLauncher::LaunchMissiles() {
  GameObject* barrel = Barrel.Get();
  if (!barrel) return;
  // The barrel's right axis along the world's right, then 45 degrees up.
  barrel->GetTransform()->SetRotation(glm::quat(1, 0, 0, 0));
  barrel->GetTransform()->Rotate({0.0f, 0.0f, 45.0f});
  if (Cam* cam = SceneCam()) {
    cam->custom = CameraTarget;
    cam->customFOV = kCameraFieldOfView;
  }
  if (_salvo) _salvo.Kill();
  _salvo = Sequence::Create();
  for (int i = 0; i < 5; ++i) {
    Tween turn = Tween::Rotate(barrel->GetTransform(), {0.0f, 0.0f, kAngles[i]}, kStepSeconds);
    // The first turn repeats the 45 degrees already set, which makes it a one-second wait before
    // the first shot. Missiles leave at 1, 2, 3 and 4 s; the fifth turn fires nothing and holds
    // the camera for a last second.
    if (i < kSalvo) turn = turn.OnComplete([this] { LaunchMissile(); });
    _salvo.Append(turn);
  }
  _salvo.OnComplete([this] {
    ReleaseCamera();
    GetGameObject()->SetActive(false);
  });
  _salvo.SetLink(this);
}

void MissileLauncher::LaunchMissile() {
  GameplayHaptic::PlayInScene(HapticType::Small);
  GameObject* point = LaunchPoint.Get();
  if (!point || !MissileTemplate.IsValid()) return;
  const Transform* from = point->GetTransform();
  GameObject* missile = MissileTemplate.Instantiate(from->Position(), from->Rotation());
  missile->SetActive(true);
  ++_fired;
  GameplayAudio::PlayInScene(GameplaySoundType::Missile);
}

}  // namespace dh
