#pragma once
// Sprite pictures by the names the content gives them. A name is an asset
// path ("fx/coin.png") or a bare name ("coin") for "sprites/coin.png". A
// sprite without a picture draws as a plain rectangle in its colour (one log
// line per name), because missing art should not paint the screen with the
// image loader's fallback pattern.

#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "texture_cache.h"

namespace dh::sdl_gl {

class SpriteLibrary {
 public:
  // The sprite's texture (linear filtering), 0 when it has no picture.
  GLuint Texture(const std::string& name);
  // Its picture's size in pixels; 0 x 0 without a picture.
  glm::ivec2 Size(const std::string& name);
  // The asset a name stands for, empty when none exists.
  static std::string PathOf(const std::string& name);

 private:
  const std::string& Resolve(const std::string& name);
  TextureCache _textures;
  std::unordered_map<std::string, std::string> _paths;
};

}  // namespace dh::sdl_gl
