/*
 * Writes the wallet's gem count into a text label at start and again on each currency change.
 */
#include "gameplay/sell/gems_counter.h"

#include "kernel/item.h"
#include "kernel/message_center.h"
#include "kernel/text_extension.h"
#include "kernel/wallet.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text.h"

namespace dh {

void GemsCounter::Start() {
  GetGameObject()->SetActive(IsGemMode());
  if (MessageCenter* center = MessageCenter::Instance())
    _currencyChanged = center->OnCurrencyChanged.Connect([this] { UpdateValue(); });
  // The event only tells of later changes, so the starting count is drawn here.
  UpdateValue();
}

void GemsCounter::UpdateValue() {
  if (Text* label = text.Get()) label->SetText(TextExtension::TextNumber(Wallet::Gems()));
}

}  // namespace dh
