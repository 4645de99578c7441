#pragma once
// The red-envelope window manager, on the root of its own overlay canvas:
// the template "HongbaoStarterCanvas", made on first use in the current
// scene (it does not survive scene loads). It draws in front of every other
// canvas of the scene (sorting order at least 1001), opens and closes its
// windows by type and tells when the first window opens and the last one
// closes. Every window starts closed.

#include <vector>

#include "monetisation/hongbao/hongbao_ui.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"

namespace dh {

class Canvas;

class HongbaoUIs : public Component {
 public:
  static constexpr const char* kTemplate = "HongbaoStarterCanvas";
  static constexpr int MAX_CANVAS_SORT_ORDER = 32767;
  static constexpr int sortingOrder = 1000;

  // A window opened while none was open; the last open window closed.
  static inline Signal<HongbaoUIs> onHongbaoUIShow;
  static inline Signal<HongbaoUIs> onHongbaoUIHide;

  // The manager, made from the template when the scene has none.
  static HongbaoUIs& inst();
  // The manager when one exists, without making it.
  static HongbaoUIs* Existing() { return _inst.Get(); }

  // --- Set by the template ---
  std::vector<Ref<HongbaoUI>> uis;  // the windows: HongbaoWin and TixianWin

  Ref<Canvas> canvas;  // the canvas of the same object

  template <class T>
  void Show(HongbaoUI::Action handlerBack = {}) {
    Show(Find<T>(), std::move(handlerBack));
  }
  template <class T>
  void Hide() {
    Hide(Find<T>());
  }
  void Hide(HongbaoUI* ui);
  void HideAll();
  template <class T>
  bool isShowing() {
    HongbaoUI* ui = Find<T>();
    return ui && ui->GetGameObject()->ActiveInHierarchy();
  }
  bool isShowingAny();
  template <class F>
  void Fields(F&& field) {
    field("uis", uis);
  }
  // Shows or hides the whole canvas; the windows keep their state.
  void SetVisible(bool vis);

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  template <class T>
  T* Find() {
    Init();
    for (const Ref<HongbaoUI>& ref : uis)
      if (T* ui = dynamic_cast<T*>(ref.Get())) return ui;
    return nullptr;
  }
  void Show(HongbaoUI* ui, HongbaoUI::Action handlerBack);
  void Init();
  void RaiseToFront();

  static inline Ref<HongbaoUIs> _inst;
  bool inited = false;
  bool _raised = false;
};

}  // namespace dh
