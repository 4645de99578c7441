// The start-up scene: the configuration is read from the publishing SDK when
// it signals, or one frame later regardless, and the next scene follows.

#include <gtest/gtest.h>

#include "flow/preloader.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/sdk/publishing_sdk.h"
#include "sdk/sdk_fixture.h"

namespace dh {
namespace {

class PreloaderTest : public test::SdkTest {
 protected:
  PreloaderTest() {
    Preloader::ResetConfiguration();
    SceneManager::Register("TestStartup", [] {
      auto* preloader = GameObject::Create("Preloader")->AddComponent<Preloader>();
      preloader->NextScene = "TestNext";
    });
    SceneManager::Register("TestNext", [] { GameObject::Create("Next"); });
    completed = Preloader::OnComplete.Connect([this] { ++completions; });
  }
  ~PreloaderTest() override { Preloader::ResetConfiguration(); }

  // Loads the start-up scene; it is built at the end of the next frame.
  void Boot() {
    SceneManager::LoadScene("TestStartup");
    Frames(1);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "TestStartup");
  }

  int completions = 0;
  Connection completed;
};

TEST_F(PreloaderTest, WithoutAnSdkTheNextSceneLoadsWithinTwoFramesWithTheDefaults) {
  Preloader::OptimizationConfig.IsEnabled = false;  // a leftover of an earlier reading
  Boot();
  EXPECT_EQ(completions, 0);  // the fallback waits one frame
  Frames(2);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "TestNext");
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(Preloader::OptimizationConfig.IsEnabled);
  EXPECT_EQ(Preloader::CameraConfig.z, -12.0f);
  Frames(5);
  EXPECT_EQ(completions, 1);
}

TEST_F(PreloaderTest, ASilentSdkIsNotWaitedForAndItsValuesAreReadWithBadOnesLeftOut) {
  Install({{"publishing", {{"initDelay", 60}}},
           {"remoteConfig",
            {{"BonusLevelConfig", {{"IsEnabled", true}, {"GamesBetweenBonusLevels", 6}}},
             {"CameraConfig", {{"y", "high"}}}}}});
  Boot();
  Frames(2);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "TestNext");
  EXPECT_TRUE(Preloader::BonusLevelConfig.IsEnabled);
  EXPECT_EQ(Preloader::BonusLevelConfig.GamesBetweenBonusLevels, 6);
  EXPECT_EQ(Preloader::CameraConfig.y, 2.5f);
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("CameraConfig.y = \"high\""), std::string::npos);
}

TEST_F(PreloaderTest, AnEarlySignalAndTheFallbackBothReadWithoutASecondSceneLoad) {
  Install({{"publishing", {{"initDelay", 0}}},
           {"remoteConfig", {{"WallGemsConfig", {{"GemsValueMultiplier", 0}}}}}});
  Boot();
  Frames(3);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "TestNext");
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Preloader::WallGemsConfig.GemsValueMultiplier, 0.0f);
}

// The SDK's signal usually comes after the fallback has moved on: the start-up
// scene is gone, and the configuration is read a second time all the same.
TEST_F(PreloaderTest, ALateSignalReadsTheConfigurationAgainAfterTheSceneChange) {
  Install({{"publishing", {{"initDelay", 0.5}, {"remoteConfigBeforeInit", false}}},
           {"remoteConfig", {{"BonusLevelConfig", {{"IsEnabled", true}}}}}});
  Boot();
  Frames(2);
  ASSERT_EQ(SceneManager::ActiveSceneName(), "TestNext");
  EXPECT_FALSE(Preloader::BonusLevelConfig.IsEnabled)
      << "the SDK had nothing before it initialised";
  Seconds(0.6);
  EXPECT_TRUE(Preloader::BonusLevelConfig.IsEnabled);
  EXPECT_EQ(completions, 1) << "no second scene load";
}

}  // namespace
}  // namespace dh
