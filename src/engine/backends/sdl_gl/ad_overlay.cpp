#include "ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "letterbox.h"
#include "platform/engine/screen.h"
#include "platform/engine/ui.h"
#include "platform/sdk/ad_areas.h"

namespace dh::sdl_gl {
namespace {

// The overlay covers the game's whole screen, in interface units (the window's
// frame, letterbox.h); what it lays out for 720 x 1280 stands in its middle.
float Width() { return static_cast<float>(Screen::Width()); }
float Height() { return static_cast<float>(Screen::Height()); }
// Moves a point by half of the screen's surplus over the reference size: on a screen 900 wide, 180
// more than 720, x = 110 becomes 200.
glm::vec2 Middle(glm::vec2 reference) {
  return reference +
         0.5f * (glm::vec2(Width(), Height()) - glm::vec2(kReferenceWidth, kReferenceHeight));
}
float MiddleY(float reference) { return Middle({0.0f, reference}).y; }

const glm::vec4 kBackdrop{0.08f, 0.09f, 0.12f, 1.0f};
const glm::vec4 kBadge{1.0f, 0.8f, 0.1f, 1.0f};
const glm::vec4 kButton{0.25f, 0.45f, 0.85f, 1.0f};
const glm::vec4 kWhite{1.0f};
const glm::vec4 kInk{0.1f, 0.1f, 0.1f, 1.0f};

const char* KindTitle(ScreenItemKind kind) {
  switch (kind) {
    case ScreenItemKind::RewardedVideo: return "Rewarded video";
    case ScreenItemKind::Interstitial: return "Interstitial ad";
    case ScreenItemKind::Page: return "Page";
    case ScreenItemKind::ExitDialog: return "Quit the game?";
  }
  return "";
}

std::string OutcomeLine(const ScreenItem& item) {
  switch (item.planned) {
    case AdOutcome::Completes:
      return item.kind == ScreenItemKind::RewardedVideo ? "Plays to the end: rewarded"
                                                        : "Plays to the end";
    case AdOutcome::Fails: return "Will fail to play";
    case AdOutcome::ClosedEarly: return "Will be closed before its end";
  }
  return "";
}

std::string CountdownLine(const ScreenItem& item) {
  // A negative remaining time means that there is no countdown.
  if (item.remaining < 0.0f) return "Until closed";
  // Rounded up, so 2.1 s left shows as 3 and 0 appears only when the time is used up.
  const int seconds = static_cast<int>(std::ceil(item.remaining));
  return "Ends in " + std::to_string(seconds) + " s";
}

bool IsAd(ScreenItemKind kind) {
  return kind == ScreenItemKind::RewardedVideo || kind == ScreenItemKind::Interstitial;
}

// An outlined box: the frame marks a placeholder plainly.
void Box(QuadBatch& batch, const Rect& r, const glm::vec4& fill, const glm::vec4& frame,
         float line) {
  // The frame is a full rectangle with the fill laid over it, inset by the line's width on each
  // side.
  batch.Rect(r.Min, r.Max, frame);
  batch.Rect(r.Min + line, r.Max - line, fill);
}

}  // namespace

// A button's place in this list is what Press remembers, so the order for a kind of item must not
// change between press and release. Areas follow the current screen size: the dialog's pair keeps
// to the middle, while Close stays 20 units from the top right corner.
std::vector<AdOverlay::Button> AdOverlay::ButtonsFor(const ScreenItem& item) {
  if (item.kind == ScreenItemKind::ExitDialog)
    return {{{Middle({110, 500}), Middle({340, 600})}, "Quit", Action::Confirm},
            {{Middle({380, 500}), Middle({610, 600})}, "Cancel", Action::Close}};
  return {
      {{{Width() - 190, Height() - 110}, {Width() - 20, Height() - 20}}, "Close", Action::Close}};
}

Rect AdOverlay::AreaOf(const PlacedAd& ad) {
  // An ad of another kind whose rectangle is empty has no place of its own and gets the banner
  // strip too.
  const bool banner = ad.kind == PlacedAdKind::Banner || ad.rect.width <= 0 || ad.rect.height <= 0;
  if (banner) {
    // Along the bottom edge, in its middle.
    const ScreenRect& strip = ad_areas::kBannerStrip;
    // On a screen 180 units wider than kScreenWidth, the strip moves 90 to the right.
    const float left = 0.5f * (Width() - ad_areas::kScreenWidth) + strip.x;
    const float bottom = ad_areas::BottomOf(strip);
    return {{left, bottom}, {left + strip.width, bottom + strip.height}};
  }
  // The bridge gives the rectangle in reference units from the top left
  // (dnqx_manager.cpp): back to the screen's units from the bottom left.
  const ScreenRect& rect = ad.rect;
  // The full height in reference units, needed to turn y over: with a height of 1280, a rectangle
  // at y = 100 and 200 high spans 980 to 1180 from the bottom.
  const float top = Ui::ScreenToReference(Screen::Size()).y;
  return {Ui::ReferenceToScreen({rect.x, top - rect.y - rect.height}),
          Ui::ReferenceToScreen({rect.x + rect.width, top - rect.y})};
}

bool AdOverlay::Covered() const {
  const SdkScreen* screen = SdkScreen::Get();
  return screen && screen->IsCovered();
}

// Placed ads are drawn first so that the current item lies over them.
void AdOverlay::Draw(QuadBatch& batch, TextRenderer& text, float pixelScale) {
  const SdkScreen* screen = SdkScreen::Get();
  if (!screen) return;
  for (const PlacedAd& ad : screen->Placed()) DrawPlaced(batch, text, pixelScale, ad);
  if (const std::optional<ScreenItem> item = screen->Current())
    DrawItem(batch, text, pixelScale, *item);
}

void AdOverlay::DrawPlaced(QuadBatch& batch, TextRenderer& text, float pixelScale,
                           const PlacedAd& ad) {
  const Rect area = AreaOf(ad);
  Box(batch, area, {0.86f, 0.86f, 0.8f, 0.95f}, kBadge, 4.0f);
  const std::string kind = ad.kind == PlacedAdKind::Banner ? "banner" : "native ad";
  // The text takes 30% of the area's height within limits: 80 high gives 24, while 40 would give
  // 12 and is raised to 14.
  const float size = std::clamp(area.Height() * 0.3f, 14.0f, 30.0f);
  Label(batch, text, pixelScale, "AD - " + kind + " - " + ad.name, area.Center(), size, kInk,
        area.Width() - 12.0f);
}

void AdOverlay::DrawItem(QuadBatch& batch, TextRenderer& text, float pixelScale,
                         const ScreenItem& item) {
  if (item.kind == ScreenItemKind::ExitDialog) {
    // Partly transparent, so the game stays visible behind the dialog; pages and ads get an opaque
    // background.
    batch.Rect({0, 0}, {Width(), Height()}, {0, 0, 0, 0.6f});
    Box(batch, {Middle({80, 460}), Middle({640, 820})}, kWhite, kInk, 3.0f);
    Label(batch, text, pixelScale, KindTitle(item.kind), {Width() / 2, MiddleY(720)}, 44, kInk);
  } else if (item.kind == ScreenItemKind::Page) {
    batch.Rect({0, 0}, {Width(), Height()}, {0.96f, 0.96f, 0.96f, 1.0f});
    batch.Rect({0, Height() - 130}, {Width(), Height()}, {0.2f, 0.22f, 0.28f, 1.0f});
    // Centred at 270 and 500 wide, the title ends at 520, just short of the Close button, which
    // starts at 530 on a screen 720 wide.
    Label(batch, text, pixelScale, item.title.empty() ? item.name : item.title,
          {270, Height() - 65}, 32, kWhite, 500);
    Label(batch, text, pixelScale, item.address, {Width() / 2, Height() - 170}, 24, kInk);
    Label(batch, text, pixelScale, "Page: " + item.name, {Width() / 2, Height() / 2}, 36, kInk);
  } else {
    batch.Rect({0, 0}, {Width(), Height()}, kBackdrop);
    batch.Rect({20, Height() - 100}, {130, Height() - 30}, kBadge);
    Label(batch, text, pixelScale, "AD", {75, Height() - 65}, 36, kInk, 100);
    const float middle = Width() / 2;
    Label(batch, text, pixelScale, KindTitle(item.kind), {middle, MiddleY(820)}, 56, kWhite);
    Label(batch, text, pixelScale, item.name, {middle, MiddleY(720)}, 40,
          {1.0f, 0.9f, 0.55f, 1.0f});
    Label(batch, text, pixelScale, CountdownLine(item), {middle, MiddleY(580)}, 44, kWhite);
    Label(batch, text, pixelScale, OutcomeLine(item), {middle, MiddleY(500)}, 28,
          {0.7f, 0.75f, 0.8f, 1.0f});
    // Without a duration or a countdown there is no bar, and the check also keeps the division
    // from a zero duration. With 12 of 30 s left, 0.6 is shown: 360 of the 600 units on a screen
    // 720 wide.
    if (item.duration > 0.0f && item.remaining >= 0.0f) {
      const float shown = 1.0f - std::clamp(item.remaining / item.duration, 0.0f, 1.0f);
      batch.Rect({60, MiddleY(420)}, {Width() - 60, MiddleY(436)}, {0.3f, 0.3f, 0.35f, 1.0f});
      batch.Rect({60, MiddleY(420)}, {60 + (Width() - 120) * shown, MiddleY(436)}, kBadge);
    }
  }
  const std::vector<Button> buttons = ButtonsFor(item);
  for (size_t i = 0; i < buttons.size(); ++i) {
    // The item's id is compared too, so a press on an item that has since been replaced does not
    // darken a button of the new one.
    const bool held = _pressed == static_cast<int>(i) && _pressedItem == item.id;
    glm::vec4 colour = IsAd(item.kind) || item.kind == ScreenItemKind::Page
                           ? glm::vec4(0.35f, 0.35f, 0.4f, 0.9f)
                           : kButton;
    // Darkens the colour but keeps its opacity.
    if (held) colour = glm::vec4(glm::vec3(colour) * 0.7f, colour.a);
    batch.Rect(buttons[i].area.Min, buttons[i].area.Max, colour);
    Label(batch, text, pixelScale, buttons[i].label, buttons[i].area.Center(), 34, kWhite,
          buttons[i].area.Width());
  }
}

// Centres one line on a point. The text's rectangle is placed by its lower left corner, so half
// its size is taken off: size 40 and width 500 make 500 x 64, and a centre of (360, 640) puts the
// corner at (110, 608).
void AdOverlay::Label(QuadBatch& batch, TextRenderer& text, float pixelScale,
                      const std::string& line, glm::vec2 centre, float size,
                      const glm::vec4& colour, float width) {
  if (line.empty()) return;
  TextDraw draw;
  draw.text = line;
  draw.style.size = size;
  draw.style.colour = colour;
  draw.style.align = TextAlign::Center;
  draw.style.verticalAlign = TextVerticalAlign::Middle;
  // Names, titles and addresses are shown as they are, without reading markup in them.
  draw.style.richText = false;
  draw.style.bestFit = true;
  draw.style.minSize = 12.0f;
  draw.pixelScale = pixelScale;
  const glm::vec2 rect{width, size * 1.6f};
  draw.rectSize = rect;
  draw.transform = glm::translate(glm::mat4(1.0f), glm::vec3(centre - rect * 0.5f, 0.0f));
  text.Draw(batch, draw);
}

// Returns true whenever an item is showing, even if the press missed its buttons; false means that
// the overlay had no use for it.
bool AdOverlay::Press(glm::vec2 reference) {
  const SdkScreen* screen = SdkScreen::Get();
  const std::optional<ScreenItem> item = screen ? screen->Current() : std::nullopt;
  if (!item) return false;
  // Forgets an earlier press, so one that misses the buttons leaves nothing for Release to act on.
  _pressed.reset();
  const std::vector<Button> buttons = ButtonsFor(*item);
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].area.Contains(reference)) {
      _pressed = static_cast<int>(i);
      _pressedItem = item->id;
    }
  return true;
}

