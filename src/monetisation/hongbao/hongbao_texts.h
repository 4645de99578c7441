#pragma once
// Amounts in yuan as the red-envelope windows show them, in the player's
// language: "8.88元" with two decimals, "30元" with trailing zeros dropped.

#include <cstdint>
#include <string>

namespace dh::hongbao_texts {

// "{0:0.00}元": always two decimals.
std::string Amount(int64_t fen);
// "{0:0.##}元": at most two decimals.
std::string ShortAmount(int64_t fen);
// The number alone, with at most two decimals, for the threshold texts.
std::string ShortNumber(int64_t fen);

}  // namespace dh::hongbao_texts
