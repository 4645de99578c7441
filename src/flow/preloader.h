#pragma once
// The start-up scene's component: waits for the publishing SDK (one frame at
// most), reads the remote configuration into the process-wide slots and
// loads the next scene. The slots are the kernel's RemoteConfig, which the
// Preloader derives from so that they read as its own static fields
// (Preloader::ShopConfig); they hold the construction defaults until the
// reading, and for good when the game scene is opened without the start-up
// scene.

#include <string>

#include "kernel/remote_config.h"
#include "kernel/singleton_mb.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace dh {

class Animator;

class Preloader : public SingletonMB<Preloader>, public RemoteConfig {
 public:
  // --- Set by the scene ---
  Ref<Animator> LoadingAnim;  // the loading display; its bool "Exit" is cleared at start
  std::string NextScene;      // the scene to load next ("GamePlay")

  template <class F>
  void Fields(F&& field) {
    field("LoadingAnim", LoadingAnim);
    field("NextScene", NextScene);
  }

  // --- Set by code ---
  bool VSInit_OK = false;  // the configuration has been read; the scene change waits for it

  // Raised right after the load of NextScene has been requested.
  static inline Signal<Preloader> OnComplete;

  void Start() override;

  // Waits one frame, then releases the start whether or not the SDK signalled.
  Routine EmergencyLoad();
  // Checks VSInit_OK once per frame (first at once); when it holds, loads the
  // scene in place of this one and raises OnComplete.
  Routine LoadNextScene(std::string scene);
  // Reads the configuration, then lets the scene change go ahead. May run
  // twice (fallback and SDK signal); each run replaces every slot.
  void AllowMainSceneToStart();
  // Reads the ten configuration objects into their slots, in slot order.
  static void InitializeABTest();

 private:
  // The SDK's signal usually comes after this scene is gone (the fallback
  // has moved on), and it still brings the configuration's second reading,
  // so the subscription belongs to the process, not to this component.
  static inline Connection _initialisationFinished;
};

}  // namespace dh
