/*
 * Keeps each object's local position, rotation and scale and its place in the parent-child tree,
 * and derives the world matrix and world rotation on demand. Setters change the local values and
 * then call WorldChanged, which marks the node and its subtree stale; the next read of the world
 * matrix or rotation rebuilds the cache through the parents. World setters convert into the
 * parent's space first. Code that writes the local fields directly therefore has to finish with
 * WorldChanged.
 */
#include "platform/engine/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine_internals.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace dh {

glm::quat EulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  // Rotate about z first, then x, then y.
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 QuatToEuler(const glm::quat& rotation) {
  float x, y, z;
  // Same axis order as EulerToQuat, hence y, x, z in the argument list.
  glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(rotation)), y, x, z);
  glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    // Wraps into 0 up to but not including 360: -90 becomes 270. The second test is needed because
    // a tiny negative such as -0.000001 plus 360 rounds to exactly 360 in a float.
    if (degrees[i] < 0.0f) degrees[i] += 360.0f;
    if (degrees[i] >= 360.0f) degrees[i] -= 360.0f;
  }
  return degrees;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return _children[static_cast<size_t>(index)];
}

int Transform::SiblingIndex() const {
  if (!_parent) return 0;
  auto& siblings = _parent->_children;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetAsLastSibling() { SetSiblingIndex(_parent ? _parent->ChildCount() - 1 : 0); }

void Transform::SetSiblingIndex(int index) {
  if (!_parent) return;
  auto& siblings = _parent->_children;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  // The index counts places in the list without this node: moving A in A, B, C, D to 2 gives B, C,
  // A, D.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

// Follows one name per level and takes the first match, without going back to try a later child of
// the same name. An empty path gives null, never the node itself.
Transform* Transform::Find(std::string_view path) const {
  const Transform* node = this;
  while (!path.empty() && node) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : node->_children)
      if (child->_owner->Name() == name && !child->_owner->IsDestroyPending()) {
        next = child;
        break;
      }
    node = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(node == this ? nullptr : node);
}

Transform* Transform::Root() {
  Transform* node = this;
  while (node->_parent) node = node->_parent;
  return node;
}

// A node counts as its own child here, which SetParent uses to refuse both itself and its
// descendants; such a link would make the walks up the tree endless.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* node = this; node; node = node->_parent)
    if (node == ancestor) return true;
  return false;
}

void Transform::DetachFromParent() {
  if (!_parent) return;
  auto& siblings = _parent->_children;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  _parent = nullptr;
}

void Transform::AttachTo(Transform* parent, int index) {
  _parent = parent;
  if (!parent) return;
  auto& siblings = parent->_children;
  if (index < 0 || index > static_cast<int>(siblings.size()))
    siblings.push_back(this);
  else
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetParent(Transform* parent, bool keepWorldPosition) {
  if (parent == _parent) return;
  if (parent && parent->IsChildOf(this)) {
    Log::Error("SetParent: an object cannot become a child of its own descendant: " +
               _owner->Name());
    return;
  }
  // Taken before the move, as they depend on the old parent.
  const glm::vec3 worldPosition = Position();
  const glm::quat worldRotation = Rotation();
  const glm::vec3 worldScale = LossyScale();
  const bool wasRoot = _parent == nullptr;
  DetachFromParent();
  AttachTo(parent, -1);
  _owner->ParentChanged(wasRoot);
  if (keepWorldPosition) {
    if (parent) {
      // The fields are set directly so that listeners hear of the move once, from the call at the
      // end.
      _localPosition = parent->InverseTransformPoint(worldPosition);
      _localRotation = glm::inverse(parent->Rotation()) * worldRotation;
      const glm::vec3 parentScale = parent->LossyScale();
      // A zero parent scale cannot be divided out, so that axis becomes 0. World scale 2 under
      // parent scale 4 gives 0.5.
      _localScale = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                              parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                              parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
    } else {
      _localPosition = worldPosition;
      _localRotation = worldRotation;
      _localScale = worldScale;
    }
  }
  WorldChanged();
}

glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(_localRotation); }

void Transform::SetLocalPosition(const glm::vec3& position) {
  _localPosition = position;
  WorldChanged();
}
void Transform::SetLocalRotation(const glm::quat& rotation) {
  _localRotation = rotation;
  WorldChanged();
}
void Transform::SetLocalScale(const glm::vec3& scale) {
  _localScale = scale;
  WorldChanged();
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  SetLocalRotation(EulerToQuat(degrees));
}

void Transform::UpdateWorld() const {
  // Scale applies first, then rotation, then translation.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) *
                    glm::mat4_cast(_localRotation) * glm::scale(glm::mat4(1.0f), _localScale);
  if (_parent) {
    // Asking the parent refreshes it first if it is stale, and so on up to the root.
    _localToWorld = _parent->LocalToWorld() * local;
    _worldRotation = _parent->Rotation() * _localRotation;
  } else {
    _localToWorld = local;
    _worldRotation = _localRotation;
  }
  _worldStale = false;
}

const glm::mat4& Transform::LocalToWorld() const {
  if (_worldStale) UpdateWorld();
  return _localToWorld;
}

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorld()[3]); }

glm::quat Transform::Rotation() const {
  if (_worldStale) UpdateWorld();
  return _worldRotation;
}

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }

// Multiplies scales axis by axis up the chain and ignores rotation, so it is only approximate when
// a rotated child sits under an unevenly scaled parent.
glm::vec3 Transform::LossyScale() const {
  return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(const glm::vec3& position) {
  SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const glm::quat& rotation) {
  SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * rotation : rotation);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
  _localPosition = _parent ? _parent->InverseTransformPoint(position) : position;
  _localRotation = _parent ? glm::inverse(_parent->Rotation()) * rotation : rotation;
  WorldChanged();
}

void Transform::Rotate(const glm::vec3& degrees) {
  // Multiplying on the right turns about the object's own axes.
  SetLocalRotation(_localRotation * EulerToQuat(degrees));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1.0f));
}

void Transform::WorldChanged() {
  // A stale node's whole sub-tree is already stale and notified: nothing to do.
  if (_worldStale) return;
  _worldStale = true;
  ++_version;
  if (_owner->_transformListeners > 0)
    for (auto& component : _owner->Components())
      if (component->_callbacks & Component::kTransformChanged) component->OnTransformChanged();
  for (Transform* child : _children) child->WorldChanged();
}

}  // namespace dh
