// Sound and vibration: the dig sound's start timer and concurrency limit,
// the sound setting over the hum and the one-shots, the dig lock-out of the
// haptics, the Android rule and the click sound on tagged buttons. The silent
// audio backend tracks playback on the engine clock; haptics are recorded.

#include <memory>
#include <vector>

#include "gameplay/excavator/head.h"
#include "gameplay/sound/ambient_audio.h"
#include "gameplay/sound/asmr_swicher.h"
#include "gameplay/sound/gameplay_audio.h"
#include "gameplay/sound/gameplay_haptic.h"
#include "gameplay/sound/ui_audio.h"
#include "gameplay/steering/control.h"
#include "kernel/game_properties.h"
#include "platform/engine/audio.h"
#include "platform/engine/game_object.h"
#include "platform/engine/haptics.h"
#include "platform/engine/input.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/move_direction.h"
#include "platform/engine/physics.h"
#include "platform/engine/ui/widgets.h"
#include "support/player_test.h"
#include "support/test_controller.h"

namespace dh {
namespace {

// Plays sounds and vibrations through the game's audio and haptic components and checks which of
// them get through. The fixture builds the components with silent clips of known length, so a test
// can work out from the frame count which sounds are still running. Refusals come from three
// sources: a limit on how many of a type play at once, a minimum interval between starts, and the
// player's stored settings. Haptics have a lock-out after a dig and a platform rule as well.
// FullInput supplies a constant full downward steer for the hum's pitch.
struct FullInput final : MoveDirection {
  glm::vec2 Direction() const override { return {0.0f, -1.0f}; }
};

// At 1000 samples a second in one channel, the number of samples is the length in milliseconds:
// 0.5 s gives 500.
AudioClipPtr Clip(float seconds) {
  return AudioClip::FromSamples("clip", 1000, 1,
                                std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 100));
}

class SoundTest : public test::PlayerTest {
 protected:
  GameplayAudio* Gameplay() {
    GameObject* object = GameObject::Create("GameplaySounds");
    auto* audio = object->AddComponent<GameplayAudio>();
    auto* machine = object->AddComponent<AudioSource>();
    // The hum must not begin by itself, so that a playing machine source is always the work of
    // GameplayAudio.
    machine->SetPlayOnAwake(false);
    machine->SetClip(Clip(2.0f));
    machine->SetLoop(true);
    audio->_machineAudioSource = machine;
    audio->_digSounds = {Clip(1.0f), Clip(1.0f)};
    audio->_scratchSounds = {Clip(1.0f)};
    return audio;
  }
  UIAudio* Interface() {
    GameObject* object = GameObject::Create("InterfaceSounds");
    // The source is added first so that it is already there when UIAudio joins the same object.
    object->AddComponent<AudioSource>();
    auto* ui = object->AddComponent<UIAudio>();
    ui->_button = ui->_upgrade = ui->_lostFuel = ui->_win = Clip(0.5f);
    return ui;
  }
  static int Playing(const GameplayAudio& audio) {
    int playing = 0;
    // IsPlaying adds 0 or 1, so the sum is the number of pooled sources that are playing. The
    // machine source is checked separately.
    for (const auto& source : audio.Pool()) playing += source->IsPlaying();
    return playing;
  }

