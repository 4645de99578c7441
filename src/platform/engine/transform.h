#pragma once
// Position, rotation and scale of a scene object, and its place in the tree.
// Axes follow the engine's convention: x right, y up, z forward (into the
// screen); Euler angles are degrees, applied z, then x, then y.
// World values are cached and recomputed only after a change above them.

#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dh {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : _owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* GetGameObject() const { return _owner; }

  // --- Tree ---
  Transform* Parent() const { return _parent; }
  // Re-parents under `parent` (nullptr: a root). With `keepWorldPosition` the
  // world position, rotation and scale stay; otherwise the local values do.
  void SetParent(Transform* parent, bool keepWorldPosition = true);
  int ChildCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int index) const;  // nullptr when out of range
  const std::vector<Transform*>& Children() const { return _children; }
  int SiblingIndex() const;
  void SetAsLastSibling();
  void SetSiblingIndex(int index);
  // Finds a descendant by a '/'-separated path of names ("bg/sure").
  Transform* Find(std::string_view path) const;
  Transform* Root();
  bool IsChildOf(const Transform* ancestor) const;

  // --- Local values ---
  const glm::vec3& LocalPosition() const { return _localPosition; }
  const glm::quat& LocalRotation() const { return _localRotation; }
  const glm::vec3& LocalScale() const { return _localScale; }
  glm::vec3 LocalEulerAngles() const;
  void SetLocalPosition(const glm::vec3& position);
  void SetLocalRotation(const glm::quat& rotation);
  void SetLocalScale(const glm::vec3& scale);
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // --- World values ---
  glm::vec3 Position() const;
  glm::quat Rotation() const;
  glm::vec3 EulerAngles() const;
  glm::vec3 LossyScale() const;
  void SetPosition(const glm::vec3& position);
  void SetRotation(const glm::quat& rotation);
  void SetEulerAngles(const glm::vec3& degrees);
  // Sets world position and rotation together (one change notification).
  void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }

  void Translate(const glm::vec3& worldOffset) { SetPosition(Position() + worldOffset); }
  // Rotates by Euler angles about the object's own axes.
  void Rotate(const glm::vec3& degrees);

  const glm::mat4& LocalToWorld() const;
  glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

  // Bumped whenever the world pose of this transform changes (also through a
  // parent); renderers compare it to skip unchanged objects.
  uint32_t Version() const { return _version; }

 private:
  friend class GameObject;
  friend class EngineAccess;
  void DetachFromParent();
  void AttachTo(Transform* parent, int index);
  void WorldChanged();  // marks this sub-tree's cached world values stale
  void UpdateWorld() const;

  GameObject* _owner;
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;

  glm::vec3 _localPosition{0.0f};
  glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 _localScale{1.0f};

  mutable glm::mat4 _localToWorld{1.0f};
  mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool _worldStale = false;
  uint32_t _version = 0;
};

// Euler angles (degrees, z then x then y) to a rotation and back.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& rotation);

}  // namespace dh
