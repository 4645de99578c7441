/*
 * Sends each message to stderr if its level is high enough, to a rotating file if one is open, and
 * then to the subscribers. The level calls all end in Write, which works on one shared state under
 * a mutex but runs the subscribers after releasing it.
 */
#include "platform/engine/log.h"

#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/engine/files.h"

namespace dh {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Subscriber>> subscribers;
  // Ids start at 1 and are not reused, so an old id cannot remove a later subscriber.
  int nextId = 1;
  RotatingFile file;
  LogLevel consoleLevel = LogLevel::Info;
  bool dispatching = false;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "?";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::Exception(std::string_view text) { Write(LogLevel::Exception, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  // The list is copied under the lock and called without it: the mutex is not recursive, so a
  // subscriber that logs or unsubscribes would otherwise deadlock. A subscriber removed meanwhile
  // can still get this message.
  std::vector<std::pair<int, Subscriber>> subscribers;
  {
    std::lock_guard lock(s.mutex);
    // The threshold applies to the console alone; an open file gets messages of every level.
    if (level >= s.consoleLevel)
      std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                   text.data());
    if (s.file.IsOpen()) {
      std::string line;
      line.append("[").append(LogLevelName(level)).append("] ").append(text);
      s.file.WriteLine(line);
    }
    // A subscriber that logs must not recurse into the subscribers again.
    if (s.dispatching) return;
    subscribers = s.subscribers;
    s.dispatching = true;
  }
  const std::string line(text);
  for (auto& [id, subscriber] : subscribers) subscriber(level, line);
  std::lock_guard lock(s.mutex);
  s.dispatching = false;
}

int Log::Subscribe(Subscriber subscriber) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.subscribers.emplace_back(s.nextId, std::move(subscriber));
  return s.nextId++;
}

void Log::Unsubscribe(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.subscribers, [id](const auto& entry) { return entry.first == id; });
}

bool Log::OpenFile(const std::string& path, size_t maxBytes) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.file.Close();
  // An empty path turns file logging off and counts as success.
  if (path.empty()) return true;
  return s.file.Open(path, maxBytes);
}

void Log::SetConsoleLevel(LogLevel minimum) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.consoleLevel = minimum;
}

}  // namespace dh
