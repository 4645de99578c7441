/*
 * Finds the text component on its object and writes the key's translation into it, from Start or
 * OnEnable as the two flags allow.
 */
#include "kernel/localization/translator.h"

#include "kernel/localization/localization.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text.h"

namespace dh {

void Translator::Start() {
  if (_atStart) Translate();
}

void Translator::OnEnable() {
  if (_onEnable) Translate();
}

void Translator::Translate(std::string_view language) {
  if (TextBody* text = Body()) text->SetText(Localization::GetTranslation(key, language, true));
}

void Translator::UpdateRightToLeft() {
  TextBody* text = Body();
  if (!text) return;
  const bool rightToLeft = Localization::IsRightToLeftLanguage();
  text->SetAlignment(rightToLeft ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft);
  text->SetRightToLeft(rightToLeft);
}

TextBody* Translator::Body() {
  // Text is preferred over TextMesh. While neither is found the search repeats on each call, and
  // the null result makes callers do nothing.
  if (!_textMesh.Get()) {
    if (auto* text = GetComponent<Text>())
      _textMesh = text;
    else if (auto* mesh = GetComponent<dh::TextMesh>())
      _textMesh = mesh;
  }
  return dynamic_cast<TextBody*>(_textMesh.Get());
}

}  // namespace dh
