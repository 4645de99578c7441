/*
 * Picks the camera's field of view from the screen's height-to-width quotient and, on tall
 * screens, insets the listed rectangles.
 */
#include "flow/game_settings.h"

#include "platform/engine/rendering.h"
#include "platform/engine/screen.h"
#include "platform/engine/ui/rect_transform.h"

namespace dh {

void GameSettings::Start() { StartCoroutine(PerformancePreparation()); }

Routine GameSettings::PerformancePreparation() {
  // Whole-number quotient on purpose: 2340 x 1080 counts as 2, 1920 x 1080 as 1.
  const bool tall = Screen::Height() / Screen::Width() >= 2;
  Camera* camera = Camera::Main();
  if (camera) camera->SetFieldOfView(tall ? kTallFieldOfView : kRegularFieldOfView);
  if (tall) {
    for (const Ref<RectTransform>& ref : _scaledUI) {
      RectTransform* rect = ref.Get();
      if (!rect) continue;
      // The negative top offset lowers the upper edge by 120 and the positive bottom offset raises
      // the lower edge by 120.
      rect->SetOffsetMax({0.0f, -kTallScreenInset});
      rect->SetOffsetMin({0.0f, kTallScreenInset});
    }
  }
  co_await Wait(1.0f);
}

}  // namespace dh
