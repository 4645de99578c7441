// Sound on the silent backend: playback time on the engine clock (pitch,
// loops, pauses), clip decoding and the sound table.

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/audio_system.h"
#include "platform/engine/assets.h"
#include "platform/engine/audio.h"
#include "platform/engine/game_object.h"
#include "support/test_engine.h"

namespace dh {
namespace {

// Plays a synthetic clip and moves the engine clock around its expected end, so playback is judged
// by elapsed time and not by sound. The fixture supplies the clip and a factory for sources;
// playback tests start a source, advance the engine, then read IsPlaying or Time. The decoding
// test assembles WAV bytes in memory, and the sound table tests read JSON through the assets root.
// Warnings gathered by the base fixture show whether bad input was reported.
class AudioTest : public test::EngineTest {
 protected:
  AudioTest() {
    // Set again for each test, because the last test moves the root to a temporary directory that
    // it then deletes.
    if (const char* assets = std::getenv("DRILLHEAD_ASSETS")) Assets::SetRoot(assets);
  }
  // A one-second mono clip.
  AudioClipPtr clip = AudioClip::FromSamples("beep", 1000, 1, std::vector<int16_t>(1000, 100));

  // Starting playback is left to the caller, so a test can change the source first.
  AudioSource* Source(bool loop = false, float pitch = 1.0f) {
    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetLoop(loop);
    source->SetPitch(pitch);
    return source;
  }
};

TEST_F(AudioTest, NoDeviceMeansOneWarningAndTheSilentBackend) {
  auto none = [] { return std::unique_ptr<detail::AudioBackend>(); };
  // The first argument asks for a real device. With true, the factory's null result costs one
  // warning before the silent backend is used; with false the count stays at 1.
  EXPECT_EQ(detail::AudioSystem::OpenBackend(true, none)->Name(), "null");
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_EQ(detail::AudioSystem::OpenBackend(false, none)->Name(), "null");
  EXPECT_EQ(warnings.size(), 1u) << "a headless run is silent by design";
}

TEST_F(AudioTest, NullBackendPlaysForTheClipLengthOverPitch) {
  EXPECT_EQ(AudioDevice::BackendName(), "null");
  struct Case {
    float pitch, playingAt, stoppedAt;
  };
  // The one-second clip lasts 1 / pitch seconds: 0.5 at pitch 2, checked at 0.45 and 0.55, and 2
  // at pitch 0.5, checked at 1.9 and 2.05.
  for (const Case& c :
       {Case{1.0f, 0.9f, 1.05f}, Case{2.0f, 0.45f, 0.55f}, Case{0.5f, 1.9f, 2.05f}}) {
    AudioSource* source = Source(false, c.pitch);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    engine->Advance(c.playingAt);
    EXPECT_TRUE(source->IsPlaying()) << "pitch " << c.pitch;
    // The clock has already moved by playingAt, so only the difference is added: 1.05 - 0.9 = 0.15
    // for pitch 1.
    engine->Advance(c.stoppedAt - c.playingAt);
    EXPECT_FALSE(source->IsPlaying()) << "pitch " << c.pitch;
    GameObject::Destroy(source->GetGameObject());
  }
}

TEST_F(AudioTest, LoopingPlaysOnAndFinishesItsCycleWhenTheLoopIsSwitchedOff) {
  AudioSource* source = Source(true);
  source->Play();
  engine->Advance(3.25);
  EXPECT_TRUE(source->IsPlaying());
  // 3.25 seconds are three full cycles of the one-second clip plus 0.25 of the fourth.
  EXPECT_NEAR(source->Time(), 0.25f, 0.02f);
  // The cycle in progress stands at 0.25: 0.7 more reaches 0.95, still playing, and another 0.1
  // passes the end at 1.
  source->SetLoop(false);
  engine->Advance(0.7);
  EXPECT_TRUE(source->IsPlaying());
  engine->Advance(0.1);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, PausesHoldPlaybackTime) {
  AudioSource* source = Source();
  source->Play();
  engine->Advance(0.5);
  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  engine->Advance(5.0);
  source->UnPause();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 0.5f, 0.02f);

