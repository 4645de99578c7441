#pragma once
// The channel ads that bracket a side panel: while it shows, the message ad
// takes the home-screen native ad's place; when it closes, the message ad
// goes and the native ad comes back if the menu is idle.

namespace dh::panel_ads {

inline constexpr const char* kMessageAd = "load_msg";

// The panel opened: native ad hidden, message ad shown.
void Opened();
// The panel closed: message ad hidden, native ad shown when the menu is idle
// (and, with `settingsClosedToo`, the settings panel is hidden as well).
void Closed(bool settingsClosedToo = false);

}  // namespace dh::panel_ads
