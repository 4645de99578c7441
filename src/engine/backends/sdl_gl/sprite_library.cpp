/*
 * Turns sprite names into asset paths, remembers each answer, and passes the path on to the
 * texture cache for the texture or its size.
 */
#include "sprite_library.h"

#include "platform/engine/assets.h"
#include "platform/engine/log.h"

namespace dh::sdl_gl {

std::string SpriteLibrary::PathOf(const std::string& name) {
  if (name.empty()) return {};
  // A name with a dot that is no asset itself is still tried under "sprites/".
  if (name.find('.') != std::string::npos && Assets::Exists(name)) return name;
  const std::string bare = "sprites/" + name + ".png";
  return Assets::Exists(bare) ? bare : std::string();
}

const std::string& SpriteLibrary::Resolve(const std::string& name) {
  // A miss is remembered too, as an empty path, so each name is searched for and logged once.
  auto [found, added] = _paths.try_emplace(name);
  if (added) {
    found->second = PathOf(name);
    if (found->second.empty() && !name.empty())
      Log::Info("Sprite \"" + name + "\" has no picture: drawn in its colour");
  }
  return found->second;
}

GLuint SpriteLibrary::Texture(const std::string& name) {
  const std::string& path = Resolve(name);
  return path.empty() ? 0 : _textures.Get(path, /*smooth=*/true);
}

glm::ivec2 SpriteLibrary::Size(const std::string& name) {
  const std::string& path = Resolve(name);
  return path.empty() ? glm::ivec2(0) : _textures.Size(path, /*smooth=*/true);
}

}  // namespace dh::sdl_gl
