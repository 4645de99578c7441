// The game binary: parses the options, opens the player's profile and store,
// starts the engine with the game's content and runs it.

#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/profile.h"
#include "app/run.h"

int main(int argc, char** argv) {
  using namespace dh::app;
  std::string error;
  const auto options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "drillhead: %s\n%s", error.c_str(), UsageText());
    return 2;
  }
  if (options->help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  return Run(*options, argv[0]);
}
