#pragma once
// The developer overlay of the windowed game (F1), drawn with Dear ImGui over
// the game: the store's keys with their types and values, editable; the SDK
// stand-ins' ad entries with their planned outcomes, changeable; the time
// scale; the frame times of the last two seconds; what the physics world
// simulates; the scene tree with each object's active flag.
//
// It reads the engine through its public interfaces and changes the game
// only through DeveloperTools::run, a scenario line ("set store Money float
// 500", "sdk rewarded.dj_mfzs fails", "set timescale 0.5") that the app runs
// at once, between frames, so a session recording keeps every change. While
// it is open it takes the presses that land on its windows and the keys
// while one of its fields is being edited; the game gets everything else.
// Nothing outside this backend sees ImGui.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/ui/rect_transform.h"
#include "platform/sdk/sdk_screen.h"

union SDL_Event;

namespace dh::sdl_gl {

class FrameStats;
class SdlWindow;

// One ad entry of the SDK stand-ins' settings ("rewarded.dj_mfzs",
// "interstitial.default").
struct AdEntry {
  std::string key;
  AdOutcome outcome = AdOutcome::Completes;
  bool ready = true;
};

// What the overlay needs from the app.
struct DeveloperTools {
  // Runs one scenario line now; "" when it passed, else why not.
  std::function<std::string(const std::string& line)> run;
  // The stand-ins' ad entries, in the order to show them.
  std::function<std::vector<AdEntry>()> adEntries;
};

class DevOverlay {
 public:
  DevOverlay(SdlWindow& window, DeveloperTools tools);
  ~DevOverlay();
  DevOverlay(const DevOverlay&) = delete;
  DevOverlay& operator=(const DevOverlay&) = delete;

  bool IsOpen() const { return _open; }
  void SetOpen(bool open) { _open = open; }
  // Takes an SDL event: F1 opens and closes; while open, true for the events
  // the overlay keeps from the game.
  bool Handle(const SDL_Event& event);
  // Draws over the frame drawn last; call it before the buffers are swapped.
  void Draw(const FrameStats& frames);

  // Where the value field of a stored key was drawn last, in window pixels
  // from the top left, while the store's tab shows.
  std::optional<Rect> ValueField(const std::string& key) const;
  // The last refusal of a change, for the overlay's status line.
  const std::string& Status() const { return _status; }

  struct Gui;

 private:
  void Run(const std::string& line);
  void StoreTab();
  void SdkTab();
  void TimeAndPhysics(const FrameStats& frames);
  void SceneTab();

  DeveloperTools _tools;
  std::unique_ptr<Gui> _gui;
  bool _open = false;
  std::string _status;
  Rect _panel;  // where the panel was drawn last, in window pixels
  std::map<std::string, Rect> _valueFields;
  std::map<std::string, std::string> _editing;  // a field's text while it is edited
  std::string _newKey, _newValue;
  int _newType = 0;
};

}  // namespace dh::sdl_gl
