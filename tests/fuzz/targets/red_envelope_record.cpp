// The stored red-envelope record: any text the player's store hands back.
#include "fuzz_target.h"
#include "monetisation/hongbao/hongbao_data.h"

void FuzzOne(const std::string& input) {
  dh::HongbaoData record;
  std::string error;
  const bool read = dh::HongbaoData::Parse(input, record, error);
  // What was read is written back in the fixed form, which reads back the same.
  dh::HongbaoData again;
  if (read && (!dh::HongbaoData::Parse(record.ToJson(), again, error) ||
               again.hongbaoAmountFen() != record.hongbaoAmountFen() ||
               again.gotNewUserHongbao != record.gotNewUserHongbao))
    __builtin_trap();
  dh::HongbaoData::TwoDecimals(record.hongbaoAmountFen());
}