// A button acts only when press and release both fall on it while the same item is showing. As
// with Press, the result is true for any release while an item is up.
bool AdOverlay::Release(glm::vec2 reference) {
  SdkScreen* screen = SdkScreen::Get();
  const std::optional<ScreenItem> item = screen ? screen->Current() : std::nullopt;
  // Taken and cleared before the first return, so a press cannot outlive its release.
  const std::optional<int> pressed = std::exchange(_pressed, std::nullopt);
  if (!item) return false;
  // The item may have changed since the press, and the stored index would then point into another
  // item's buttons.
  if (!pressed || _pressedItem != item->id) return true;
  const std::vector<Button> buttons = ButtonsFor(*item);
  const Button& button = buttons[static_cast<size_t>(*pressed)];
  if (!button.area.Contains(reference)) return true;
  if (button.action == Action::Confirm)
    screen->Confirm();
  else
    screen->Close();
  return true;
}

// Closes a page or the quit dialog, where closing is the same as Cancel. For an ad the key is
// taken but does nothing.
bool AdOverlay::Back() {
  SdkScreen* screen = SdkScreen::Get();
  const std::optional<ScreenItem> item = screen ? screen->Current() : std::nullopt;
  if (!item) return false;
  if (!IsAd(item->kind)) screen->Close();
  return true;
}

}  // namespace dh::sdl_gl
