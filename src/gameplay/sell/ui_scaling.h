#pragma once
// Two small interface helpers: ScaleUI sizes a panel to the reference screen,
// UIScaleWave makes a label breathe.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace dh {

class RectTransform;
class TextMesh;

class ScaleUI : public Component {
 public:
  static constexpr float kWidth = 720.0f;
  static constexpr float kHeight = 1280.0f;

  Ref<RectTransform> _mainPanel;  // its own rectangle

  void Start() override;
};

class UIScaleWave : public Component {
 public:
  float _speed = 1.0f;
  float _amount = 0.3f;
  Ref<TextMesh> _text;  // the text on the same object

  void Update() override;
  // The scale factor at a game time.
  static float Factor(float gameTime, float speed, float amount);
};

}  // namespace dh