  // Recording replaces real vibration; the fixture shares the recorder, so each test can read or
  // clear the calls.
  std::shared_ptr<RecordingHaptics> haptics = Haptics::Record();
};

TEST_F(SoundTest, FiveBlocksBreakingInOneStepStartOneDigSoundAndOneImpact) {
  GameplayAudio* audio = Gameplay();
  auto* haptic = GameObject::Create("Manager")->AddComponent<GameplayHaptic>();
  Head* head = GameObject::Create("Head")->AddComponent<Head>();
  head->amount = 29;  // every touched block breaks
  Frames(2);          // a physics step has run the start timer below 0
  head->gameplayAudio = audio;
  head->gameplayHaptic = haptic;
  ASSERT_EQ(audio->Pool().size(), 5u);

  // No frame runs inside this loop, so the start timer set by the first block is still up for the
  // other four.
  for (int i = 0; i < 5; ++i) {
    GameObject* block = GameObject::Create("Block");
    block->SetTag("Finish");
    head->OnTriggerStay(block->AddComponent<BoxCollider>());
    // The changed tag proves that each block did break, so the missing sounds are refusals and not
    // untouched blocks.
    ASSERT_TRUE(block->CompareTag("Player"));
  }
  EXPECT_EQ(audio->CurrentDigSounds(), 1);
  EXPECT_EQ(Playing(*audio), 1);
  EXPECT_EQ(haptics->Calls().size(), 1u);

  Frames(4);  // three physics steps: the start timer has run out
  EXPECT_TRUE(audio->MayPlay(GameplaySoundType::DigSound));
}

TEST_F(SoundTest, ASixthDigSoundWaitsForOneOfTheFiveToEnd) {
  GameplayAudio* audio = Gameplay();
  Frames(2);
  // The starts lie 4 frames apart, so the sixth attempt comes 20 frames, a third of a second,
  // after the first. All five one-second clips are still playing and it is refused.
  for (int i = 0; i < 6; ++i) {
    audio->PlaySound(GameplaySoundType::DigSound);
    Frames(4);  // longer than the start interval
  }
  EXPECT_EQ(audio->CurrentDigSounds(), 5);
  EXPECT_EQ(Playing(*audio), 5);
  EXPECT_FALSE(audio->MayPlay(GameplaySoundType::DigSound));

  // The loop took 24 frames, so the first sound is now 62 frames or 1.03 s old and has ended. The
  // second, 4 frames younger, is at 0.97 s and still holds its slot.
  Frames(38);  // the first sound's clip length has passed, not yet the second's
  EXPECT_EQ(audio->CurrentDigSounds(), 4);
  audio->PlaySound(GameplaySoundType::DigSound);
  EXPECT_EQ(audio->CurrentDigSounds(), 5);
  EXPECT_EQ(audio->Pool().size(), 5u) << "a free pooled source is reused";

  // Scratches have a limit of their own, three at once, and start here although all five dig slots
  // are taken. The fourth finds the first three still playing.
  for (int i = 0; i < 3; ++i) {
    audio->PlaySound(GameplaySoundType::Scratch);
    Frames(7);
  }
  audio->PlaySound(GameplaySoundType::Scratch);
  EXPECT_EQ(audio->CurrentScratchSounds(), 3);
}

// The boosters' sounds keep their own limits: a salvo's launches, its
// blasts, pickups and the bonus wall's coins, each at most so many at once
// and so often, whatever the others do.
TEST_F(SoundTest, EachBoosterSoundKeepsItsOwnLimitAndInterval) {
  GameplayAudio* audio = Gameplay();
  // Long clips keep the earlier sounds running during the loop below, so the final count shows the
  // limit and not sounds that have ended.
  audio->_missileSounds = audio->_explosionSounds = audio->_boosterSounds =
      audio->_bonusSounds = {Clip(3.0f)};
  Frames(2);
  struct Case {
    GameplaySoundType type;
    int atOnce;
  };
  for (const Case& c : std::vector<Case>{{GameplaySoundType::Missile, 2},
                                         {GameplaySoundType::Explosion, 2},
                                         {GameplaySoundType::Booster, 1},
                                         {GameplaySoundType::Bonus, 3}}) {
    const float interval = GameplayAudio::LimitsOf(c.type).interval;
    audio->PlaySound(c.type);
    audio->PlaySound(c.type);  // within the interval: refused
    EXPECT_EQ(audio->Count(c.type), 1);
    // Each try waits slightly longer than the interval, which leaves the limit as the only reason
    // for a refusal. For Bonus the first three of six attempts start and the rest are turned down.
    for (int i = 0; i < 5; ++i) {
      Seconds(interval + 0.02);
      audio->PlaySound(c.type);
    }
    EXPECT_EQ(audio->Count(c.type), c.atOnce) << static_cast<int>(c.type);
  }
  EXPECT_EQ(audio->CurrentDigSounds(), 0);
  EXPECT_TRUE(audio->MayPlay(GameplaySoundType::DigSound)) << "digging is not held up by them";
}

TEST_F(SoundTest, MissingClipsPlayNothingAndHoldNoSlot) {
  GameplayAudio* audio = Gameplay();
  audio->_digSounds.clear();  // the sound table logged the clips it could not load
  audio->_machineAudioSource->SetClip(nullptr);
  UIAudio* ui = Interface();
  ui->_win = nullptr;
  Frames(2);
  audio->SoundOn();
  // Ten tries are twice the dig limit of five. If a sound without a clip took a slot, the count
  // would not stay at 0.
  for (int i = 0; i < 10; ++i) {
    audio->PlaySound(GameplaySoundType::DigSound);
    Frames(4);
  }
  EXPECT_EQ(audio->CurrentDigSounds(), 0);
  EXPECT_FALSE(audio->_machineAudioSource->IsPlaying());
  ui->PlaySound(UISoundType::Win);
  EXPECT_FALSE(ui->audioSource->IsPlaying());
}

TEST_F(SoundTest, SoundOffSilencesEverythingAndSoundOnRestartsTheHumAtPitchZero) {
  // The setting is stored before the components exist, so they start with the sound already off.
  KeyValueStore::SetInt("Sound", 0);
  GameplayAudio* audio = Gameplay();
  UIAudio* ui = Interface();
  GameObject* ambience = GameObject::Create("Ambience");
  auto* ambientSource = ambience->AddComponent<AudioSource>();
  ambientSource->SetClip(Clip(1.0f));
  ambience->AddComponent<AmbientAuidio>();
  GameObject* manager = GameObject::Create("Manager");
  manager->AddComponent<GameProperties>();
  auto* swicher = manager->AddComponent<ASMRSwicher>();
  // The switch works on the objects in this list, so the gameplay, interface and ambient sounds
  // all have to be in it.
  swicher->soundObjects = {audio->GetGameObject(), ui->GetGameObject(), ambience};
  // The hum follows the scene's steering controller's source.
  manager->AddComponent<test::TestController>();
  FullInput input;
  manager->AddComponent<Control>()->ReplaceJoystick(&input);
  Frames(2);

  AudioSource* machine = audio->_machineAudioSource.Get();
  EXPECT_FALSE(machine->IsPlaying());
  EXPECT_FALSE(ambientSource->IsPlaying());
  audio->PlaySound(GameplaySoundType::DigSound);
  audio->PlaySound(GameplaySoundType::Scratch);
  EXPECT_EQ(Playing(*audio), 0);
  ui->PlaySound(UISoundType::Win);
  ui->PlayButtonSound();
  EXPECT_FALSE(ui->audioSource->IsPlaying());

  swicher->SwichSound(true);
  EXPECT_TRUE(machine->IsPlaying());
  EXPECT_TRUE(ambientSource->IsPlaying());
  EXPECT_TRUE(ambientSource->Loop());
  EXPECT_FLOAT_EQ(ambientSource->Volume(), AmbientAuidio::kVolume);
  // Read before a frame has run: the restarted hum begins at the lowest pitch and only climbs as
  // the frames below feed it the steering input.
  EXPECT_FLOAT_EQ(machine->Pitch(), AudioSource::kMinimumPitch);
  Frames(2);
  EXPECT_NEAR(machine->Pitch(), 1.0f, 0.1001f) << "full input hums at about 1";
  ui->PlaySound(UISoundType::Win);
  EXPECT_TRUE(ui->audioSource->IsPlaying());
  audio->PlaySound(GameplaySoundType::DigSound);
  EXPECT_EQ(Playing(*audio), 1);
}

TEST_F(SoundTest, EachHapticPlaysItsImpactAndADigLocksEveryHapticOut) {
  struct Case {
    HapticType type;
    HapticImpact impact;
  };
  const std::vector<Case> cases = {{HapticType::Win, HapticImpact::Success},
                                   {HapticType::LostFuel, HapticImpact::Rigid},
                                   {HapticType::Small, HapticImpact::Light},
                                   {HapticType::Big, HapticImpact::Heavy}};
  auto* haptic = GameObject::Create("Manager")->AddComponent<GameplayHaptic>();
  for (const Case& c : cases) {
    haptics->Clear();
    haptic->PlayHaptic(c.type);
    // The second call follows at once and must play too: only a dig starts the lock-out.
    haptic->PlayHaptic(c.type);
    EXPECT_EQ(haptics->Calls(), std::vector<HapticImpact>(2, c.impact)) << int(c.type);
  }

  haptics->Clear();
  haptic->PlayHaptic(HapticType::Dig);
  ASSERT_EQ(haptics->Calls().size(), 1u);
  const HapticImpact dig = haptics->Calls()[0];
  // A dig may play one of three impacts, so the test accepts each of them.
  EXPECT_TRUE(dig == HapticImpact::Selection || dig == HapticImpact::Rigid ||
              dig == HapticImpact::Light);
  Seconds(0.25);
  haptic->PlayHaptic(HapticType::Win);
  // This refused dig must not start the lock-out anew. The Win below comes 0.35 s after the first
  // dig but only 0.1 s after this one, and it has to play.
  haptic->PlayHaptic(HapticType::Dig);
  EXPECT_EQ(haptics->Calls().size(), 1u) << "both fall inside the 0.3 s lock-out";
  Seconds(0.1);
  haptic->PlayHaptic(HapticType::Win);
  EXPECT_EQ(haptics->Calls().back(), HapticImpact::Success);
}

TEST_F(SoundTest, OnAndroidTheGameplayHapticsNeverVibrate) {
  // Desktop is the counterpart that shows the same calls do vibrate elsewhere.
  for (RuntimePlatform platform : {RuntimePlatform::Desktop, RuntimePlatform::Android}) {
    Device::SetPlatform(platform);
    // Written on every pass, because the pass before ended with the haptics switched off.
    KeyValueStore::SetInt("Haptic", 1);
    GameObject* manager = GameObject::Create("Manager");
    manager->AddComponent<GameProperties>();
    auto* haptic = manager->AddComponent<GameplayHaptic>();
    auto* swicher = manager->AddComponent<ASMRSwicher>();
    Frames(1);
    haptics->Clear();
    haptic->PlayHaptic(HapticType::Big);
    swicher->SwichHaptic(true);
    haptic->PlayHaptic(HapticType::Win);
    // The two on desktop are the Big and the first Win; switching the setting on adds no impact of
    // its own.
    const size_t expected = platform == RuntimePlatform::Android ? 0u : 2u;
    EXPECT_EQ(haptics->Calls().size(), expected);
    swicher->SwichHaptic(false);
    haptic->PlayHaptic(HapticType::Win);
    EXPECT_EQ(haptics->Calls().size(), expected) << "the setting off silences every platform";
    // The manager goes before the next pass creates another, so that two sets of the same
    // components never run side by side.
    GameObject::Destroy(manager);
    Frames(1);
  }
}

TEST_F(SoundTest, TaggedButtonsUnderTheCanvasesClick) {
  GameObject* canvas = GameObject::Create("Canvas");
  GameObject* screen = GameObject::Create("Screen", canvas);
  screen->SetActive(false);  // a hidden screen's buttons click once shown
  auto tagged = [](const char* name, GameObject* parent, const char* tag) {
    GameObject* object = GameObject::Create(name, parent);
    object->SetTag(tag);
    return object->AddComponent<Button>();
  };
  // This button sits two levels below the hidden screen, so the search has to go through nested
  // and inactive objects. Plain lacks the tag and Outside lacks a canvas above it, so each misses
  // just one of the two conditions.
  Button* deep = tagged("Deep", GameObject::Create("Panel", screen), "Button");
  Button* plain = tagged("Plain", screen, "Untagged");
  Button* outside = tagged("Outside", nullptr, "Button");
  canvas->SetTag("Button");
  Button* root = canvas->AddComponent<Button>();
  UIAudio* ui = Interface();
  // The canvases must be set before the first frame, in which the click listeners are attached.
  ui->_canvases = {canvas};
  Frames(1);

  EXPECT_EQ(deep->OnClick.ListenerCount(), 1u);
  EXPECT_EQ(root->OnClick.ListenerCount(), 1u) << "the root itself is searched";
  EXPECT_EQ(plain->OnClick.ListenerCount(), 0u);
  EXPECT_EQ(outside->OnClick.ListenerCount(), 0u);
  EXPECT_FALSE(ui->audioSource->IsPlaying());
  deep->OnClick.Invoke();
  EXPECT_TRUE(ui->audioSource->IsPlaying());
}

}  // namespace
}  // namespace dh
