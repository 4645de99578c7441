#include "texture_cache.h"

#include "platform/engine/image.h"

namespace dh::sdl_gl {

GLuint TextureCache::Get(const std::string& relativePath, bool smooth) {
  const std::string key = relativePath + (smooth ? "#smooth" : "");
  auto found = _textures.find(key);
  if (found != _textures.end()) return found->second.Name();
  // Image rows run from the bottom up, as OpenGL expects them.
  const Image image = Image::Load(relativePath);
  gl::Texture texture =
      gl::MakeRgbaTexture(image.Width(), image.Height(), image.Pixels().data(), smooth, true);
  const GLuint name = texture.Name();
  _textures.emplace(key, std::move(texture));
  return name;
}

}  // namespace dh::sdl_gl
