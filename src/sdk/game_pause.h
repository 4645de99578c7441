#pragma once
// Pauses the game while an SDK item covers the screen, as a phone does when an
// ad's activity comes to the front: the time scale goes to 0 when the screen
// is covered and back to its earlier value when it is free (if the game set
// another non-zero scale meanwhile, that one stays). Sound is paused through
// the hook the app gives, so that this layer needs no audio device of its own:
//
//   options.pauseSound = [](bool paused) { AudioDevice::SetPaused("ad", paused); };

#include <functional>

#include "platform/engine/event.h"
#include "platform/sdk/sdk_screen.h"

namespace dh::sdk {

class GamePause {
 public:
  using SoundHook = std::function<void(bool paused)>;

  GamePause(SdkScreen& screen, SoundHook pauseSound);
  bool Paused() const { return _paused; }

 private:
  void CoverChanged(bool covered);

  SoundHook _pauseSound;
  Connection _connection;
  float _savedTimeScale = 1.0f;
  bool _paused = false;
};

}  // namespace dh::sdk
