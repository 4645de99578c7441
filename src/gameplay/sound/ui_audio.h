#pragma once
// One-shot interface sounds (button click, upgrade, out of fuel, win) from
// the audio source on its own object. When it starts it attaches the click
// sound to every button tagged "Button" under its canvases.

#include <vector>

#include "gameplay/sound/sound_types.h"
#include "platform/engine/audio.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace dh {

class GameObject;
class Transform;

class UIAudio : public Component, public ISwichSound {
 public:
  static constexpr const char* kButtonTag = "Button";

  // --- Set by the scene ---
  AudioClipPtr _button;
  AudioClipPtr _lostFuel;
  AudioClipPtr _upgrade;
  AudioClipPtr _win;
  std::vector<Ref<GameObject>> _canvases;  // roots under which buttons are looked up

  // --- Set by code ---
  Ref<AudioSource> audioSource;
  bool canPlay = true;

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  void PlaySound(UISoundType type);
  void PlayButtonSound();

  void SoundOff() override { canPlay = false; }
  void SoundOn() override { canPlay = true; }

 private:
  void AttachToButtons(Transform* root);
  const AudioClipPtr& ClipOf(UISoundType type) const;
  bool _registered = false;
};

}  // namespace dh
