#pragma once
// Progress towards the skin missions. Whoever earns it reports it here (the
// level completion, the sell point's money, the length upgrades, the day
// count); the skin-mission controller listens.

#include <cstdint>

#include "platform/engine/event.h"

namespace dh {

enum class SkinMissionType : int32_t {
  CompleteLevel = 0,
  UpgradeLength = 1,
  Days = 2,
  Money = 3,
  AD = 4,  // never counted: such a skin is unlocked by a video
};

class MissionProgress {
 public:
  static inline Signal<MissionProgress, SkinMissionType, int32_t> OnProgress;
  static void Report(SkinMissionType type, int32_t amount) { OnProgress.Raise(type, amount); }
};

}  // namespace dh
