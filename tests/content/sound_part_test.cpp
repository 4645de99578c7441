// The game scene's sounds: the gameplay and interface sounds register with
// the controller, the head and the controller find the haptics, the hum
// plays from the sound table, menu buttons click, and a run steered into
// the wall is heard and felt.

#include <algorithm>
#include <memory>

#include "content/content.h"
#include "content/flow_part.h"
#include "content/sound_part.h"
#include "flow/game_manager.h"
#include "gameplay/excavator/head.h"
#include "gameplay/sound/gameplay_audio.h"
#include "gameplay/sound/gameplay_haptic.h"
#include "gameplay/sound/ui_audio.h"
#include "gameplay/steering/scripted_direction.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/haptics.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui/widgets.h"
#include "support/player_test.h"
#include "support/steer.h"

namespace dh {
namespace {

class SoundContentTest : public test::PlayerTest {
 protected:
  SoundContentTest() {
    UseShippedAssets();
    content::RegisterContent();
    SceneManager::LoadScene(content::kGameScene);
    Frames(3);
  }

  std::shared_ptr<RecordingHaptics> haptics = Haptics::Record();
};

TEST_F(SoundContentTest, TheSceneWiresItsSoundsAndHaptics) {
  GameManager* manager = GameManager::Instance();
  ASSERT_NE(manager, nullptr);
  GameObject* sounds = GameObject::Find(content::kGameplaySounds);
  ASSERT_NE(sounds, nullptr);
  auto* audio = sounds->GetComponent<GameplayAudio>();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(manager->GameplayAudio.Get(), audio);
  ASSERT_TRUE(manager->UIAudio);
  auto* haptic = manager->GetComponent<GameplayHaptic>();
  ASSERT_NE(haptic, nullptr);
  EXPECT_EQ(manager->GameplayHaptic.Get(), haptic);
  Head* head = FindObjectOfType<Head>();
  EXPECT_EQ(head->gameplayAudio.Get(), audio);
  EXPECT_EQ(head->gameplayHaptic.Get(), haptic);

  EXPECT_EQ(audio->_digSounds.size(), 3u);
  EXPECT_EQ(audio->_scratchSounds.size(), 2u);
  AudioSource* machine = audio->_machineAudioSource.Get();
  ASSERT_TRUE(machine && machine->Clip());
  EXPECT_EQ(machine->Clip()->Name(), "sounds/machine_hum.wav");
  EXPECT_TRUE(machine->IsPlaying()) << "sound is on by default";
  EXPECT_TRUE(GameObject::Find(content::kAmbience)->GetComponent<AudioSource>()->IsPlaying());

  // The first launch starts a run at once: the menu is hidden, its buttons wired.
  GameObject* playObject = GameObject::Find(content::paths::kCanvas)->FindChild("Menu/Play");
  ASSERT_NE(playObject, nullptr);
  Button* play = playObject->GetComponent<Button>();
  AudioSource* click = manager->UIAudio->audioSource.Get();
  EXPECT_FALSE(click->IsPlaying());
  play->OnClick.Invoke();
  EXPECT_TRUE(click->IsPlaying());
}

TEST_F(SoundContentTest, ARunSteeredIntoTheWallIsHeardAndFelt) {
  Seconds(1.0);  // the first launch starts a run by itself
  ASSERT_EQ(GameManager::Instance()->gameState, GameManager::GameState::GameStart);
  auto* audio = GameManager::Instance()->GameplayAudio.Get();
  auto* stick = GameObject::Create("Stick")->AddComponent<ScriptedDirection>();
  stick->TakeOver();
  int digsHeard = 0;
  float loudestHum = 0.0f;
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(test::SteerToNearestBlock(*stick));
    Seconds(0.2);
    digsHeard += audio->CurrentDigSounds() > 0;
    loudestHum = std::max(loudestHum, audio->_machineAudioSource->Pitch());
  }
  EXPECT_GT(digsHeard, 5);
  EXPECT_GT(loudestHum, 0.8f) << "the hum follows the steering input";
  EXPECT_GT(haptics->Calls().size(), 3u);
}

}  // namespace
}  // namespace dh
