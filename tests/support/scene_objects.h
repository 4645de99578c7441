#pragma once
// The scene objects tests build again and again, each on its own object as
// the scene has them: the message centre the counters listen to, the two
// counters, and permanent upgrade items.

#include <string>
#include <utility>

#include "gameplay/sell/gems_counter.h"
#include "gameplay/sell/money.h"
#include "kernel/item.h"
#include "kernel/message_center.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text.h"

namespace dh::test {

// A permanent upgrade that can be bought `max` times.
inline Item UpgradeItem(std::string id, int max) {
  Item item;
  item.ID = std::move(id);
  item.ItemType = ItemType::Upgrade;
  item.Max = max;
  return item;
}

// The scene's message centre (the counters connect to it when they start).
inline MessageCenter* AddMessageCenter() {
  if (MessageCenter* center = MessageCenter::Instance()) return center;
  return GameObject::Create("MessageCenter")->AddComponent<MessageCenter>();
}

inline Money* AddMoneyCounter() {
  AddMessageCenter();
  GameObject* go = GameObject::Create("Money");
  auto* money = go->AddComponent<Money>();
  money->text = GameObject::Create("Text", go)->AddComponent<Text>();
  return money;
}

inline GemsCounter* AddGemsCounter() {
  AddMessageCenter();
  GameObject* go = GameObject::Create("Gems");
  auto* gems = go->AddComponent<GemsCounter>();
  gems->text = GameObject::Create("Text", go)->AddComponent<Text>();
  return gems;
}

}  // namespace dh::test
