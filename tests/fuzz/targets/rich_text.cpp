// Rich-text markup and colour values.
#include "fuzz_target.h"
#include "platform/engine/text.h"

void FuzzOne(const std::string& input) {
  dh::RichText::Parse(input);
  dh::RichText::Plain(input);
  dh::RichText::ParseColor(input);
}
