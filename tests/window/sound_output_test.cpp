// The game's sound on a real mixer: OpenAL Soft's silent output driver
// stands in for a sound card. A run started by the first launch hums and
// plays its ambience, and steering the head into the wall starts dig sounds
// on the mixer as blocks break.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "content/content.h"
#include "content/sound_part.h"
#include "flow/game_manager.h"
#include "gameplay/sound/gameplay_audio.h"
#include "gameplay/steering/scripted_direction.h"
#include "platform/engine/assets.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/scene.h"
#include "sdk/standins.h"
#include "support/steer.h"

namespace dh {
namespace {

TEST(SoundOutputTest, ARunIsHeardThroughOpenAL) {
  setenv("ALSOFT_DRIVERS", "null", 1);  // no sound card needed
  if (const char* assets = std::getenv("DRILLHEAD_ASSETS")) Assets::SetRoot(assets);
  auto store = KeyValueStore::OpenInMemory();
  KeyValueStore::Install(store.get());
  auto engine = std::make_unique<Engine>(EngineConfig{.headless = false});
  if (AudioDevice::BackendName() != "openal") {
    engine.reset();
    KeyValueStore::Install(nullptr);
    GTEST_SKIP() << "OpenAL Soft could not open its null output";
  }
  auto standIns = sdk::InstallStandIns(*engine, {});
  content::RegisterContent();
  SceneManager::LoadScene(content::kStartupScene);
  engine->Advance(1.5);  // start-up, the game scene, and the first launch's run
  ASSERT_EQ(GameManager::Instance()->gameState, GameManager::GameState::GameStart);
  EXPECT_TRUE(GameObject::Find(content::kAmbience)->GetComponent<AudioSource>()->IsPlaying());
  GameplayAudio* audio = GameManager::Instance()->GameplayAudio.Get();
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(audio->_machineAudioSource->IsPlaying());

  auto* stick = GameObject::Create("Stick")->AddComponent<ScriptedDirection>();
  stick->TakeOver();
  int digsOnTheMixer = 0;
  for (int i = 0; i < 40 && digsOnTheMixer < 3; ++i) {
    ASSERT_TRUE(test::SteerToNearestBlock(*stick));
    // Frames in step with the mixer's own clock, so clips play out as they would.
    for (int frame = 0; frame < 6; ++frame) {
      engine->Frame(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    const auto& pool = audio->Pool();
    digsOnTheMixer += std::count_if(pool.begin(), pool.end(), [](const Ref<AudioSource>& s) {
                        return s && s->IsPlaying() && s->Clip() &&
                               s->Clip()->Name().find("dig_") != std::string::npos;
                      }) > 0;
  }
  EXPECT_GE(digsOnTheMixer, 3);
  EXPECT_TRUE(audio->_machineAudioSource->IsPlaying());

  standIns.reset();
  engine.reset();
  KeyValueStore::Install(nullptr);
}

}  // namespace
}  // namespace dh
