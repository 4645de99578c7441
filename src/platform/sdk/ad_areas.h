#pragma once
// Where this edition's ads sit on the screen: the one table the interface's
// layout keeps its own buttons clear of. Rectangles are in interface units of
// the 720 × 1280 reference screen, from its top left, as ScreenRect has them.
//
//   kBannerStrip   the strip along the bottom edge where the SDKs draw their
//                  banners (channel "banner", the publishing banner)
//   kMessageAd     the channel's message ad "load_msg" (the bridge's
//                  m_bottomHT), shown over overlay panels and end-of-run screens
//   kHomeNativeAd  the channel's home-screen native ad "mini_video" (the
//                  bridge's m_mainHT), shown while the main menu is idle
//
// The banner and the message ad hang from the bottom edge, the native ad from
// the top edge, right under the menu's upgrade cards that hang from it too: on
// a screen taller than the reference each keeps its distance from its edge.
//
// Full-screen ads (interstitials, rewarded videos) cover everything and need
// no room of their own.

#include "platform/sdk/sdk_screen.h"

namespace dh::ad_areas {

inline constexpr float kScreenWidth = 720.0f;
inline constexpr float kScreenHeight = 1280.0f;

inline constexpr ScreenRect kBannerStrip{0.0f, kScreenHeight - 112.0f, kScreenWidth, 112.0f};
inline constexpr ScreenRect kMessageAd{0.0f, kScreenHeight - 200.0f, kScreenWidth, 200.0f};
inline constexpr ScreenRect kHomeNativeAd{130.0f, 290.0f, 560.0f, 160.0f};

// The rectangle's lower edge on the reference screen, counted from its
// bottom (the interface's own axis).
constexpr float BottomOf(const ScreenRect& rect) { return kScreenHeight - rect.y - rect.height; }

}  // namespace dh::ad_areas
