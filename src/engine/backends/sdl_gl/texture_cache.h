#pragma once
// Textures by asset path, loaded on first use and kept for the session. A
// picture that cannot be read is already replaced by the image loader's
// fallback (with its error line), so a lookup always gives a texture.

#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "gl_objects.h"

namespace dh::sdl_gl {

class TextureCache {
 public:
  // Level pictures sample exact cells, so textures default to nearest
  // filtering; `smooth` asks for linear filtering (sprites).
  GLuint Get(const std::string& relativePath, bool smooth = false);
  // The picture's size in pixels (loading it when needed).
  glm::ivec2 Size(const std::string& relativePath, bool smooth = false);
  void Clear() { _textures.clear(); }

 private:
  struct Entry {
    gl::Texture texture;
    glm::ivec2 size{1};
  };
  Entry& Load(const std::string& relativePath, bool smooth);
  std::unordered_map<std::string, Entry> _textures;
};

}  // namespace dh::sdl_gl
