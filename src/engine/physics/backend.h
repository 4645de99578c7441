#pragma once
// The narrow interface between the physics worlds and the library that
// simulates them. The worlds (physics_world.h, physics_world_2d.h) own every
// record, dirty list, trigger pair and callback; a back end only keeps bodies
// and their convex pieces in the plane, steps them, and answers geometric
// questions about them. Box2D and Chipmunk each implement it
// (box2d_backend.cpp, chipmunk_backend.cpp); the engine's start-up
// definition chooses one per engine.
//
// Bodies and pieces are opaque handles owned by the back end; each piece
// carries the world's number for it (its collider record), each body the
// world's number for its body record. Nothing here calls back into a world
// outside Step.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include <glm/vec2.hpp>

#include "physics/planar_shapes.h"
#include "platform/engine/engine.h"

namespace dh::physics {

struct Body;   // a back end's body
struct Piece;  // one convex piece of a collider, on a body

// A callable passed down for the length of one call (no copy, no allocation).
template <class Signature>
class FunctionRef;
template <class R, class... Args>
class FunctionRef<R(Args...)> {
 public:
  template <class F>
  FunctionRef(F&& f)  // NOLINT: converts like std::function
      : _object(const_cast<void*>(static_cast<const void*>(&f))),
        _call([](void* o, Args... args) -> R {
          return (*static_cast<std::remove_reference_t<F>*>(o))(std::forward<Args>(args)...);
        }) {}
  R operator()(Args... args) const { return _call(_object, std::forward<Args>(args)...); }

 private:
  void* _object;
  R (*_call)(void*, Args...);
};

enum class BodyType : uint8_t { Static, Kinematic, Dynamic };

struct BodyDef {
  BodyType type = BodyType::Dynamic;
  glm::vec2 position{0.0f};
  float angle = 0.0f;
  bool awake = true;
  uint32_t user = 0;  // the world's number for the body
};

// How a dynamic body moves: Box2D's damping (v /= 1 + dt * drag), a scale of
// the world's gravity, an optional rotation lock and the mass, spread like
// the body's solid pieces.
struct Motion {
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  float gravityScale = 1.0f;
  bool fixedRotation = false;
};

struct PieceDef {
  float friction = 0.6f;     // mixed as the square root of the two sides' product
  float restitution = 0.0f;  // mixed as the larger of the two sides
  bool sensor = false;       // takes part in no contact
  uint32_t user = 0;         // the world's number for the collider
};

struct Bounds {
  glm::vec2 lower{0.0f}, upper{0.0f};
};

// What a world hears during its back end's step. Pieces are named by their
// user numbers.
class StepListener {
 public:
  virtual ~StepListener() = default;
  // Whether two solid pieces, at least one on a dynamic body, may touch.
  virtual bool ShouldCollide(uint32_t a, uint32_t b) = 0;
  // Two solid pieces began touching.
  virtual void ContactBegan(uint32_t a, uint32_t b) = 0;
};

// A collider becomes at most this many pieces.
inline constexpr int kMaxPieces = 3;

class Backend {
 public:
  virtual ~Backend() = default;

  // --- World ---
  virtual void Step(float dt, int velocityIterations, int positionIterations) = 0;
  virtual glm::vec2 Gravity() const = 0;
  virtual void SetGravity(glm::vec2 gravity) = 0;  // wakes every dynamic body
  virtual int BodyCount() const = 0;               // static ones included
  virtual int ContactCount() const = 0;            // touching pairs of pieces

