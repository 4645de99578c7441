#pragma once
// Touch, pointer and key input, and what the game may ask about the device.
//
// Coordinates: every pointer position is in screen pixels with the origin at
// the bottom-left corner of the screen and y up (the engine's axes). Backends
// whose windows count y downwards flip it before feeding.
//
// Frame semantics: events fed between frames (by a backend, a script or a
// test) are queued and take effect, in feeding order, at the start of the next
// frame, before anything else runs. "This frame" queries (GetKeyDown,
// GetMouseButtonDown, touch phases) then stay true until the next frame
// starts. A press and a release fed before the same frame both count: the
// button reads down and up that frame and the interface sees a full click.
//
// One engine at a time owns this state, so every engine (every test) starts
// from the defaults: nothing held, the language from the environment, network
// reachable, a 720 × 1280 screen, the desktop platform.

#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/engine/event.h"

namespace dh {

class InputSystem;

// Keys the game and its debugging tools read. Back is the Android back key
// and Escape on a desktop.
enum class Key : uint8_t {
  Back,
  Return,
  Space,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Count
};

// "back" (or "escape"), "return", "space", a letter or a digit, in any case.
std::optional<Key> KeyFromName(std::string_view name);
const char* KeyName(Key key);

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int FingerId = 0;
  glm::vec2 Position{0.0f};       // screen pixels, bottom-left origin
  glm::vec2 DeltaPosition{0.0f};  // moved this frame
  TouchPhase Phase = TouchPhase::Stationary;
};

class Input {
 public:
  // Where the primary pointer (finger 0, the mouse) was last seen.
  static glm::vec2 MousePosition();
  // Button 0 is the primary pointer; other buttons never read as pressed.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);  // pressed this frame
  static bool GetMouseButtonUp(int button);    // released this frame

  // Fingers that are down, or were lifted this frame, ordered by finger id.
  static int TouchCount();
  static Touch GetTouch(int index);  // a default Touch when out of range

  static bool GetKey(Key key);      // held
  static bool GetKeyDown(Key key);  // went down this frame
  static bool GetKeyUp(Key key);    // went up this frame
};

// One input event as it entered the engine: what a session recording keeps
// and a replay feeds again (app/session_*.h).
struct FedInput {
  enum class Kind : uint8_t {
    PointerDown,
    PointerMove,
    PointerUp,
    PointerCancel,
    KeyDown,
    KeyUp,
    Tap
  };
  Kind kind = Kind::PointerMove;
  int pointerId = 0;
  glm::vec2 position{0.0f};  // pointer kinds: screen pixels
  Key key = Key::Back;       // key kinds
};

// The way in for backends, scripts and tests. Positions are screen pixels,
// bottom-left origin (see Ui::ReferenceToScreen for reference pixels).
class InputFeed {
 public:
  static void PointerDown(glm::vec2 screen, int pointerId = 0);
  static void PointerMove(glm::vec2 screen, int pointerId = 0);
  static void PointerUp(glm::vec2 screen, int pointerId = 0);
  // The system took the pointer away (a call, a lost window): no click follows.
  static void PointerCancel(int pointerId = 0);
  static void KeyDown(Key key);
  static void KeyUp(Key key);
  // Down and up together: reads as pressed and released in the next frame.
  static void KeyPress(Key key);
  // A finger pressed and released at once: the interface routes the press
  // and release now, the raw input reads them in the next frame (the press
  // of Ui::TapObject). A negative id takes a finger no held finger uses.
  static void Tap(glm::vec2 screen, int pointerId = -1);

  // Feeds a recorded event again, exactly as it first came in.
  static void Feed(const FedInput& input);
  // Raised for every event fed, in feeding order (session recordings).
  static Signal<InputSystem, const FedInput&>& Fed();
};

// Languages a device may report (the names the operating systems use).
enum class SystemLanguage : uint8_t {
  Afrikaans,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hindi,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  Unknown
};

enum class NetworkReachability : uint8_t {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

enum class RuntimePlatform : uint8_t { Desktop, Android };

class Device {
 public:
  // The device's language; by default read from LC_ALL, LC_MESSAGES or LANG.
  static SystemLanguage Language();
  static void SetLanguage(SystemLanguage language);
  // A POSIX or BCP 47 locale ("ru_RU.UTF-8", "zh-Hant-TW", "he") to a language;
  // Unknown when it names none ("C", "POSIX", empty).
  static SystemLanguage LanguageFromLocale(std::string_view locale);
  // "Russian", "ChineseSimplified"...; and back (case-insensitive).
  static const char* LanguageName(SystemLanguage language);
  static std::optional<SystemLanguage> LanguageFromName(std::string_view name);

  static NetworkReachability Reachability();  // reachable via LAN unless set
  static void SetReachability(NetworkReachability reachability);

  // Screen size in pixels, the same as Screen's (platform/engine/screen.h):
  // 720 × 1280 unless a backend or a test sets it; back to that when the
  // engine ends.
  static glm::ivec2 ScreenSize();
  static void SetScreenSize(glm::ivec2 pixels);  // each side at least 1

  static RuntimePlatform Platform();
  static void SetPlatform(RuntimePlatform platform);
};

}  // namespace dh
