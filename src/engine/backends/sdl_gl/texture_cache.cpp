#include "texture_cache.h"

#include "platform/engine/image.h"

namespace dh::sdl_gl {

GLuint TextureCache::Get(const std::string& relativePath, bool smooth) {
  return Load(relativePath, smooth).texture.Name();
}

glm::ivec2 TextureCache::Size(const std::string& relativePath, bool smooth) {
  return Load(relativePath, smooth).size;
}

TextureCache::Entry& TextureCache::Load(const std::string& relativePath, bool smooth) {
  const std::string key = relativePath + (smooth ? "#smooth" : "");
  auto found = _textures.find(key);
  if (found != _textures.end()) return found->second;
  // Image rows run from the bottom up, as OpenGL expects them.
  const Image image = Image::Load(relativePath);
  Entry entry{
      gl::MakeRgbaTexture(image.Width(), image.Height(), image.Pixels().data(), smooth, true),
      {image.Width(), image.Height()}};
  return _textures.emplace(key, std::move(entry)).first->second;
}

}  // namespace dh::sdl_gl
