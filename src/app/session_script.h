#pragma once
// A recorded session written as a scenario (--replay FILE --to-script OUT),
// so that a player's session becomes a regression test: the clock, the
// stored values and the SDK settings it began with, then its inputs and
// commands between `frames` lines, then an expectation for every stored
// value and every statistics event it ended with. Run on a fresh profile
// with the seed and physics library the script's first lines name, it plays
// the session again and checks that it ends the same way.

#include <string>

#include "app/session_file.h"

namespace dh::app {

// The script's text; false with the reason in `error` when the recording
// cannot be written as one (frames that are not a 60th of a second long).
bool SessionScript(const Recording& recording, std::string& script, std::string& error);
// Writes the script to `path`; logs and returns false on failure.
bool WriteSessionScript(const Recording& recording, const std::string& path);

}  // namespace dh::app
