#pragma once
// The device's local wall-clock time in whole seconds, and its invariant
// culture text form ("12/31/2024 23:59:59", month first). Tests and scripted
// runs may replace the clock's source.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace dh {

using LocalDateTime = std::chrono::local_seconds;

class LocalClock {
 public:
  using Source = std::function<LocalDateTime()>;

  // The current local date and time, truncated to whole seconds.
  static LocalDateTime Now();
  // Replaces the clock; an empty source restores the system clock.
  static void SetSource(Source source);

  // "MM/dd/yyyy HH:mm:ss".
  static std::string FormatInvariant(LocalDateTime time);
  // Reads the invariant form (one- or two-digit month, day and hour are
  // accepted) or ISO 8601 "yyyy-MM-dd HH:mm:ss" / "yyyy-MM-ddTHH:mm:ss";
  // std::nullopt for anything else, including impossible dates.
  static std::optional<LocalDateTime> ParseInvariant(std::string_view text);

  // The given day at 23:59:59.
  static LocalDateTime EndOfDay(LocalDateTime time);
};

}  // namespace dh
