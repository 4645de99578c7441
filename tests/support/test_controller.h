#pragma once
// A stand-in for the game controller, for tests of the layers below the game
// flow: it keeps the contract's state and records the calls made on it.

#include "kernel/game_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/joystick.h"
#include "platform/engine/ui/rect_transform.h"  // joystick.h reads its rectangles inline

namespace dh::test {

class TestController : public GameController {
 public:
  void ReplaceControls(dh::Joystick* joystick, bool tapControl) override {
    Joystick = joystick;
    tapChosen = tapControl;
    ++controlsReplaced;
  }
  void FinishLevel() override { ++levelsFinished; }
  void FuelLost() override { ++fuelLost; }
  void EndGame() override { ++gamesEnded; }

  // The game events, as the controller raises them at a run's start and end.
  void RaiseGameStart() { Raise(OnGameStart); }
  void RaiseGameEnd() { Raise(OnGameEnd); }

  int controlsReplaced = 0;
  bool tapChosen = false;
  int levelsFinished = 0;
  int fuelLost = 0;
  int gamesEnded = 0;
};

// The controller on the scene object "Manager", as the game scene has it.
inline TestController* AddTestController() {
  GameObject* manager = GameObject::Find("Manager");
  if (!manager) manager = GameObject::Create("Manager");
  return manager->AddComponent<TestController>();
}

}  // namespace dh::test
