#pragma once
// The level-progress counter and bar. The map gives it the level's block
// count; every broken block counts down, and the (N - 10)th block broken in
// one run of an N-block level completes the level: the last ten blocks never
// need to be broken. Every return to the menu empties the bar, so each run
// starts the level afresh. Lives on the "Manager" object.

#include <cstdint>
#include <string>

#include "kernel/singleton_mb.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace dh {

class Slider;
class Text;

class Progress : public SingletonMB<Progress> {
 public:
  // --- Set by the scene ---
  Ref<Slider> _slider;       // the bar, 0 to 1
  Ref<Text> _level;          // level caption
  Ref<GameObject> _endFlag;  // finish flag at the end of the bar
  Ref<Text> _textProgress;   // percentage text

  template <class F>
  void Fields(F&& field) {
    field("_slider", _slider);
    field("_level", _level);
    field("_endFlag", _endFlag);
    field("_textProgress", _textProgress);
  }

  // --- Set by code ---
  int32_t maxCount = 0;      // blocks of the level
  int32_t currentCount = 0;  // blocks still to break before the level is complete
  float step = 0.0f;         // bar increment per broken block

  void Start() override;
  void OnDestroy() override;

  void SetMaxCount(int32_t count);
  // One block was broken; completes the level when it was the last one needed.
  void KillBlock();
  // Back to an empty bar for the next run.
  void ResetCount();
  // The progress as a whole percentage, truncated.
  int32_t Pr() const;
  float Value() const { return _value; }

 private:
  void ShowValue();
  void ShowLevel();

  float _value = 0.0f;
  bool _moreThanThird = false;  // the bar passed one third in this run
  Connection _languageChanged;
};

}  // namespace dh
