#include "monetisation/ga_manager.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/sdk/analytics_sdk.h"

namespace dh {

void GAManager::Awake() { GetGameObject()->DontDestroyOnLoad(); }

void GAManager::OnEnable() {
  if (_listening) return;
  _listening = this;
  if (AnalyticsSdk* sdk = AnalyticsSdk::Get()) sdk->Initialise();
  // The log does not call its subscribers again for a line logged while
  // they run, so a failing send cannot feed itself.
  _subscription = Log::Subscribe([](LogLevel level, const std::string&) {
    if (level != LogLevel::Error && level != LogLevel::Exception) return;
    if (AnalyticsSdk* sdk = AnalyticsSdk::Get()) sdk->DesignEvent(kExceptionEvent);
  });
}

void GAManager::OnDestroy() {
  if (_listening != this) return;
  Log::Unsubscribe(_subscription);
  _listening = nullptr;
}

}  // namespace dh
