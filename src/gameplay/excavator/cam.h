#pragma once
// The game camera: follows the drill head inside a fixed window of world
// positions, can be pulled to a temporary focus target with its own field of
// view, and glides back to the head when the target is released. Its
// positions are local: the scene hangs it under a rig that frames the wall.

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace dh {

class Camera;
class GameObject;
class Transform;

class Cam : public Component {
 public:
  Cam();

  Ref<GameObject> _head;  // the drill head; nothing is followed while unset
  // Follow window in world x and y; outside it an axis follows nothing.
  float startXPos = 3.23f;
  float lastXPos = 15.44f;
  float startYPos = 6.23f;
  float lastYPos = 15.44f;
  Ref<Camera> camera;         // the camera on the same object
  glm::vec3 BasePosition;     // resting local position in a run (the configured one, framed)
  glm::vec3 MenuPosition;     // local position while the menu shows (the same, framed)
  Ref<GameObject> custom;     // temporary focus target; none normally
  float originalFOV = 60.0f;  // field of view found at start
  float customFOV = 60.0f;    // field of view while a focus target is set
  float lerpAmount = 1.0f;    // follow fraction; grows back to 1 after a focus target
                              // or a move between the menu's and the run's places

  void Start() override;
  void Update() override;

  void SetZeroPos();  // local position (0, 2.5, -10)
  // The resting local position the camera configuration gives.
  glm::vec3 ConfiguredPosition() const;
  // The resting places framed for the wall's current picture (CameraFraming);
  // `at once` puts the camera there without a glide.
  void Frame(glm::vec3 run, glm::vec3 menu, bool atOnce);
  void SetHead(Transform* head);

  // The follow offset of one axis: how far the head is inside its window.
  static float WindowOffset(float head, float start, float last);

 private:
  bool _wasInMenu = false;
  void ReadBasePosition();
  void FollowTarget(float dt);
  void FollowHead(float dt);
  bool InMenu() const;
  void BlendFieldOfView(float target, float dt);
};

}  // namespace dh
