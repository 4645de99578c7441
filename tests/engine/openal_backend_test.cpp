// The OpenAL Soft backend on OpenAL Soft's own silent output driver: the
// same playing semantics as the silent backend, on a real mixer.

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "audio/audio_system.h"

namespace dh {
namespace {

using namespace std::chrono_literals;

// Polls until `done` holds or `limit` passes; the mixer runs on its own thread.
template <class Done>
bool Within(std::chrono::milliseconds limit, Done done) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

TEST(OpenALBackendTest, PlaysLoopsPausesAndStopsLikeTheSilentBackend) {
  setenv("ALSOFT_DRIVERS", "null", 1);  // no sound card needed
  std::unique_ptr<detail::AudioBackend> backend = detail::OpenOpenAL();
  if (!backend) GTEST_SKIP() << "OpenAL Soft could not open its null output";
  EXPECT_EQ(backend->Name(), "openal");

  const AudioClipPtr clip =
      AudioClip::FromSamples("click", 8000, 1, std::vector<int16_t>(800, 1000));  // 0.1 s
  const uint32_t voice = backend->CreateVoice();
  backend->Play(voice, clip, {.loop = false, .volume = 1.0f, .pitch = 1.0f});
  EXPECT_TRUE(backend->IsPlaying(voice));
  EXPECT_TRUE(Within(3000ms, [&] { return !backend->IsPlaying(voice); }));

  backend->Play(voice, clip, {.loop = true, .volume = 0.5f, .pitch = 1.0f});
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(backend->IsPlaying(voice)) << "a loop plays on";
  backend->Configure(voice, {.loop = true, .volume = 0.5f, .pitch = AudioSource::kMinimumPitch});
  backend->SetPaused(voice, true);
  EXPECT_FALSE(backend->IsPlaying(voice));
  backend->SetPaused(voice, false);
  EXPECT_TRUE(backend->IsPlaying(voice));
  backend->SetDevicePaused(true);
  backend->SetDevicePaused(false);
  backend->Stop(voice);
  EXPECT_FALSE(backend->IsPlaying(voice));

  backend->Configure(voice, {.loop = false, .volume = 1.0f, .pitch = 1.0f});
  backend->PlayOneShot(voice, clip, 0.5f);
  EXPECT_TRUE(backend->IsPlaying(voice));
  EXPECT_TRUE(Within(3000ms, [&] { return !backend->IsPlaying(voice); }));
  backend->DestroyVoice(voice);
}

}  // namespace
}  // namespace dh
