// The level list (pictures are looked up in an empty assets folder).
#include "content/digging_part.h"
#include "fuzz_target.h"

void FuzzOne(const std::string& input) {
  dh::content::ReadLevelPictures(input, dh::content::kLevelsFolder);
}
