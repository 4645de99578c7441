#pragma once
// The side panels' and red envelopes' content: the two red-envelope
// templates ("HongbaoStarterCanvas", "HongbaoStarterFloatTipCanvas"), the
// connectivity watcher that lives for the whole process, and the settings
// panel's money shortcut of development builds. The panels themselves are
// assets/screens/side_panels.json, included in the game canvas.

namespace dh::content {

// Registers the templates and the code builders the screen files call.
void RegisterPanelsContent();

// Makes the connectivity watcher unless it exists (the start-up scene makes
// it first, the game scene when opened on its own).
void BuildNoInternetWatcher();

}  // namespace dh::content
