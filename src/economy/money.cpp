/*
 * Writes the stored balance to the label, cut to whole units, and skips the write while that whole
 * number stays the same.
 */
#include "economy/money.h"

#include "flow/player_keys.h"
#include "flow/text_extension.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/text.h"

namespace dh {

void Money::UpdateValue() {
  const int whole = static_cast<int>(KeyValueStore::GetFloat(keys::kMoney, 0.0f));
  if (whole == _lastMoney) return;
  if (Text* label = text.Get()) label->SetText(TextExtension::TextNumber(whole));
  _lastMoney = whole;
}

}  // namespace dh
