#pragma once
// placeholder
#include <string>
namespace dh::app {
class SessionRecorder {
 public:
  static SessionRecorder* Current() { return nullptr; }
  void Command(const std::string&) {}
};
}  // namespace dh::app
