#pragma once
// A pointing finger that taps: the finger image moves between two poses
// (position and scale) and back, one leg every `clickSpeed` seconds of real
// time, so it keeps tapping while the game is paused. Its depth scale stays
// 1: a flat image has none, and 0 would make its matrix singular.

#include <glm/vec2.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/table_reader.h"

namespace dh {

class Transform;

class FingerClick : public Component {
 public:
  Ref<GameObject> fingerPoint;  // the finger image
  glm::vec2 point0{0.0f, 0.0f};
  glm::vec2 scale0{1.0f, 1.0f};
  glm::vec2 point1{0.0f, 0.0f};
  glm::vec2 scale1{1.0f, 1.0f};
  float clickSpeed = 0.5f;  // seconds per leg
  bool dirClick = false;    // heading back to pose 0
  float duration = 0.0f;    // not read
  float deltaDist = 0.0f;   // position units per second
  float deltaScale = 0.0f;  // scale units per second

  void OnEnable() override;
  void Update() override;

  template <class F>
  void Fields(F&& field) {
    field("fingerPoint", fingerPoint);
    field("point0", point0);
    field("scale0", scale0);
    field("point1", point1);
    field("scale1", scale1);
    field("clickSpeed", clickSpeed, table::Range{0.01, 60});
  }

 private:
  bool _started = false;
};

}  // namespace dh
