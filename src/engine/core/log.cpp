#include "platform/engine/log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace dh {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Subscriber>> subscribers;
  int nextId = 1;
  std::FILE* file = nullptr;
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
  std::vector<std::pair<int, Subscriber>> subscribers;
  {
    std::lock_guard lock(s.mutex);
    if (level >= s.consoleLevel)
      std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                   text.data());
    if (s.file) {
      std::fprintf(s.file, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                   text.data());
      std::fflush(s.file);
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

bool Log::OpenFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

void Log::SetConsoleLevel(LogLevel minimum) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.consoleLevel = minimum;
}

}  // namespace dh
