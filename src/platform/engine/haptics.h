#pragma once
// Haptic feedback: the five impacts a phone's vibration motor offers. The
// running engine owns the backend (silent by default: desktops do not
// vibrate); tests install a recording backend and read its calls.

#include <memory>
#include <vector>

namespace dh {

enum class HapticImpact { Selection, Success, Light, Rigid, Heavy };

const char* HapticImpactName(HapticImpact impact);

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  virtual void Play(HapticImpact impact) = 0;
};

// Plays nothing.
class NullHaptics final : public HapticsBackend {
 public:
  void Play(HapticImpact) override {}
};

// Remembers every impact played, in order.
class RecordingHaptics final : public HapticsBackend {
 public:
  void Play(HapticImpact impact) override { _calls.push_back(impact); }
  const std::vector<HapticImpact>& Calls() const { return _calls; }
  void Clear() { _calls.clear(); }

 private:
  std::vector<HapticImpact> _calls;
};

class Haptics {
 public:
  // Plays an impact unless haptics are disabled (nothing without an engine).
  static void Play(HapticImpact impact);
  static void Selection() { Play(HapticImpact::Selection); }
  static void Success() { Play(HapticImpact::Success); }
  static void LightImpact() { Play(HapticImpact::Light); }
  static void RigidImpact() { Play(HapticImpact::Rigid); }
  static void HeavyImpact() { Play(HapticImpact::Heavy); }

  // The global switch; on when an engine starts.
  static void SetEnabled(bool enabled);
  static bool Enabled();

  // Replaces the running engine's backend (nullptr: the silent one).
  static void SetBackend(std::shared_ptr<HapticsBackend> backend);
  // Installs a fresh recording backend and returns it (tests).
  static std::shared_ptr<RecordingHaptics> Record();
};

}  // namespace dh
