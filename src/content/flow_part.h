#pragma once
// The game flow's parts of the "GamePlay" scene: the "Manager" object with
// the controller and its flow components, the channel bridge (kept across
// scene loads), and the interface screens: menu, in-game interface,
// end-of-run summary, refill screen, bonus-level offer, level-complete
// screen, the double-coin button with its countdown, and the settings,
// skin-unlock, add-fuel and add-money panels as plain placeholders for the
// side panels.

#include <string>

namespace dh::content {

// Adds the parts. "Manager" comes first so that every other part can put
// its components on the controller's object.
void AddFlowParts();

// Makes the channel bridge, which lives for the whole process, unless it
// exists: the start-up scene makes it first, the game scene when opened on
// its own.
void BuildChannelBridge();

// The screens' captions and colours ("data/flow_screens.json").
inline constexpr const char* kFlowScreensFile = "data/flow_screens.json";

// Scene paths of the screens, for scripts and tests.
namespace paths {
inline constexpr const char* kCanvas = "GameCanvas";
inline constexpr const char* kMenu = "GameCanvas/Menu";
inline constexpr const char* kPlay = "GameCanvas/Menu/Play";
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
}  // namespace paths

}  // namespace dh::content
