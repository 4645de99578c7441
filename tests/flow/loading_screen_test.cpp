// The loading overlay's operations, invoked by the scene.

#include <gtest/gtest.h>

#include "flow/loading_screen.h"
#include "platform/engine/game_object.h"
#include "support/test_engine.h"

namespace dh {
namespace {

// Counts how often its object is shown.
class ShowCounter : public Component {
 public:
  int shown = 0;
  void OnEnable() override { ++shown; }
};

class LoadingScreenTest : public test::EngineTest {};

TEST_F(LoadingScreenTest, ShowRestartsThePanelAndShowQxWithoutAControllerDoesNothing) {
  GameObject* panel = GameObject::Create("Panel");
  auto* counter = panel->AddComponent<ShowCounter>();
  panel->SetActive(false);
  auto* loading = GameObject::Create("Loading")->AddComponent<LoadingScreen>();
  loading->panel = panel;
  const int before = counter->shown;
  loading->Show();
  EXPECT_TRUE(panel->ActiveSelf());
  loading->Show();  // already shown: hidden and shown again
  EXPECT_EQ(counter->shown, before + 2);
  loading->Hide();
  EXPECT_FALSE(panel->ActiveSelf());
  loading->ShowQX();
  EXPECT_TRUE(warnings.empty());
}

}  // namespace
}  // namespace dh
