// Every remote configuration class, from a document of class -> field -> value.
#include "fuzz_target.h"
#include "kernel/remote_config_reader.h"

void FuzzOne(const std::string& input) {
  const std::optional<dh::Json> document = dh::JsonUtility::Parse(input, "fuzz");
  if (!document || !document->is_object()) return;
  // The callback holds a reference to document, so it may be called only while this function runs;
  // each read below finishes before the return.
  const dh::RemoteValueSource source = [&](const std::string& className,
                                           const std::string& field) -> std::optional<dh::Json> {
    // A class that is absent, a class entry that is no object and an absent field all give
    // nullopt. The order matters: the end iterator must not be dereferenced, and the index below
    // relies on the field being there.
    const auto found = document->find(className);
    if (found == document->end() || !found->is_object() || !found->contains(field))
      return std::nullopt;
    return (*found)[field];
  };
  // The same source serves each class in turn, so one input can hold values for several of them.
  dh::ReadRemoteConfig<dh::ABTestConfig>(source);
  dh::ReadRemoteConfig<dh::ShopConfig>(source);
  dh::ReadRemoteConfig<dh::CameraConfig>(source);
  dh::ReadRemoteConfig<dh::HouseLevelConfig>(source);
  dh::ReadRemoteConfig<dh::OptimizationConfig>(source);
  dh::ReadRemoteConfig<dh::BonusLevelConfig>(source);
  dh::ReadRemoteConfig<dh::TapControlConfig>(source);
  dh::ReadRemoteConfig<dh::WallGemsConfig>(source);
  dh::ReadRemoteConfig<dh::OnboardingConfig>(source);
  dh::ReadRemoteConfig<dh::FSSoonerConfig>(source);
  dh::ReadRemoteConfig<dh::CustomAdsConfig>(source);
}
