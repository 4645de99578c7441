#include "monetisation/game_config_requests.h"

#include <utility>

#include "platform/sdk/channel_sdk.h"

namespace dh {

void GameConfigRequests::Request(int version, Answer answer, Ref<Component> owner) {
  ChannelSdk* sdk = ChannelSdk::Get();
  if (!sdk) return;
  _waiting.push_back({std::move(answer), owner, !owner.IsNull()});
  sdk->SetGameConfigCallback([](bool success) { Deliver(success); });
  sdk->RequestGameConfig(version);
}

void GameConfigRequests::Deliver(bool success) {
  // Taken first: an answer handler may ask again, for the next answer.
  std::vector<Waiter> answered = std::exchange(_waiting, {});
  for (Waiter& waiter : answered)
    if (waiter.answer && (!waiter.hasOwner || waiter.owner.Get())) waiter.answer(success);
}

}  // namespace dh
