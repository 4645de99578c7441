/*
 * Gives a panel a fixed size at start and makes an object's scale pulse with game time.
 */
#include "gameplay/sell/ui_scaling.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"

namespace dh {

void ScaleUI::Start() {
  if (!_mainPanel) _mainPanel = GetComponent<RectTransform>();
  if (RectTransform* panel = _mainPanel.Get()) panel->SetSizeDelta({kWidth, kHeight});
}

float UIScaleWave::Factor(float gameTime, float speed, float amount) {
  // An amount of 0.1 swings the scale between 0.9 and 1.1, starting from 1 at time 0.
  return 1.0f + std::sin(gameTime * speed) * amount;
}

void UIScaleWave::Update() {
  const float s = Factor(Time::GameTime(), _speed, _amount);
  GetTransform()->SetLocalScale({s, s, s});
}

}  // namespace dh
