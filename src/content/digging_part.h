#pragma once
// The digging parts of the "GamePlay" scene: the wall of 80 x 80 blocks with
// its generator, pictures and materials, the floor and pit the broken blocks
// slide into, the tap plane, the camera, and the excavator: its arm models
// (one per length level the shop sells, the drill head as second child), the
// upgrade effects on the "Manager" object and the steering controller. Also
// the gem template "Gem".

#include <memory>
#include <string>
#include <vector>

namespace dh {
class ImageAsset;
}

namespace dh::content {

void AddDiggingParts();

// The level pictures listed in levels.json (assets/levels/), the list read
// once per process. Each picture is decoded only when a wall first needs it
// and then kept at one pixel per cell (MapCreatorEditor::CellPicture). A
// picture that does not load stays in its list (as a plain stone fallback)
// so that level numbers keep their pictures; the wall then logs it and
// builds a full wall in its place.
struct LevelPictures {
  std::vector<std::shared_ptr<const ImageAsset>> Levels;
  std::vector<std::shared_ptr<const ImageAsset>> Houses;
  std::shared_ptr<const ImageAsset> Bonus;
};
const LevelPictures& LoadLevelPictures();
// Reads the list from levels.json text; pictures come from `folder`.
LevelPictures ReadLevelPictures(const std::string& text, const std::string& folder);

inline constexpr const char* kLevelsFolder = "levels";
inline constexpr const char* kGemTemplate = "Gem";
// The arm model of a length level: "Arm_0", "Arm_1", ...
std::string ArmTemplateName(int lengthLevel);

}  // namespace dh::content
