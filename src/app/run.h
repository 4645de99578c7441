#pragma once

#include "app/options.h"

namespace dh::app {

// Runs the game with these options; returns the process exit code.
int Run(const Options& options, const char* argv0);

}  // namespace dh::app
