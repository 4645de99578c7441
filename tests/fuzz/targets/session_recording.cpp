// Recorded sessions: read, then written as a scenario; nothing runs.
#include "app/session_file.h"
#include "app/session_script.h"
#include "fuzz_target.h"

void FuzzOne(const std::string& input) {
  std::string error, script;
  if (const auto recording = dh::app::ParseRecording(input, error))
    dh::app::SessionScript(*recording, script, error);
}
