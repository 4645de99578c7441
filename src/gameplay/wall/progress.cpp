#include "gameplay/wall/progress.h"

#include <cmath>

#include "kernel/game_controller.h"
#include "kernel/localization/localization.h"
#include "kernel/player_keys.h"
#include "kernel/remote_config.h"
#include "platform/engine/text.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/widgets.h"

namespace dh {
namespace {

// The simulated frame step while the bar is below one third, and after.
constexpr float kEarlyFrameStep = 0.06f;
constexpr float kLateFrameStep = 0.04f;
constexpr int32_t kBlocksLeftStanding = 10;

// The caption format with its "{0}" filled with the level number; a format
// without a place for it gets the number appended.
std::string LevelCaption(const std::string& format, int32_t shownLevel) {
  const std::string number = std::to_string(shownLevel);
  if (format.find("{0}") == std::string::npos) return format + number;
  return Localization::Format(format, {number});
}

}  // namespace

void Progress::Start() {
  ShowLevel();
  // The debugger's language changes reach the caption too.
  _languageChanged = Localization::languageChanged.Connect([this] { ShowLevel(); });
  const bool onboarding = RemoteConfig::OnboardingConfig.IsEnabled;
  if (GameObject* flag = _endFlag.Get()) flag->SetActive(onboarding);
  if (Text* text = _textProgress.Get()) text->GetGameObject()->SetActive(onboarding);
}

void Progress::SetMaxCount(int32_t count) {
  maxCount = count;
  currentCount = count - kBlocksLeftStanding;
  // A level of ten blocks or fewer completes at its first broken block, so
  // the bar never needs a step.
  step = currentCount > 0 ? 1.0f / static_cast<float>(currentCount) : 0.0f;
}

void Progress::KillBlock() {
  if (currentCount - 1 <= 0) {
    if (GameController* controller = GetComponent<GameController>()) controller->FinishLevel();
    return;
  }
  --currentCount;
  _value += step;
  ShowValue();
  if (Text* text = _textProgress.Get())
    text->SetText(std::to_string(static_cast<int64_t>(std::ceil(_value * 100.0f))) + "%");
  if (RemoteConfig::OptimizationConfig.IsEnabled && !_moreThanThird && _value >= 0.33f) {
    Time::SetMaximumDeltaTime(kLateFrameStep);
    _moreThanThird = true;
  }
}

void Progress::ResetCount() {
  currentCount = maxCount - kBlocksLeftStanding;
  _value = 0.0f;
  ShowValue();
  if (Text* text = _textProgress.Get()) text->SetText("0%");
  if (RemoteConfig::OptimizationConfig.IsEnabled) Time::SetMaximumDeltaTime(kEarlyFrameStep);
  _moreThanThird = false;
}

void Progress::OnDestroy() { _languageChanged.Disconnect(); }

// The translation of "Generic_Level" with the level counter shown from 1.
void Progress::ShowLevel() {
  const int32_t shownLevel = keys::kLevel.Get() + 1;
  if (Text* caption = _level.Get())
    caption->SetText(LevelCaption(Localization::GetTranslation("Generic_Level"), shownLevel));
}

int32_t Progress::Pr() const { return static_cast<int32_t>(_value * 100.0f); }

void Progress::ShowValue() {
  if (Slider* slider = _slider.Get()) slider->SetValueWithoutNotify(_value);
}

}  // namespace dh
