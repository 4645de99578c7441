#pragma once
// The engine log: one line per message, at a level. Lines go to stderr, to the
// log file in the profile directory (once one is opened), and to subscribers
// (the analytics bridge counts error lines).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace dh {

enum class LogLevel { Info, Warning, Error, Exception };

const char* LogLevelName(LogLevel level);

class Log {
 public:
  using Subscriber = std::function<void(LogLevel, const std::string&)>;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Exception(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Subscribers are called in subscription order; returns an id for Unsubscribe.
  static int Subscribe(Subscriber subscriber);
  static void Unsubscribe(int id);

  // Appends every later line to this file; an empty path closes it. Past
  // `maxBytes` the file is kept as "<path>.1" and begun afresh.
  static bool OpenFile(const std::string& path, size_t maxBytes = size_t{1} << 20);
  // Lines below this level are not written to stderr (tests keep it quiet).
  static void SetConsoleLevel(LogLevel minimum);
};

}  // namespace dh
