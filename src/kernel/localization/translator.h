#pragma once
// Puts the translation of one key into the text on its object (an interface
// Text or a world TextMesh), when it starts and on every
// Localization::TranslateAll(). A screen builder attaches one to each text
// that names a key.

#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace dh {

class TextBody;

class Translator : public Component {
 public:
  std::string key;            // the translation key
  std::string _defaultValue;  // what the text said before translation; not read
  bool _atStart = true;       // translate when it starts
  bool _onEnable = false;     // translate each time it is enabled

  void Start() override;
  void OnEnable() override;

  // The text ← the key's translation in `language` (the current one when empty).
  virtual void Translate(std::string_view language = {});
  // Right-aligned and right to left for a right-to-left language, else left
  // aligned and left to right. Nothing in the game calls it.
  void UpdateRightToLeft();

 protected:
  // The text on this object, looked up on first use and kept.
  TextBody* Body();

 private:
  Ref<Component> _textMesh;
};

}  // namespace dh
