/*
 * Reads and changes the stored balances, item counts and equipped ids through the player keys.
 * Each balance operation writes its key first and then ends in BalanceChanged, which commits if
 * asked and announces the change, so a handler that reads the balance gets the new one.
 */
#include "kernel/wallet.h"

#include "kernel/message_center.h"
#include "kernel/player_keys.h"
#include "platform/engine/key_value_store.h"

namespace dh {

float Wallet::Money() { return keys::kMoney.Get(); }
int32_t Wallet::Gems() { return keys::kGems.Get(); }

void Wallet::AddMoney(float amount, Flush flush) {
  keys::kMoney.Add(amount);
  BalanceChanged(flush);
}

void Wallet::SpendMoney(float amount, Flush flush) {
  keys::kMoney.Add(-amount);
  BalanceChanged(flush);
}

void Wallet::AddGems(int32_t amount, Flush flush) {
  keys::kGems.Add(amount);
  BalanceChanged(flush);
}

void Wallet::SpendGems(int32_t amount, Flush flush) {
  keys::kGems.Add(-static_cast<int64_t>(amount));  // negated in 64 bits: no wrap
  BalanceChanged(flush);
}

int32_t Wallet::ItemCount(const Item& item) { return keys::Unlocked(item.ID).Get(); }

void Wallet::AddItem(const Item& item) {
  keys::Unlocked(item.ID).Add(1);
  // Raised after the count is stored, so handlers already see the added item.
  OnItemPurchased.Raise();
}

std::string Wallet::Equipped(ItemType type) { return keys::Equiped(ItemTypeName(type)).Get(); }

void Wallet::Equip(const Item& item) { keys::Equiped(ItemTypeName(item.ItemType)).Set(item.ID); }

void Wallet::BalanceChanged(Flush flush) {
  if (flush == Flush::Now) KeyValueStore::Flush();
  // Without a message centre the balance change still stands; only the announcement is skipped.
  if (MessageCenter* center = MessageCenter::Instance()) center->OnCurrencyChanged.Raise();
}

}  // namespace dh
