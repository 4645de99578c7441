// The screens' captions and colours.
#include "content/flow_part.h"
#include "fuzz_target.h"

void FuzzOne(const std::string& input) {
  const dh::content::ScreensLook look = dh::content::ReadScreensLook(input);
  look.Color("button");
}
