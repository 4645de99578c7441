/*
 * Polls two keys each frame; a press changes the state shared with Localization and then has it
 * translate again. The language codes are copied once, in Awake.
 */
#include "kernel/localization/localization_debugger.h"

#include "kernel/localization/localization.h"
#include "platform/engine/game_object.h"

namespace dh {

void LocalizationDebugger::Awake() {
  _languageCodes = Localization::LanguageCodes();
  GetGameObject()->DontDestroyOnLoad();
  Localization::_debugger = this;
}

void LocalizationDebugger::Update() {
  if (Input::GetKeyDown(_debugKeyForNextLanguage) && !_languageCodes.empty()) {
    longestStringModeEnabled = false;
    // Starting from -1, the first press gives 0; with three codes the index then runs 1, 2, 0.
    _forcedIndex = (_forcedIndex + 1) % static_cast<int>(_languageCodes.size());
    Localization::forcedLanguage = _languageCodes[static_cast<size_t>(_forcedIndex)];
    Localization::TranslateAll();
  }
  if (Input::GetKeyDown(_debugKeyForLongestStringMode)) {
    longestStringModeEnabled = true;
    Localization::TranslateAll();
  }
}

void LocalizationDebugger::OnDestroy() {
  if (Localization::_debugger.Get() == this) Localization::_debugger.Reset();
}

}  // namespace dh
