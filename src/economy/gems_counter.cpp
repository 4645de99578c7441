/*
 * Shows the stored gem count, or 0 when none is stored, and hides its own object outside gem mode;
 * the label changes only when UpdateValue runs.
 */
#include "economy/gems_counter.h"

#include "economy/item.h"
#include "flow/player_keys.h"
#include "flow/text_extension.h"
#include "platform/engine/game_object.h"
#include "platform/engine/key_value_store.h"
#include "platform/engine/text.h"

namespace dh {

void GemsCounter::Start() {
  GetGameObject()->SetActive(IsGemMode());
  UpdateValue();
}

void GemsCounter::UpdateValue() {
  if (Text* label = text.Get())
    label->SetText(TextExtension::TextNumber(KeyValueStore::GetInt(keys::kGems, 0)));
}

}  // namespace dh
