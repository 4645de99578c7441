#pragma once
// The game flow's parts of the "GamePlay" scene: the "Manager" object with
// the controller and its flow components, the channel bridge (kept across
// scene loads), the localisation debugger (likewise), and the interface screens: menu, in-game
// interface, end-of-run summary, refill screen, bonus-level offer, level-complete screen, the
// double-coin button with its countdown, and the settings, skin-unlock, add-fuel and add-money
// panels as plain placeholders for the side panels.

#include <map>
#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/table_reader.h"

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

// The screens' colours ("data/flow_screens.json"). Their words are text keys
// of the translation table (kernel/localization), looked up in the player's
// language by a Translator on each caption.
inline constexpr const char* kFlowScreensFile = "data/flow_screens.json";

// The built-in look; each entry the file holds in the right form replaces one.
struct ScreensLook {
  // Buttons, ribbons and the progress fill are white pictures tinted by
  // these colours; the backdrop dims the game behind a screen.
  std::map<std::string, glm::vec4> colors{
      {"panel", {0.0f, 0.0f, 0.0f, 0.6f}},         {"button", {0.16f, 0.62f, 0.27f, 1.0f}},
      {"videoButton", {0.95f, 0.55f, 0.1f, 1.0f}}, {"declineButton", {0.45f, 0.45f, 0.45f, 1.0f}},
      {"banner", {0.85f, 0.2f, 0.55f, 1.0f}},      {"text", {1.0f, 1.0f, 1.0f, 1.0f}},
      {"boostButton", {0.2f, 0.6f, 1.0f, 1.0f}},   {"progress", {0.3f, 0.85f, 0.35f, 1.0f}},
      {"timer", {0.11f, 0.14f, 0.31f, 1.0f}},
  };

  glm::vec4 Color(const std::string& key) const { return colors.at(key); }

  // The colours sit under "colors"; keys the built-in look does not know are
  // left alone.
  template <class F>
  void Fields(F&& field) {
    field("colors", table::KnownKeys{colors});
  }
};

// Reads the look from the file's text; see the .cpp for the fallbacks.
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
}  // namespace paths

}  // namespace dh::content
