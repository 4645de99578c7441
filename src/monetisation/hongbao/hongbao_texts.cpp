/*
 * Turns fen into localized amounts. HongbaoData supplies the digits with a point, WithSeparator
 * puts in the language's decimal mark, and the two amount functions insert the result into the
 * translated pattern.
 */
#include "monetisation/hongbao/hongbao_texts.h"

#include <algorithm>

#include "kernel/localization/localization.h"
#include "monetisation/hongbao/hongbao_data.h"

namespace dh::hongbao_texts {
namespace {

constexpr const char* kAmountKey = "Cashout_Amount";  // "{0}元"

// The input holds at most one point and no grouping marks, so replacing every '.' changes only the
// decimal mark.
std::string WithSeparator(std::string number) {
  std::replace(number.begin(), number.end(), '.', Localization::DecimalSeparator());
  return number;
}

}  // namespace

std::string Amount(int64_t fen) {
  return Localization::Format(Localization::GetTranslation(kAmountKey),
                              {WithSeparator(HongbaoData::TwoDecimals(fen))});
}

std::string ShortAmount(int64_t fen) {
  return Localization::Format(Localization::GetTranslation(kAmountKey), {ShortNumber(fen)});
}

std::string ShortNumber(int64_t fen) { return WithSeparator(HongbaoData::UpToTwoDecimals(fen)); }

}  // namespace dh::hongbao_texts
