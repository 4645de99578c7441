// The level-progress counter and bar.

#include "gameplay/wall/progress.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "kernel/localization/localization.h"
#include "kernel/player_keys.h"
#include "kernel/remote_config.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/text.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"
#include "support/test_controller.h"
#include "support/test_engine.h"

namespace dh {
namespace {

// Breaks blocks one at a time on a Progress and checks the count, the percentage, the bar and the
// level caption that follow from it. The fixture puts the bar and the text on child objects of the
// manager; Break then stands in for the wall by calling KillBlock. SetMaxCount has to come before
// the breaking, as it sets the count that the percentage is measured against, which is ten less
// than the number given. Some tests also change state shared by the whole process, such as the
// remote configuration, the maximum frame step, the key-value store and the language.
class ProgressTest : public test::EngineTest {
 protected:
  ProgressTest() {
    RemoteConfig::ResetConfiguration();
    GameObject* object = GameObject::Create("Manager");
    progress = object->AddComponent<Progress>();
    GameObject* bar = GameObject::Create("Bar", object);
    bar->AddComponent<RectTransform>();
    progress->_slider = bar->AddComponent<Slider>();
    GameObject* percent = GameObject::Create("Percent", object);
    percent->AddComponent<RectTransform>();
    progress->_textProgress = text = percent->AddComponent<Text>();
  }
  // The configuration is static, so it is reset after the test as well as before it; otherwise a
  // test's OptimizationConfig would reach the next one.
  ~ProgressTest() override { RemoteConfig::ResetConfiguration(); }

  void Break(int blocks) {
    for (int i = 0; i < blocks; ++i) progress->KillBlock();
  }

  Progress* progress = nullptr;
  Text* text = nullptr;
};

TEST_F(ProgressTest, PercentTextRoundsUpWhilePrTruncates) {
  // 200 blocks leave 190 to break. One of them is 0.53 %, which the text rounds up to 1 while Pr
  // cuts it to 0.
  progress->SetMaxCount(200);
  Break(1);
  EXPECT_EQ(text->GetText(), "1%");
  EXPECT_EQ(progress->Pr(), 0);
  EXPECT_EQ(progress->currentCount, 189);
  EXPECT_FLOAT_EQ(progress->_slider->Value(), 1.0f / 190.0f);
}

TEST_F(ProgressTest, TheLastTenBlocksNeverNeedBreaking) {
  auto* controller = progress->GetGameObject()->AddComponent<test::TestController>();
  progress->SetMaxCount(14);  // four countable blocks
  Break(3);
  EXPECT_EQ(progress->currentCount, 1);
  EXPECT_EQ(text->GetText(), "75%");
  EXPECT_EQ(controller->levelsFinished, 0);
  Break(1);  // completes the level: the count and the bar stay
  EXPECT_EQ(controller->levelsFinished, 1) << "the controller on its object finishes the level";
  EXPECT_EQ(progress->currentCount, 1);
  EXPECT_EQ(progress->Pr(), 75);
}

TEST_F(ProgressTest, ResetEmptiesTheBarForTheNextRun) {
  progress->SetMaxCount(50);
  Break(20);
  // The count goes back to its full 50 - 10 = 40 and not to 50, so the next run needs no new
  // SetMaxCount.
  progress->ResetCount();
  EXPECT_EQ(progress->currentCount, 40);
  EXPECT_EQ(progress->Pr(), 0);
  EXPECT_EQ(progress->_slider->Value(), 0.0f);
  EXPECT_EQ(text->GetText(), "0%");
}

TEST_F(ProgressTest, WithTheOptimisationTheFrameStepShrinksPastOneThird) {
  RemoteConfig::OptimizationConfig.IsEnabled = true;
  Time::SetMaximumDeltaTime(0.06f);
  progress->SetMaxCount(138);  // 128 countable blocks: exact steps of the bar
  // 42 of 128 is 0.328, just under a third; the next block makes it 0.336 and the step drops to
  // 0.04.
  Break(42);
  EXPECT_FLOAT_EQ(Time::MaximumDeltaTime(), 0.06f);
  Break(1);
  EXPECT_FLOAT_EQ(Time::MaximumDeltaTime(), 0.04f);
  progress->ResetCount();
  EXPECT_FLOAT_EQ(Time::MaximumDeltaTime(), 0.06f);
}

TEST_F(ProgressTest, WithoutTheOptimisationResetLeavesTheFrameStepAlone) {
  RemoteConfig::OptimizationConfig.IsEnabled = false;
  // 0.1 differs from both 0.06 and 0.04, so a reset that wrote either value would show. Five of
  // ten blocks is well past a third.
  Time::SetMaximumDeltaTime(0.1f);
  progress->SetMaxCount(20);
  Break(5);
  progress->ResetCount();
  EXPECT_FLOAT_EQ(Time::MaximumDeltaTime(), 0.1f);
}

TEST_F(ProgressTest, LevelCaptionShowsTheLevelFromOneInTheLanguageOfTheTable) {
  LocalizationSheet sheet{"Test", {"EN", "ZH-CN"}, {{"Generic_Level", {"Level {0}", "第 {0} 关"}}}};
  Localization::Start(LocalizationData{0, {sheet}}, "ZH-CN");
  auto store = KeyValueStore::OpenInMemory();
  KeyValueStore::Install(store.get());
  // The stored level counts from zero, so 4 is shown as 5.
  KeyValueStore::SetInt("Level", 4);
  GameObject* object = GameObject::Create("Caption");
  object->AddComponent<RectTransform>();
  progress->_level = object->AddComponent<Text>();
  Frames(1);
  EXPECT_EQ(progress->_level->GetText(), "第 5 关");
  // Setting the language alone leaves the caption as it is; TranslateAll is what rewrites texts
  // already on screen.
  Localization::forcedLanguage = "EN";
  Localization::TranslateAll();
  EXPECT_EQ(progress->_level->GetText(), "Level 5") << "a change of language reaches it";
  // A damaged counter reads at the table's end instead of wrapping past it.
  KeyValueStore::SetInt("Level", std::numeric_limits<int32_t>::max());
  Localization::TranslateAll();
  EXPECT_EQ(progress->_level->GetText(), "Level " + std::to_string(keys::kMaxCount + 1));
  // The store is a local of this test and was installed as a raw pointer, so it has to be taken
  // out before it is destroyed.
  KeyValueStore::Install(nullptr);
  Localization::Reset();
}

}  // namespace
}  // namespace dh
