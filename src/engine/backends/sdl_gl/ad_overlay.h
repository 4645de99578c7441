#pragma once
// The SDK stand-ins' screen drawn over the game, the way a phone shows an
// ad network's activity: the full-screen item (a rewarded video with its
// placement, countdown and close button; an interstitial; an SDK page; the
// exit dialog) covers everything, and banners and native ads are marked
// placeholders in their rectangles. While an item covers the screen the
// overlay takes every touch: its buttons act on the SDK screen model, and the
// game underneath sees nothing.
//
// Positions are interface units of the game's screen, origin bottom left
// (the interface pass).

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/ui/rect_transform.h"
#include "platform/sdk/sdk_screen.h"
#include "quad_batch.h"
#include "text_renderer.h"

namespace dh::sdl_gl {

class AdOverlay {
 public:
  enum class Action { Close, Confirm };
  struct Button {
    Rect area;
    std::string label;
    Action action = Action::Close;
  };

  // The buttons of a full-screen item, where they are drawn and hit.
  static std::vector<Button> ButtonsFor(const ScreenItem& item);
  // Where a placed ad draws: a native ad's rectangle (given from the top
  // left), a banner along the bottom edge.
  static Rect AreaOf(const PlacedAd& ad);

  void Draw(QuadBatch& batch, TextRenderer& text, float pixelScale);

  // Whether a full-screen item covers the screen now.
  bool Covered() const;
  // Pointer presses and releases while covered: a release on the button the
  // press began on runs its action. True when the overlay took the event.
  bool Press(glm::vec2 reference);
  bool Release(glm::vec2 reference);
  // The back key: pages and the exit dialog close; ads play on. True when
  // the overlay took the key (the screen is covered).
  bool Back();

 private:
  void DrawItem(QuadBatch& batch, TextRenderer& text, float pixelScale, const ScreenItem& item);
  void DrawPlaced(QuadBatch& batch, TextRenderer& text, float pixelScale, const PlacedAd& ad);
  void Label(QuadBatch& batch, TextRenderer& text, float pixelScale, const std::string& line,
             glm::vec2 centre, float size, const glm::vec4& colour, float width = 680.0f);

  std::optional<int> _pressed;  // index of the button a press began on
  AdId _pressedItem = 0;
};

}  // namespace dh::sdl_gl