  // Pause reasons are kept by name and the device resumes when the last one is cleared. The four
  // seconds spent here do not count, so half a second of the clip remains and 0.6 finishes it.
  AudioDevice::SetPaused("focus", true);
  AudioDevice::SetPaused("ad", true);
  engine->Advance(2.0);
  AudioDevice::SetPaused("focus", false);
  EXPECT_TRUE(AudioDevice::IsPaused()) << "another reason still holds";
  engine->Advance(2.0);
  AudioDevice::SetPaused("ad", false);
  EXPECT_TRUE(source->IsPlaying());
  engine->Advance(0.6);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, OneShotsOverlapAndStopEndsThemAll) {
  AudioSource* source = Source();
  // One-shots carry their own clip, so the source needs none assigned.
  source->SetClip(nullptr);
  source->PlayOneShot(clip);
  engine->Advance(0.5);
  source->PlayOneShot(clip);
  // At 1.2 seconds the first one-shot has ended, while the second has played 0.7 of its second.
  engine->Advance(0.7);
  EXPECT_TRUE(source->IsPlaying()) << "the second one-shot still plays";
  EXPECT_EQ(source->Clip(), nullptr);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, PitchZeroIsRaisedAndPlayOnAwakeFollowsEnabling) {
  AudioSource* source = Source(true, 0.0f);
  // Playback lasts length over pitch, which has no finite value at 0, so the setter raises it to a
  // minimum.
  EXPECT_EQ(source->Pitch(), AudioSource::kMinimumPitch);

  GameObject* go = GameObject::Create("hum");
  // Hidden before the component is added, so the clip and loop flag are in place by the time the
  // source is first enabled.
  go->SetActive(false);
  auto* hum = go->AddComponent<AudioSource>();
  hum->SetClip(clip);
  hum->SetLoop(true);
  hum->Play();
  EXPECT_FALSE(hum->IsPlaying()) << "a hidden source plays nothing";
  go->SetActive(true);
  // SetPlayOnAwake has not been called yet, so starting on enable is the default.
  EXPECT_TRUE(hum->IsPlaying()) << "play on start";
  hum->SetEnabled(false);
  EXPECT_FALSE(hum->IsPlaying());
  hum->SetPlayOnAwake(false);
  hum->SetEnabled(true);
  EXPECT_FALSE(hum->IsPlaying());
}

// Builds a WAV file in memory. The samples are written as 16-bit values whatever format and bits
// say, so those arguments change just the header that the decoder must judge.
std::string Wav(int format, int channels, int bits, const std::vector<int16_t>& samples) {
  // Writes the low n bytes of v, least significant first: 8000 is 0x1F40, so le(8000, 4) gives 40
  // 1F 00 00.
  auto le = [](uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  std::string data(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
  std::string fmt = le(format, 2) + le(channels, 2) + le(8000, 4) + le(8000 * channels * 2, 4) +
                    le(channels * 2, 2) + le(bits, 2);
  // The LIST chunk has an odd length of 3 and so needs a pad byte. A decoder must skip both the
  // unknown chunk and its padding to find the data.
  std::string body = "WAVE" + std::string("fmt ") + le(16, 4) + fmt + "LIST" + le(3, 4) + "abc" +
                     std::string(1, '\0') + "data" + le(data.size(), 4) + data;
  return "RIFF" + le(body.size(), 4) + body;
}

TEST_F(AudioTest, WavDecodingAcceptsSixteenBitPcmAndRefusesTheRest) {
  AudioClipPtr stereo = AudioClip::Decode(Wav(1, 2, 16, {1, -2, 3, -4, 5, -6}), "ok.wav");
  ASSERT_NE(stereo, nullptr);
  EXPECT_EQ(stereo->Channels(), 2);
  // A frame holds one sample per channel: 6 samples / 2 channels = 3.
  EXPECT_EQ(stereo->FrameCount(), 3);
  EXPECT_EQ(stereo->Frequency(), 8000);
  EXPECT_EQ(stereo->Samples(), (std::vector<int16_t>{1, -2, 3, -4, 5, -6}));

  const std::string good = Wav(1, 1, 16, {1, 2, 3});
  // Refused in turn: another format code, 8-bit samples, six channels, a header with no chunks, a
  // file cut inside its fmt chunk (which ends at byte 36), and plain text. The explicit length 12
  // keeps the zero bytes that would otherwise end the string.
  for (const std::string& bad : {Wav(3, 1, 32, {1, 2}), Wav(1, 1, 8, {1}), Wav(1, 6, 16, {1}),
                                 std::string("RIFF\x04\0\0\0WAVE", 12), good.substr(0, 30),
                                 std::string("not a sound at all")}) {
    EXPECT_EQ(AudioClip::Decode(bad, "bad.wav"), nullptr);
  }
  EXPECT_EQ(AudioClip::Load("sounds/missing.wav"), nullptr);
  EXPECT_FALSE(warnings.empty());
}

TEST_F(AudioTest, SoundTableLoadsEveryClipOfTheShippedAssets) {
  const auto table = LoadSoundTable("sounds/sounds.json");
  for (const char* name :
       {"Machine", "DigSound", "Scratch", "Button", "Upgrade", "LostFuel", "Win", "Ambient"}) {
    // Asserted first because at() throws for a missing key.
    ASSERT_TRUE(table.contains(name)) << name;
    EXPECT_FALSE(table.at(name).clips.empty()) << name;
  }
  EXPECT_EQ(table.at("DigSound").clips.size(), 3u);
  EXPECT_TRUE(table.at("Machine").loop);
  EXPECT_FLOAT_EQ(table.at("Ambient").volume, 0.4f);
  EXPECT_GT(table.at("Win").clips[0]->Length(), 0.0f);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(AudioTest, SoundTableFieldsOfTheWrongTypeKeepTheirDefaults) {
  const auto root = std::filesystem::temp_directory_path() / "drillhead_sound_table_test";
  std::filesystem::create_directories(root);
  // The stream is a temporary, so the file is flushed and closed before the table is loaded.
  std::ofstream(root / "sounds.json")
      << R"({"clips": {"Odd": {"loop": "yes", "volume": "loud"}, "Quiet": {"volume": 0.5}}})";
  Assets::SetRoot(root.string());
  const auto table = LoadSoundTable("sounds.json");
  // Removed before the checks, so a failed assertion leaves no directory behind.
  std::filesystem::remove_all(root);
  ASSERT_TRUE(table.contains("Odd"));
  EXPECT_FALSE(table.at("Odd").loop);
  EXPECT_FLOAT_EQ(table.at("Odd").volume, 1.0f);
  EXPECT_FLOAT_EQ(table.at("Quiet").volume, 0.5f);
  // One warning for each of Odd's two mistyped fields; the loop that Quiet leaves out costs none.
  EXPECT_EQ(warnings.size(), 2u);
}

}  // namespace
}  // namespace dh
