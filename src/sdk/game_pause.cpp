/*
 * Turns the screen's cover changes into a stopped time scale and a call to the sound hook.
 */
#include "sdk/game_pause.h"

#include "platform/engine/engine.h"
#include "platform/engine/time.h"

namespace dh::sdk {

GamePause::GamePause(SdkScreen& screen, SoundHook pauseSound)
    : _pauseSound(std::move(pauseSound)),
      _connection(screen.CoverChanged().Connect([this](bool covered) { CoverChanged(covered); })) {}

void GamePause::CoverChanged(bool covered) {
  // A repeated report must not pass: a second "covered" would save the scale 0 and lose the game's
  // own.
  if (covered == _paused) return;
  _paused = covered;
  if (Engine::TryGet()) {
    if (covered) {
      _savedTimeScale = Time::TimeScale();
      Time::SetTimeScale(0.0f);
    } else if (Time::TimeScale() == 0.0f) {
      Time::SetTimeScale(_savedTimeScale);
    }
  }
  if (_pauseSound) _pauseSound(covered);
}

}  // namespace dh::sdk
