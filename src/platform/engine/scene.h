#pragma once
// Scenes and templates are builder functions registered by name. Loading a
// scene destroys every object not kept across loads and runs the scene's
// builder; a template copy is made by running its builder.

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dh {

class GameObject;
class Transform;

using SceneBuilder = std::function<void()>;

// Progress of a background scene load; it completes on a later frame.
class SceneLoad {
 public:
  bool IsDone() const { return _done; }
  float Progress() const { return _done ? 1.0f : _progress; }

 private:
  friend class SceneManager;
  friend class Engine;
  friend class EngineAccess;
  bool _done = false;
  float _progress = 0.0f;
};

class SceneManager {
 public:
  static void Register(const std::string& name, SceneBuilder builder);
  static bool IsRegistered(const std::string& name);
  // Loads the scene at the end of this frame.
  static void LoadScene(const std::string& name);
  // Loads it in the background: it takes effect a few frames later.
  static std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
  static const std::string& ActiveSceneName();
  // How many frames a background load takes (tests may shorten it).
  static void SetBackgroundLoadFrames(int frames);
};

// A template: a named builder that makes a fresh object tree. Fields that
// hold a template keep a Prefab (cheap to copy).
class Prefab {
 public:
  using Builder = std::function<GameObject*(GameObject* parent)>;
  Prefab() = default;
  static Prefab Get(const std::string& name);  // an empty Prefab when unknown (logged)
  static void Register(const std::string& name, Builder builder);

  bool IsValid() const { return static_cast<bool>(_builder); }
  const std::string& Name() const { return *_name; }
  // Builds a copy; components wake after the whole copy is built.
  GameObject* Instantiate(GameObject* parent = nullptr) const;
  GameObject* Instantiate(const glm::vec3& position, const glm::quat& rotation,
                          GameObject* parent = nullptr) const;

 private:
  std::shared_ptr<const std::string> _name;
  std::shared_ptr<const Builder> _builder;
};

// Runs `build` with component wake-up deferred until it returns, as scene and
// template builders do.
void BuildBatch(const std::function<void()>& build);

}  // namespace dh
