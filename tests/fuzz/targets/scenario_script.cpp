// Scenario scripts: every line is checked, nothing runs.
#include "app/scenario.h"
#include "fuzz_target.h"

void FuzzOne(const std::string& input) { dh::app::ParseScenario(input); }
