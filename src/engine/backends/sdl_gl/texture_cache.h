#pragma once
// Textures by asset path, loaded on first use and kept for the session. A
// picture that cannot be read is already replaced by the image loader's
// fallback (with its error line), so a lookup always gives a texture.

#include <string>
#include <unordered_map>

#include "gl_objects.h"

namespace dh::sdl_gl {

class TextureCache {
 public:
  // Level pictures sample exact cells, so textures default to nearest
  // filtering; `smooth` asks for linear filtering (sprites).
  GLuint Get(const std::string& relativePath, bool smooth = false);
  void Clear() { _textures.clear(); }

 private:
  std::unordered_map<std::string, gl::Texture> _textures;
};

}  // namespace dh::sdl_gl
