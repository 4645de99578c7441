/*
 * Keeps one instance alive and polls reachability in an endless routine whose wait depends on the
 * last result; polls and level changes both hide the panel.
 */
#include "flow/panels/no_internet_popup.h"

#include "kernel/run_phases.h"
#include "platform/engine/input.h"

namespace dh {

void NoInternetPopup::Awake() {
  // A duplicate leaves here, before it could replace the instance or connect to LevelChanged.
  if (instance && instance.Get() != this) {
    GameObject::Destroy(GetGameObject());
    return;
  }
  instance = this;
  if (!panel) panel = GameObject::Find(kPanelName);
  GetGameObject()->DontDestroyOnLoad();
  _levelChanged = RunPhases::LevelChanged.Connect([this] { LevelChanged(); });
}

void NoInternetPopup::Start() {
  StopAllCoroutines();
  HidePanel();
  StartCoroutine(Watch());
}

void NoInternetPopup::LevelChanged() { HidePanel(); }

void NoInternetPopup::HidePanel() {
  if (GameObject* p = panel.Get()) p->SetActive(false);
}

Routine NoInternetPopup::Watch() {
  while (true) {
    // The flag starts true, so the first wait is 1 s.
    co_await Wait(_internetOff ? kOfflinePeriod : kOnlinePeriod);
    if (!panel) {
      // This round ends after the lookup, and reachability keeps its last value.
      panel = GameObject::Find(kPanelName);
      continue;
    }
    _internetOff = Device::Reachability() == NetworkReachability::NotReachable;
    HidePanel();
  }
}

}  // namespace dh
