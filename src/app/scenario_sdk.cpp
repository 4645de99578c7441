// Scenario commands on the SDK stand-ins: their settings while running, the
// statistics and design events they have received, what they show now (and
// the ad pacing behind the publishing interstitials), and the overlay's buttons.

#include <algorithm>

#include "app/event_lines.h"
#include "app/scenario_commands.h"
#include "monetisation/ads.h"
#include "platform/engine/json.h"
#include "platform/sdk/sdk_screen.h"
#include "sdk/standins.h"

namespace dh::app::scenario {
namespace {

// An empty return means the step is acceptable. Two words are the minimum, not the exact count,
// because SettingValue joins everything after the key into one value.
std::string CheckSdk(const ScenarioStep& step) {
  return step.words.size() >= 2 ? "" : "usage: sdk KEY VALUE (a key of the stand-ins' settings)";
}

// The value is everything after the key, so texts may hold blanks.
std::string SettingValue(const ScenarioStep& step) {
  // Takes `rest` to begin with the key. For "title  Big Dog" the key ends at 5, the next non-blank
  // is at 7, and the value is "Big Dog". CheckSdk's two-word minimum matters here: with no value
  // both searches give npos and substr would throw std::out_of_range.
  const size_t keyEnd = step.rest.find_first_of(" \t");
  return step.rest.substr(step.rest.find_first_not_of(" \t", keyEnd));
}

int RunSdk(Context& context, const ScenarioStep& step) {
  sdk::StandIns* sdks = sdk::StandIns::Current();
  if (!sdks) return context.Fail(kScenarioMalformed, "sdk: no SDK stand-ins are running");
  // Set answers with an error text, and an empty one means the setting was taken.
  if (const std::string error = sdks->Set(step.words[0], SettingValue(step)); !error.empty())
    return context.Fail(kScenarioMalformed, "sdk " + step.words[0] + ": " + error);
  return kScenarioPassed;
}

std::string CheckDumpEvents(const ScenarioStep& step) {
  return step.words.empty() ? "" : "usage: dump events (no arguments)";
}

int RunDumpEvents(Context& context, const ScenarioStep&) {
  if (const sdk::StandIns* sdks = sdk::StandIns::Current()) {
    const std::string lines = sdks->DumpEvents();
    context.out << lines;
    // Ends the dump with a newline so that later output starts on its own line; an empty dump adds
    // no blank line.
    if (!lines.empty() && lines.back() != '\n') context.out << "\n";
  }
  return kScenarioPassed;
}

// --- dump ads ---

Json RectJson(const ScreenRect& r) { return Json::array({r.x, r.y, r.width, r.height}); }

// One line for what covers the screen (if anything), one per banner or native
// ad in view, and one for the interstitial pacing.
int RunDumpAds(Context& context, const ScenarioStep&) {
  const SdkScreen* screen = SdkScreen::Get();
  if (!screen) return context.Fail(kScenarioMalformed, "dump ads: no SDK stand-ins are running");
  if (const std::optional<ScreenItem> item = screen->Current())
    context.out << DumpJson(Json{{"covering",
                                  {{"kind", ScreenItemKindName(item->kind)},
                                   {"source", item->source},
                                   {"name", item->name},
                                   {"remaining", item->remaining},
                                   {"planned", AdOutcomeName(item->planned)}}}})
                << "\n";
  for (const PlacedAd& ad : screen->Placed())
    context.out << DumpJson(Json{{"placed",
                                  {{"kind", ad.kind == PlacedAdKind::Banner ? "banner" : "native"},
                                   {"source", ad.source},
                                   {"name", ad.name},
                                   {"rect", RectJson(ad.rect)}}}})
                << "\n";
  // The pacing line is left out while there is no Ads instance, and the step still passes.
  if (const Ads* ads = Ads::instance.Get())
    context.out << DumpJson(Json{{"pacing",
                                  {{"timer", ads->CurrentTimer()},
                                   {"games", ads->GamesCount()},
                                   {"significantActionOpen", ads->CanShowInterByGameAction()},
                                   {"firstProcessed", ads->FirstInterProcessed()},
                                   {"bannerShown", ads->BannerShown()}}}})
                << "\n";
  return kScenarioPassed;
}

// --- ads close, ads confirm: the overlay's buttons ---

std::string CheckAdsButton(const ScenarioStep& step) {
  // Exactly one word out of two, which lets RunAdsButton treat whatever is not "close" as
  // "confirm".
  return step.words.size() == 1 && (step.words[0] == "close" || step.words[0] == "confirm")
             ? ""
             : "usage: ads close|confirm (the overlay's close button, the exit dialog's quit)";
}

int RunAdsButton(Context& context, const ScenarioStep& step) {
  SdkScreen* screen = SdkScreen::Get();
  // A missing screen and an uncovered one are reported alike, as UI that is unavailable, not as a
  // malformed step.
  if (!screen || !screen->IsCovered())
    return context.Fail(kScenarioUiUnavailable,
                        "ads " + step.words[0] + ": nothing covers the screen");
  if (step.words[0] == "close")
    screen->Close();
  else
    screen->Confirm();
  return kScenarioPassed;
}

// --- expect event NAME [PAYLOAD] ---

std::optional<sdk::OrderedJson> ExpectedPayload(const ScenarioStep& step) {
  // std::nullopt stands both for no payload and for text that does not parse. CheckEventCondition
  // tells the two apart by the word count; TestEvent reads it as "any payload will do".
  const std::string text = TextAfter(step, 1);
  if (text.empty()) return std::nullopt;
  try {
    return sdk::OrderedJson::parse(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string CheckEventCondition(const ScenarioStep& step) {
  const std::string usage = "usage: " + step.command + " NAME [PAYLOAD] (a JSON object)";
  if (step.words.empty()) return usage;
  if (step.words.size() > 1) {
    // Turns down text such as `{"a":` or `[1]` here, since TestEvent would take an unparsable
    // payload for an absent one and match on the name alone.
    const std::optional<sdk::OrderedJson> payload = ExpectedPayload(step);
    if (!payload || !payload->is_object()) return usage;
  }
  return {};
}

// Events are matched in sending order: each `expect event` looks at the lines
// sent after the one the last match took (of those the journal still keeps).
Verdict TestEvent(Context& context, const ScenarioStep& step) {
  const sdk::StandIns* sdks = sdk::StandIns::Current();
  if (!sdks) return NotMet("no SDK stand-ins are running", kScenarioMalformed);
  const std::string& name = step.words[0];
  const std::optional<sdk::OrderedJson> expected = ExpectedPayload(step);
  const sdk::EventJournal& journal = sdks->Events();
  // The sending number of the oldest line still kept. With 120 sent and 100 kept it is 20, so
  // event number 25 is Lines()[5].
  const size_t firstKept = journal.Sent() - journal.Lines().size();
  std::string lastPayload;
  // Starting at the larger of the two numbers keeps the index below from going under zero: if 5
  // events were matched but the first kept is 20, the search starts at 20.
  for (size_t sent = std::max(context.eventsMatched, firstKept); sent < journal.Sent(); ++sent) {
    const sdk::OrderedJson& line = journal.Lines()[sent - firstKept];
    if (EventName(line) != name) continue;
    const std::string payload = JsonText(EventPayload(line));
    // Both payloads are compared as text from JsonText. The expected one has been parsed first, so
    // the blanks between its parts in the scenario line make no difference.
    if (!expected || payload == JsonText(*expected)) {
      // Moves past the matched event, so the next test cannot take it again, nor the events
      // skipped on the way to it. A test that is not met leaves the number alone, and a repeated
      // one sees the same kept lines plus newer ones.
      context.eventsMatched = sent + 1;
      return Met();
    }
    // Reached only when the name fits but the payload differs; the last such payload goes into the
    // message as a hint.
    lastPayload = payload;
  }
  std::string why = "no event \"" + name + "\"" +
                    (expected ? " with " + JsonText(*expected) : std::string()) +
                    (context.eventsMatched > 0 ? " after the last one matched" : "");
  if (!lastPayload.empty()) why += "; the latest was " + lastPayload;
  return NotMet(why);
}

}  // namespace

void AddSdkCommands(std::vector<Command>& commands) {
  // The last field is given for `sdk` alone; the other entries keep its default.
  commands.push_back({"sdk", CheckSdk, RunSdk, true});
  commands.push_back({"dump events", CheckDumpEvents, RunDumpEvents});
  commands.push_back({"dump ads", CheckNoArguments, RunDumpAds});
  commands.push_back({"ads", CheckAdsButton, RunAdsButton});
}

void AddSdkConditions(std::vector<Condition>& conditions) {
  conditions.push_back({"event", CheckEventCondition, TestEvent});
}

}  // namespace dh::app::scenario
