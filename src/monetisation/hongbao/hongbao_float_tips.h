#pragma once
// One floating tip: a short message on an overlay of its own (a copy of the
// template "HongbaoStarterFloatTipCanvas"), in front of every canvas of the
// scene, that waits, then rises 100 units and fades out over 0.5 s and
// removes itself. Real time throughout, so tips move while the game is
// paused. Every call makes its own tip; a later one is drawn above.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace dh {

class Canvas;
class CanvasGroup;
class Text;

class HongbaoFloatTips : public Component {
 public:
  static constexpr const char* kTemplate = "HongbaoStarterFloatTipCanvas";
  static constexpr float kFadeSeconds = 0.5f;
  static constexpr float kRise = 100.0f;

  // --- Set by the template ---
  Ref<Canvas> canvas;            // the text's canvas
  Ref<CanvasGroup> canvasGroup;  // the text's fade
  Ref<Text> txtMsg;
  Ref<Canvas> mask;                  // the backdrop's canvas, behind the text
  Ref<CanvasGroup> canvasGroupMask;  // the backdrop's fade

  // Shows `msg` for `delayHideSeconds` of real time, then fades it out.
  static HongbaoFloatTips* Show(const std::string& msg, float delayHideSeconds);

  void Awake() override;

  template <class F>
  void Fields(F&& field) {
    field("canvas", canvas);
    field("canvasGroup", canvasGroup);
    field("txtMsg", txtMsg);
    field("mask", mask);
    field("canvasGroupMask", canvasGroupMask);
  }

 private:
  Routine Run(float delayHideSeconds);
  void SetOpacity(float alpha);
};

}  // namespace dh
