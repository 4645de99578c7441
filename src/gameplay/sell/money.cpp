#include "gameplay/sell/money.h"

#include "kernel/message_center.h"
#include "kernel/text_extension.h"
#include "kernel/wallet.h"
#include "platform/engine/text.h"

namespace dh {

void Money::Start() {
  if (MessageCenter* center = MessageCenter::Instance())
    _currencyChanged = center->OnCurrencyChanged.Connect([this] { UpdateValue(); });
  UpdateValue();
}

void Money::UpdateValue() {
  // The wallet keeps the balance within what an int holds.
  const int whole = static_cast<int>(Wallet::Money());
  if (whole == _lastMoney) return;
  if (Text* label = text.Get()) label->SetText(TextExtension::TextNumber(whole));
  _lastMoney = whole;
}

}  // namespace dh
