// Screen-shape preparation: tall screens get the wider view and inset interface.

#include <gtest/gtest.h>

#include "flow/game_settings.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rendering.h"
#include "platform/engine/screen.h"
#include "platform/engine/ui.h"
#include "support/test_engine.h"

namespace dh {
namespace {

class GameSettingsTest : public test::EngineTest {
 protected:
  // Prepares a screen of `width` x `height` pixels with one listed rectangle.
  void PrepareFor(int width, int height) {
    Screen::SetSize(width, height);
    camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    panel = GameObject::Create("Panel", canvas)->AddComponent<RectTransform>();
    panel->Stretch();
    auto* settings = GameObject::Create("GameSettings")->AddComponent<GameSettings>();
    settings->_scaledUI = {panel, Ref<RectTransform>()};  // a missing entry is skipped
    Frames(1);
  }
  Camera* camera = nullptr;
  RectTransform* panel = nullptr;
};

TEST_F(GameSettingsTest, AScreenTwiceAsTallAsWideGetsTheWiderViewAndTheInset) {
  PrepareFor(1080, 2160);
  EXPECT_EQ(camera->FieldOfView(), 67.0f);
  EXPECT_EQ(panel->OffsetMax(), glm::vec2(0, -120));
  EXPECT_EQ(panel->OffsetMin(), glm::vec2(0, 120));
}

TEST_F(GameSettingsTest, AScreenJustBelowTwiceAsTallKeepsTheInterfaceWhole) {
  PrepareFor(1080, 2159);
  EXPECT_EQ(camera->FieldOfView(), 60.0f);
  EXPECT_EQ(panel->OffsetMax(), glm::vec2(0, 0));
  EXPECT_EQ(panel->OffsetMin(), glm::vec2(0, 0));
}

}  // namespace
}  // namespace dh
