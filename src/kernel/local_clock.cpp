/*
 * Supplies local time and converts it to and from text. A reading comes from the installed source
 * when there is one, otherwise from the C library's local time. Text is consumed field by field,
 * and the numbers found are checked as a date and time before a value is built, so a parse gives a
 * real time or nothing. The source is the one state kept, shared by all callers.
 */
#include "kernel/local_clock.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <ctime>

namespace dh {
namespace {

using namespace std::chrono;

// A function-local static is built on first use, so the source is ready even for a caller that
// runs during static initialisation.
LocalClock::Source& CurrentSource() {
  static LocalClock::Source source;
  return source;
}

LocalDateTime SystemNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 11 is December 2024.
  const year_month_day day{year{local.tm_year + 1900},
                           month{static_cast<unsigned>(local.tm_mon + 1)},
                           std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
  return local_days{day} + hours{local.tm_hour} + minutes{local.tm_min} +
         seconds{std::min(local.tm_sec, 59)};  // a leap second reads as :59
}

// Reads fields separated by single characters, e.g. "M/d/y H:m:s".
class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : _text(text) {}
  // Takes the whole run of digits and then checks its length, so "123" fails a two-digit field
  // instead of leaving "3" behind. A failure consumes nothing. The callers ask for at most four
  // digits, which cannot overflow an int.
  bool Number(int& out, size_t minDigits, size_t maxDigits) {
    size_t digits = 0;
    while (digits < _text.size() && std::isdigit(static_cast<unsigned char>(_text[digits])))
      ++digits;
    if (digits < minDigits || digits > maxDigits) return false;
    std::from_chars(_text.data(), _text.data() + digits, out);
    _text.remove_prefix(digits);
    return true;
  }
  bool Separator(std::string_view allowed) {
    if (_text.empty() || allowed.find(_text.front()) == std::string_view::npos) return false;
    _text.remove_prefix(1);
    return true;
  }
  bool AtEnd() const { return _text.empty(); }

 private:
  std::string_view _text;
};

std::optional<LocalDateTime> Compose(int y, int mo, int d, int h, int mi, int s) {
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)},
                            day{static_cast<unsigned>(d)}};
  // Only upper limits are tested because the fields are read from bare digits and cannot be
  // negative. ok() knows month lengths and leap years: 02/29/2023 is refused, 02/29/2024 passes.
  if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
  return local_days{date} + hours{h} + minutes{mi} + seconds{s};
}

std::optional<LocalDateTime> ParseMonthFirst(std::string_view text) {
  FieldReader r(text);
  int mo = 0, d = 0, y = 0, h = 0, mi = 0, s = 0;
  if (r.Number(mo, 1, 2) && r.Separator("/") && r.Number(d, 1, 2) && r.Separator("/") &&
      r.Number(y, 4, 4) && r.Separator(" ") && r.Number(h, 1, 2) && r.Separator(":") &&
      r.Number(mi, 2, 2) && r.Separator(":") && r.Number(s, 2, 2) && r.AtEnd())
    return Compose(y, mo, d, h, mi, s);
  return std::nullopt;
}

std::optional<LocalDateTime> ParseIso(std::string_view text) {
  FieldReader r(text);
  int mo = 0, d = 0, y = 0, h = 0, mi = 0, s = 0;
  if (r.Number(y, 4, 4) && r.Separator("-") && r.Number(mo, 2, 2) && r.Separator("-") &&
      r.Number(d, 2, 2) && r.Separator(" T") && r.Number(h, 2, 2) && r.Separator(":") &&
      r.Number(mi, 2, 2) && r.Separator(":") && r.Number(s, 2, 2) && r.AtEnd())
    return Compose(y, mo, d, h, mi, s);
  return std::nullopt;
}

}  // namespace

LocalDateTime LocalClock::Now() {
  const Source& source = CurrentSource();
  return floor<seconds>(source ? source() : SystemNow());
}

void LocalClock::SetSource(Source source) { CurrentSource() = std::move(source); }

std::string LocalClock::FormatInvariant(LocalDateTime time) {
  // floor rounds towards the past, so the time of day stays non-negative for dates before 1970
  // too.
  const local_days dayStart = floor<days>(time);
  const year_month_day date{dayStart};
  const hh_mm_ss clock{time - dayStart};
  char text[32];
  std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d",
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(date.year()), static_cast<int>(clock.hours().count()),
                static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

std::optional<LocalDateTime> LocalClock::ParseInvariant(std::string_view text) {
  // Each form is tried from the start of the text. They cannot be confused: the month-first form
  // allows two leading digits at most, the ISO form needs exactly four.
  if (auto parsed = ParseMonthFirst(text)) return parsed;
  return ParseIso(text);
}

LocalDateTime LocalClock::EndOfDay(LocalDateTime time) {
  return floor<days>(time) + hours{23} + minutes{59} + seconds{59};
}

}  // namespace dh
