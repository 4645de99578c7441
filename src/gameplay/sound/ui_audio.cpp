/*
 * Plays interface sounds as one-shots on a single source, so they can overlap. Awake finds the
 * source, enabling registers the component with the game controller once, and Start walks the
 * canvases to give tagged buttons a click listener. Each sound goes through PlaySound, which
 * checks the switch and skips a missing clip.
 */
#include "gameplay/sound/ui_audio.h"

#include <deque>

#include "kernel/game_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/widgets.h"

namespace dh {

void UIAudio::Awake() { audioSource = GetComponent<AudioSource>(); }

void UIAudio::OnEnable() {
  if (_registered) return;
  if (GameController* controller = GameController::Current()) {
    controller->UIAudio = this;
    _registered = true;
  }
}

void UIAudio::Start() {
  if (AudioSource* source = audioSource.Get()) {
    source->SetPlayOnAwake(false);
    source->SetLoop(false);
  }
  for (const Ref<GameObject>& canvas : _canvases)
    if (GameObject* root = canvas.Get()) AttachToButtons(root->GetTransform());
}

// Breadth first, the root included, hidden objects too: a screen shown
// later has its buttons wired already.
void UIAudio::AttachToButtons(Transform* root) {
  // The listener holds a Ref, not a raw pointer, because a button may outlive this component; a
  // click then finds nothing and does nothing.
  Ref<UIAudio> self(this);
  std::deque<Transform*> queue{root};
  while (!queue.empty()) {
    Transform* node = queue.front();
    queue.pop_front();
    GameObject* object = node->GetGameObject();
    if (object->CompareTag(kButtonTag))
      if (Button* button = object->GetComponent<Button>())
        button->OnClick.AddListener([self] {
          if (UIAudio* audio = self.Get()) audio->PlayButtonSound();
        });
    // Visited nodes are not remembered, so a canvas listed both by itself and under another listed
    // root is walked twice.
    for (Transform* child : node->Children()) queue.push_back(child);
  }
}

const AudioClipPtr& UIAudio::ClipOf(UISoundType type) const {
  switch (type) {
    case UISoundType::Upgrade: return _upgrade;
    case UISoundType::LostFuel: return _lostFuel;
    case UISoundType::Win: return _win;
    case UISoundType::Button: break;
  }
  return _button;
}

void UIAudio::PlaySound(UISoundType type) {
  if (!canPlay) return;
  const AudioClipPtr& clip = ClipOf(type);
  if (AudioSource* source = audioSource.Get(); source && clip) source->PlayOneShot(clip);
}

void UIAudio::PlayButtonSound() { PlaySound(UISoundType::Button); }

}  // namespace dh
