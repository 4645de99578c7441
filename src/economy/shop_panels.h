#pragma once
// The menu's shop screen. Its lower part is always the upgrade panel
// (IncrementalContainer, the four incremental upgrades of the Shop); above
// it the shop layer (ShopCanvas) holds two tabs: one opens the skins panel,
// the other the permanent upgrades. Opening a tab closes the other and hides
// the upgrade panel; closing it brings the upgrade panel back:
//
//   Closed (initial)  both tabs Hidden, both item panels hidden, upgrade panel shown
//   Skins open        skins tab Showing, skins panel shown, the rest hidden
//   Upgrades open     upgrades tab Showing, permanent-upgrades panel shown, the rest hidden
//
// A tab resizes over 0.5 s when it opens or closes; no touch is taken while
// it does (the input dispatcher is off from its AnimationStarted to its
// AnimationComplete). A run start or the settings panel closes everything.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "economy/buy_button.h"
#include "kernel/item.h"
#include "kernel/singleton_mb.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"

namespace dh {

class CanvasGroup;
class EventSystem;
class RectTransform;
class ScrollRect;
class SkinUnlockPopUp;

enum class ShopButtonState : int32_t { Showing = 0, Hidden = 1 };

// --- Tabs ---

class ShopButton : public Component {
 public:
  ShopButtonState CurrentState = ShopButtonState::Hidden;
  Ref<GameObject> Notification;  // the dot: something can be bought; optional
  Signal<ShopButton> OnClicked;  // the tab opened by a tap
  Signal<ShopButton> AnimationComplete;
  Signal<ShopButton> AnimationStarted;
  glm::vec2 ShowingSize{0.0f};
  glm::vec2 HiddinSize{0.0f};
  Ref<RectTransform> thisRect;

  static constexpr float kAnimationSeconds = 0.5f;

  template <class F>
  void Fields(F&& field) {
    field("Notification", Notification);
    field("ShowingSize", ShowingSize);
    field("HiddinSize", HiddinSize);
    field("thisRect", thisRect);
  }

  void SwitchState(ShopButtonState newState);
  virtual void SwitchNotification(bool itemAvailable);
  virtual void OnCLick();  // open, then OnClicked
  void AnimationCompleted();

 protected:
  // Closes the tab, hides its panel and shows the upgrade panel.
  void CloseToUpgradePanel(class BaseContainer* panel);
};

// The permanent-upgrades tab: toggles its panel.
class UpgradesButton : public ShopButton {
 public:
  void OnCLick() override;
};

// The skins tab: toggles the skins panel; its dot follows the balance only
// while skins are sold (missions off).
class SkinButton : public ShopButton {
 public:
  void OnCLick() override;
  void SwitchNotification(bool itemAvailable) override;
};

class ShopButtonGroup : public SingletonMB<ShopButtonGroup> {
 public:
  Ref<dh::SkinButton> SkinButton;
  Ref<dh::UpgradesButton> UpgradesButton;
  Ref<EventSystem> eventSystem;  // found at start

  template <class F>
  void Fields(F&& field) {
    field("SkinButton", SkinButton);
    field("UpgradesButton", UpgradesButton);
  }

  void Start() override;
  // For the panels' close buttons: the tab closes, the upgrade panel shows.
  void HideUpgrades();
  void HideSkins();
  // A run starts or the settings open: everything closed.
  void CloseAll();

 private:
  void Follow(ShopButton& tab);
  std::vector<Connection> _connections;
};

// The shop layer: usable and opaque, or transparent to touches and invisible.
class ShopCanvas : public SingletonMB<ShopCanvas> {
 public:
  Ref<CanvasGroup> Group;

  template <class F>
  void Fields(F&& field) {
    field("Group", Group);
  }

  void Start() override;
  void Show();
  void Hide();

 private:
  Connection _decision;  // the controller's ShopCanvas run phase
};

// --- Item panels ---

// A list of item buttons, one per item, made once from a template.
class BaseContainer : public Component {
 public:
  std::vector<Item> DisplayItems;
  Ref<GameObject> content;  // parent of the buttons
  Prefab buttonTemplate;    // a BuyButton on its root
  Signal<BaseContainer> OnCloseClicked;
  std::vector<Ref<BuyButton>> buyButtons;

  // The items and the template are the content's (the item table's skins
  // and upgrades, the button's screen file).
  template <class F>
  void Fields(F&& field) {
    field("content", content);
  }

  virtual void Fill();
  virtual void Refresh() {}
  virtual void OnClicked() {}

  void Show();  // refresh, OnShopShow, then shown
  void Hide();
  void OnCloseClick() { OnCloseClicked.Raise(); }

 protected:
  // One button per item under content, each reporting its purchases here.
  void MakeButtons(bool useCurrency, bool showLevel);
  // The item can still be bought and the money balance covers its price.
  static bool Affordable(const Item& item);

 private:
  std::vector<Connection> _buttonClicks;
};

// The panels hide themselves, so each is remembered when it wakes (a look-up
// by type finds only shown objects).
class UpgradesContainer : public BaseContainer {
 public:
  static UpgradesContainer* Instance() { return _instance.Get(); }

  void Awake() override { _instance = this; }
  void Start() override { Fill(); }
  void Fill() override;
  void Refresh() override;
  void OnClicked() override;

 private:
  static inline Ref<UpgradesContainer> _instance;
};

class SkinContainer : public BaseContainer {
 public:
  static SkinContainer* Instance() { return _instance.Get(); }

  Ref<SkinUnlockPopUp> UnlockPopUp;
  Ref<GameObject> LeftArrow;
  Ref<GameObject> RightArrow;
  Ref<ScrollRect> Scroll;

  template <class F>
  void Fields(F&& field) {
    BaseContainer::Fields(field);
    field("UnlockPopUp", UnlockPopUp);
    field("LeftArrow", LeftArrow);
    field("RightArrow", RightArrow);
    field("Scroll", Scroll);
  }

  void Awake() override { _instance = this; }
  void Start() override;
  void Update() override { UpdateArrows(); }
  void Fill() override;
  void Refresh() override;
  void OnClicked() override;
  void UpdateArrows();

 private:
  static inline Ref<SkinContainer> _instance;
  Connection _announce;     // the controller's ShowSkinUnlock opens the pop-up
  Connection _skinChanged;  // the worn skin's button is marked
};

// The upgrade panel: the Shop's four buttons and the length hint.
class IncrementalContainer : public Component {
 public:
  static IncrementalContainer* Instance() { return _instance.Get(); }

  Ref<GameObject> IncrementalLongOnboardingArea;
  Ref<GameObject> IncrementalOilOnboardingArea;
  Ref<GameObject> IncrementalPowerOnboardingArea;
  Ref<GameObject> IncrementalSizeOnboardingArea;

  template <class F>
  void Fields(F&& field) {
    field("IncrementalLongOnboardingArea", IncrementalLongOnboardingArea);
    field("IncrementalOilOnboardingArea", IncrementalOilOnboardingArea);
    field("IncrementalPowerOnboardingArea", IncrementalPowerOnboardingArea);
    field("IncrementalSizeOnboardingArea", IncrementalSizeOnboardingArea);
  }

  void Awake() override { _instance = this; }
  void Start() override { Show(); }
  void OnEnable() override { CheckTor(); }
  void Show();
  void Hide();
  // The length hint, shown once on the second level when length is affordable.
  void CheckTor();
  void SetAllTor();

 private:
  static inline Ref<IncrementalContainer> _instance;
};

}  // namespace dh
