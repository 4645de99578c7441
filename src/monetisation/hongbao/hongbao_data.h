#pragma once
// The player's red-envelope record: the balance in yuan and whether the
// new-user envelope was claimed. One shared record, loaded from the store on
// first use and written back whole by Save(), which commits the store at once.
//
// The balance is money the player believes is real, so it is kept in whole
// fen (hundredths of a yuan): 8.88 + 0.01 steps never drift, and it is shown
// with two decimals. The stored form is the text
//   {"hongbaoAmount":8.88,"gotNewUserHongbao":true}
// under "HongbaoStarter.HongbaoData", members in that order. Any JSON number
// loads as the balance (rounded to the fen), missing members keep their
// fresh values and extra members are ignored; a text that is no such record
// is logged, kept beside the record under
// "HongbaoStarter.HongbaoData.unreadable", and a fresh record is used.

#include <cstdint>
#include <string>

namespace dh {

class HongbaoData {
 public:
  static constexpr const char* SAVE_KEY = "HongbaoStarter.HongbaoData";
  static constexpr int64_t NEW_USER_HONGBAO_FEN = 888;  // the new-user envelope: 8.88 yuan
  static constexpr int64_t TIXIAN_CASH_FEN = 3000;      // the cash-out threshold: 30 yuan
  // Far beyond any balance the game grants; a stored balance past it (or
  // below 0) is read as this bound, with an error line.
  static constexpr int64_t kMaxFen = 100'000'000'000;  // one billion yuan

  // The shared record, loaded on first access (and again when another store
  // is installed).
  static HongbaoData& inst();
  // Forgets the shared record, so the next access loads it again (a new
  // profile, a test).
  static void Reset();

  int64_t hongbaoAmountFen() const { return _amountFen; }
  double hongbaoAmount() const { return static_cast<double>(_amountFen) / 100.0; }
  bool gotNewUserHongbao = false;

  // Adds `fen` to the balance (kept within 0..kMaxFen).
  void AddFen(int64_t fen);
  // Writes the record and commits the store before returning.
  void Save() const;

  // The record as stored, and read from stored text. Parse returns false for
  // text that is not such a record, leaving `record` fresh and the reason in
  // `error`.
  std::string ToJson() const;
  static bool Parse(const std::string& text, HongbaoData& record, std::string& error);

  // Amounts as the windows show them: "{0:0.00}" (always two decimals) and
  // "{0:0.##}" (at most two, trailing zeros dropped).
  static std::string TwoDecimals(int64_t fen);
  static std::string UpToTwoDecimals(int64_t fen);

 private:
  static HongbaoData Load();
  int64_t _amountFen = 0;
};

}  // namespace dh