  // --- Bodies ---
  virtual Body* CreateBody(const BodyDef& def) = 0;
  virtual void DestroyBody(Body* body) = 0;  // its pieces go with it
  virtual BodyType Type(const Body* body) const = 0;
  // A kinematic or static body keeps no velocity; every contact of the body
  // is made anew.
  virtual void SetType(Body* body, BodyType type) = 0;
  virtual void SetMotion(Body* body, const Motion& motion) = 0;
  // The mass spread again over the body's solid pieces, after pieces came or
  // went (dynamic bodies only; without solid pieces, the inertia of a unit
  // cube); the velocity is kept.
  virtual void ResetMass(Body* body, float mass) = 0;
  virtual BodyFrame Frame(const Body* body) const = 0;
  virtual glm::vec2 Position(const Body* body) const = 0;
  virtual float Angle(const Body* body) const = 0;
  virtual void SetTransform(Body* body, glm::vec2 position, float angle) = 0;
  virtual glm::vec2 Velocity(const Body* body) const = 0;
  virtual void SetVelocity(Body* body, glm::vec2 velocity) = 0;
  virtual float AngularVelocity(const Body* body) const = 0;  // radians per second
  virtual void SetAngularVelocity(Body* body, float radiansPerSecond) = 0;
  virtual bool IsAwake(const Body* body) const = 0;
  virtual void SetAwake(Body* body, bool awake) = 0;
  // A disabled body keeps its pieces and settings but is out of the
  // simulation and of every query.
  virtual bool IsEnabled(const Body* body) const = 0;
  virtual void SetEnabled(Body* body, bool enabled) = 0;
  virtual float Mass(const Body* body) const = 0;
  virtual float Inertia(const Body* body) const = 0;
  // At the centre of mass; each wakes the body.
  virtual void ApplyForce(Body* body, glm::vec2 force) = 0;
  virtual void ApplyImpulse(Body* body, glm::vec2 impulse) = 0;
  virtual void ApplyTorque(Body* body, float torque) = 0;
  virtual void ApplyAngularImpulse(Body* body, float impulse) = 0;
  // Each touching contact of the body's pieces: the two pieces' users and
  // the body on the other side.
  virtual void EachTouching(Body* body, FunctionRef<void(uint32_t, uint32_t, Body*)> visit) = 0;

  // --- Pieces ---
  // The outline, in the body's frame, as pieces; returns how many.
  virtual int AddPieces(Body* body, const PlanarShape& outline, const PieceDef& def,
                        Piece* out[kMaxPieces]) = 0;
  virtual void DestroyPiece(Body* body, Piece* piece) = 0;
  virtual uint32_t UserOf(const Piece* piece) const = 0;
  virtual Bounds BoundsOf(const Piece* piece) const = 0;
  // Judges the piece's contacts again at the next step (its layer changed).
  virtual void Refilter(Piece* piece) = 0;
  // Exact overlap of two pieces' outlines, and of a piece and a circle.
  virtual bool Overlap(const Piece* a, const Piece* b) const = 0;
  virtual bool OverlapCircle(const Piece* piece, glm::vec2 centre, float radius) const = 0;

  // --- Queries (over the pieces of enabled bodies) ---
  // Pieces whose bounds may meet the box; return false to stop.
  virtual void QueryBounds(const Bounds& box, FunctionRef<bool(Piece*)> visit) const = 0;
  // Pieces the segment from `from` to `to` may cross, with the fraction of
  // the segment where it may enter them; the visitor returns the fraction
  // beyond which nothing interests it any more (a back end may still report
  // pieces past it).
  virtual void CastSegment(glm::vec2 from, glm::vec2 to,
                           FunctionRef<float(Piece*, float)> visit) const = 0;
};

// A rigidbody's body in its world and the back end that keeps it (none while
// the rigidbody is out of the world).
struct ReachedBody {
  Backend* backend = nullptr;
  Body* body = nullptr;
  explicit operator bool() const { return body != nullptr; }
};

// A back end of the kind, reporting its steps' contacts to `listener` (or to
// no one).
std::unique_ptr<Backend> MakeBackend(PhysicsBackend kind, StepListener* listener);
std::unique_ptr<Backend> MakeBox2DBackend(StepListener* listener);
// Built with DRILLHEAD_CHIPMUNK only.
std::unique_ptr<Backend> MakeChipmunkBackend(StepListener* listener);

}  // namespace dh::physics
