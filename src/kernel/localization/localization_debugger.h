#pragma once
// A developer's tool that lives for the whole process: L cycles the table's
// languages, O shows every translated text in its longest language, to check
// that the layout holds the longest wording.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/input.h"

namespace dh {

class LocalizationDebugger : public Component {
 public:
  static constexpr Key _debugKeyForNextLanguage = Key::L;
  static constexpr Key _debugKeyForLongestStringMode = Key::O;

  bool longestStringModeEnabled = false;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  int _forcedIndex = -1;
  std::vector<std::string> _languageCodes;
};

}  // namespace dh
