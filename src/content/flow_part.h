#pragma once
// The game flow's parts of the "GamePlay" scene: the "Manager" object with
// the controller and its flow components and the interface screens (menu,
// in-run interface, the end-of-run and level-complete screens, the side
// panels), the channel bridge (kept across scene loads) and the localisation
// debugger (likewise). The objects and screens are screen files
// (assets/screens/, docs/screens.md).

#include <string>

#include "content/screens/palette.h"

namespace dh::content {

// Adds the parts. "Manager" comes first so that every other part can put
// its components on the controller's object.
void AddFlowParts();

// Makes the channel bridge, which lives for the whole process, unless it
// exists: the start-up scene makes it first, the game scene when opened on
// its own.
void BuildChannelBridge();
// Makes the localisation debugger (L: next language, O: longest texts) the
// same way.
void BuildLocalizationDebugger();

// The game flow's objects and screens ("Manager", "GameCanvas", ...), a
// screen file (docs/screens.md).
inline constexpr const char* kGameFlowFile = "screens/game_flow.json";
// The channel bridge's objects: the native ads' rectangles and the tip line.
inline constexpr const char* kChannelBridgeFile = "screens/channel_bridge.json";

// The screens' colours, which the screen files name by key.
inline constexpr const char* kFlowScreensFile = screens::kPaletteFile;
using ScreensLook = screens::Palette;
ScreensLook ReadScreensLook(const std::string& text);

// Scene paths of the screens, for scripts and tests.
namespace paths {
inline constexpr const char* kCanvas = "GameCanvas";
inline constexpr const char* kMenu = "GameCanvas/Menu";
inline constexpr const char* kPlay = "GameCanvas/Menu/Play";
inline constexpr const char* kNextLevel = "GameCanvas/Menu/NextLevel";
inline constexpr const char* kBoost = "GameCanvas/Menu/BoostRV";
inline constexpr const char* kGame = "GameCanvas/Game";
inline constexpr const char* kDoubleMoney = "GameCanvas/Game/DoubleMoney";
inline constexpr const char* kCountdown = "GameCanvas/Game/DoubleMoney/Countdown";
inline constexpr const char* kAddMoneyButton = "GameCanvas/Game/AddMoneyButton";
inline constexpr const char* kSummary = "GameCanvas/OutOf";
inline constexpr const char* kRefill = "GameCanvas/OutOfOilRv";
inline constexpr const char* kFillTank = "GameCanvas/OutOfOilRv/FillTank";
inline constexpr const char* kTriple = "GameCanvas/OutOfOilRv/GetX";
inline constexpr const char* kNoThanks = "GameCanvas/OutOfOilRv/NoThanks";
inline constexpr const char* kBonusOffer = "GameCanvas/BonusLevelRv";
inline constexpr const char* kFinish = "GameCanvas/Finish";
inline constexpr const char* kAddOil = "GameCanvas/AddOil";
inline constexpr const char* kAddMoney = "GameCanvas/AddMoney";
inline constexpr const char* kSettings = "GameCanvas/Settings";
inline constexpr const char* kWeaponTry = "GameCanvas/WeaponTry";
inline constexpr const char* kExitPanel = "GameCanvas/ExitPanel";
}  // namespace paths

}  // namespace dh::content
