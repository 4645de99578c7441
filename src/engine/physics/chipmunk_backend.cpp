// The Chipmunk2D 7 back end. A body is a record of ours around a cpBody (the
// settings Chipmunk keeps per space rather than per body, its pieces, its
// place in our lists); a piece is a cpShape carrying the world's number.
//
// Where Chipmunk differs from what the worlds expect, this file bridges it:
// - Friction: Chipmunk multiplies the two sides' values, so each piece gets
//   the square root of its friction (the product is Box2D's mix). Restitution
//   is mixed as the larger side by a handler that exists only once a bouncy
//   piece does (a wildcard handler costs every contact two look-ups a step).
// - Sensors: a sensor piece is in no category a solid one accepts, so it
//   never forms a contact but every query still sees it.
// - Contacts need a dynamic body, and the world's layer matrix and depth
//   ranges decide the rest, in the default handler's begin callback.
// - Gravity scale and Box2D-style damping per body: a velocity function.
// - A body that is not enabled leaves the space with its pieces.
// - Order: bodies move after their contacts are solved, as in Box2D (see
//   MoveBodies).
// - No continuous collision: after the solve a body that would move farther
//   than its own inner radius sweeps that circle along its motion against
//   static and kinematic pieces and gives up the part of its speed into the
//   first one it meets (see LimitFastBodies).

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>  // the velocity function reads and writes a body's state
#include <chipmunk/chipmunk_unsafe.h>   // the probe circle of OverlapCircle is resized in place

#include "physics/backend.h"
#include "platform/engine/log.h"

namespace dh::physics {
namespace {

// Shape categories: solids accept solids only; sensors are in a category
// nothing accepts, yet both pass a query with CP_SHAPE_FILTER_ALL.
constexpr cpBitmask kSolid = 1;
constexpr cpBitmask kSensor = 2;
const cpShapeFilter kSolidFilter{CP_NO_GROUP, kSolid, kSolid};
const cpShapeFilter kSensorFilter{CP_NO_GROUP, kSensor, kSolid};
// Pieces with a restitution above 0, whose contacts mix it as the larger side.
constexpr cpCollisionType kBouncy = 1;
// How far a swept body may still move into the piece its sweep met: the
// collision slop, enough to make the contact in that step.
constexpr double kSweepSkin = kLinearSlop;
// Box2D's time to sleep.
constexpr double kTimeToSleep = 0.5;

cpVect Cp(glm::vec2 v) { return cpv(v.x, v.y); }
glm::vec2 V(cpVect v) { return glm::vec2(static_cast<float>(v.x), static_cast<float>(v.y)); }

cpBodyType ToChipmunk(BodyType type) {
  switch (type) {
    case BodyType::Static: return CP_BODY_TYPE_STATIC;
    case BodyType::Kinematic: return CP_BODY_TYPE_KINEMATIC;
    case BodyType::Dynamic: break;
  }
  return CP_BODY_TYPE_DYNAMIC;
}

uint32_t ShapeUser(const cpShape* shape) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(cpShapeGetUserData(shape)));
}

// A piece with the outline it was made from (Chipmunk tells no shape's kind
// without asserting on the wrong guess).
struct ChipPiece {
  cpShape* shape = nullptr;
  PlanarShape outline;
  bool sensor = false;
};

// Our record of a body.
struct ChipBody {
  cpBody* body = nullptr;
  uint32_t user = 0;
  Motion motion;
  std::vector<ChipPiece> pieces;  // also while the body is out of the space
  bool enabled = true;            // in the space
  bool awake = true;              // kinematic bodies only: Chipmunk keeps no such flag
  int32_t slot = -1;              // place in _bodies
  int32_t movingSlot = -1;        // place in _moving
  // The sweep of a fast body: the inner radius of its solid pieces and the
  // collider that stands for it in the world's contact filter.
  bool sweepStale = true;
  double sweepRadius = 0.0;
  uint32_t sweepUser = 0;
};

ChipBody* C(Body* body) { return reinterpret_cast<ChipBody*>(body); }
const ChipBody* C(const Body* body) { return reinterpret_cast<const ChipBody*>(body); }
Body* Out(ChipBody* body) { return reinterpret_cast<Body*>(body); }
ChipBody* RecordOf(const cpBody* body) { return static_cast<ChipBody*>(cpBodyGetUserData(body)); }
cpShape* S(Piece* piece) { return reinterpret_cast<cpShape*>(piece); }
const cpShape* S(const Piece* piece) { return reinterpret_cast<const cpShape*>(piece); }
Piece* Out(cpShape* shape) { return reinterpret_cast<Piece*>(shape); }

// Gravity times the body's scale and the forces, then Box2D's damping
// (v /= 1 + dt * drag); kinematic bodies keep their velocity.
void IntegrateVelocity(cpBody* body, cpVect gravity, cpFloat, cpFloat dt) {
  if (cpBodyGetType(body) != CP_BODY_TYPE_DYNAMIC) return;
  const Motion& motion = RecordOf(body)->motion;
  const cpVect accel = cpvadd(cpvmult(gravity, motion.gravityScale), cpvmult(body->f, body->m_inv));
  body->v = cpvmult(cpvadd(body->v, cpvmult(accel, dt)), 1.0 / (1.0 + dt * motion.drag));
  body->w = (body->w + body->t * body->i_inv * dt) / (1.0 + dt * motion.angularDrag);
  body->f = cpvzero;
  body->t = 0.0;
}

// The distance from a point inside a solid piece to the piece's nearest side:
// a circle of that radius about it stays inside the piece.
double InnerRadius(const PlanarShape& outline, glm::vec2 centre) {
  using Kind = PlanarShape::Kind;
  if (outline.kind != Kind::Polygon) return outline.radius;
  double nearest = INFINITY;
  for (int i = 0; i < outline.count; ++i) {
    const glm::vec2 a = outline.points[i];
    const glm::vec2 edge = outline.points[(i + 1) % outline.count] - a;
    const double length = std::hypot(edge.x, edge.y);
    if (length <= 0.0) continue;
    const double cross = edge.x * (centre.y - a.y) - edge.y * (centre.x - a.x);
    nearest = std::min(nearest, cross / length);  // counter-clockwise: inside is positive
  }
  return std::max(nearest, 0.0);
}

// Area, centroid and moment about the body's origin of a piece of density 1.
struct PieceMass {
  double area = 0.0, moment = 0.0;
  cpVect centre = cpvzero;
};

PieceMass MassOf(const PlanarShape& outline) {
  PieceMass mass;
  using Kind = PlanarShape::Kind;
  if (outline.kind == Kind::Polygon) {
    cpVect points[kMaxPolygonPoints];
    for (int i = 0; i < outline.count; ++i) points[i] = Cp(outline.points[i]);
    mass.area = cpAreaForPoly(outline.count, points, 0.0);
    mass.centre = cpCentroidForPoly(outline.count, points);
    mass.moment = cpMomentForPoly(mass.area, outline.count, points, cpvzero, 0.0);
  } else if (outline.kind == Kind::Circle) {
    mass.area = cpAreaForCircle(0.0, outline.radius);
    mass.centre = Cp(outline.a);
    mass.moment = cpMomentForCircle(mass.area, 0.0, outline.radius, mass.centre);
  } else if (outline.kind == Kind::Capsule) {
    mass.area = cpAreaForSegment(Cp(outline.a), Cp(outline.b), outline.radius);
    mass.centre = cpvlerp(Cp(outline.a), Cp(outline.b), 0.5);
    mass.moment = cpMomentForSegment(mass.area, Cp(outline.a), Cp(outline.b), outline.radius);
  }
  return mass;
}

// A new space. Chipmunk's debug build (Debian's) announces itself on standard
// output when the process makes its first space; the game's standard output
// carries its reports (the bot's runs, scenario results), so that first space
// is made with standard output pointed at nothing and the news goes to the log.
cpSpace* NewSpace() {
  static bool announced = false;
  if (announced) return cpSpaceNew();
  announced = true;
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const bool muted = saved >= 0 && nowhere >= 0 && dup2(nowhere, STDOUT_FILENO) >= 0;
  cpSpace* space = cpSpaceNew();
  std::fflush(stdout);
  if (muted) dup2(saved, STDOUT_FILENO);
  if (saved >= 0) close(saved);
  if (nowhere >= 0) close(nowhere);
  Log::Info(std::string("Physics: Chipmunk ") + cpVersionString);
  return space;
}

class ChipmunkBackend final : public Backend {
 public:
  explicit ChipmunkBackend(StepListener* listener) : _listener(listener), _space(NewSpace()) {
    cpSpaceSetGravity(_space, cpv(0.0, -9.81));
    cpSpaceSetCollisionSlop(_space, kLinearSlop);
    cpSpaceSetSleepTimeThreshold(_space, kTimeToSleep);
    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(_space);
    handler->beginFunc = Begin;
    handler->userData = this;
    _probeBody = cpBodyNewStatic();
    _probe = cpCircleShapeNew(_probeBody, 1.0, cpvzero);
  }
  ~ChipmunkBackend() override {
    for (ChipBody* record : _bodies) {
      for (const ChipPiece& piece : record->pieces) {
        if (record->enabled) cpSpaceRemoveShape(_space, piece.shape);
        cpShapeFree(piece.shape);
      }
      if (record->enabled) cpSpaceRemoveBody(_space, record->body);
      cpBodyFree(record->body);
      delete record;
    }
    cpShapeFree(_probe);
    cpBodyFree(_probeBody);
    cpSpaceFree(_space);
  }
  ChipmunkBackend(const ChipmunkBackend&) = delete;
  ChipmunkBackend& operator=(const ChipmunkBackend&) = delete;

  // --- World ---
  // Chipmunk corrects overlap with bias impulses inside its velocity
  // iterations, so it gets what Box2D spends on both kinds of pass.
  // Chipmunk's iterations get the contact solver's count; its overlap
  // correction rides in the same iterations (bias impulses), so the position
  // count has no pass of its own. More iterations make the piles stiffer: at
  // Box2D's sum the head jams in the loose blocks of a boosted dig. Bodies
  // move after the solve, as in Box2D (see MoveBodies).
  void Step(float dt, int velocityIterations, int) override {
    cpSpaceSetIterations(_space, std::max(1, velocityIterations));
    cpSpaceStep(_space, dt);
    LimitFastBodies(dt);
    MoveBodies(dt);
  }
  glm::vec2 Gravity() const override { return V(cpSpaceGetGravity(_space)); }
  void SetGravity(glm::vec2 gravity) override {
    cpSpaceSetGravity(_space, Cp(gravity));
    for (ChipBody* record : _moving)
      if (record->enabled && cpBodyGetType(record->body) == CP_BODY_TYPE_DYNAMIC)
        cpBodyActivate(record->body);
  }
  int BodyCount() const override { return static_cast<int>(_bodies.size()); }
  int ContactCount() const override { return _space->arbiters->num; }

  // --- Bodies ---
  Body* CreateBody(const BodyDef& def) override {
    auto* record = new ChipBody;
    record->body = def.type == BodyType::Static      ? cpBodyNewStatic()
                   : def.type == BodyType::Kinematic ? cpBodyNewKinematic()
                                                     : cpBodyNew(1.0, 1.0);
    record->user = def.user;
    record->awake = def.awake;
    cpBodySetUserData(record->body, record);
    cpBodySetVelocityUpdateFunc(record->body, IntegrateVelocity);
    cpBodySetPositionUpdateFunc(record->body, [](cpBody*, cpFloat) {});  // see MoveBodies
    cpBodySetAngle(record->body, def.angle);
    cpBodySetPosition(record->body, Cp(def.position));
    cpSpaceAddBody(_space, record->body);
    record->slot = static_cast<int32_t>(_bodies.size());
    _bodies.push_back(record);
    if (def.type != BodyType::Static) AddMoving(record);
    return Out(record);
  }
  void DestroyBody(Body* body) override {
    ChipBody* record = C(body);
    for (const ChipPiece& piece : record->pieces) {
      if (record->enabled) cpSpaceRemoveShape(_space, piece.shape);
      cpShapeFree(piece.shape);
    }
    if (record->enabled) cpSpaceRemoveBody(_space, record->body);
    cpBodyFree(record->body);
    RemoveMoving(record);
    _bodies[static_cast<size_t>(record->slot)] = _bodies.back();
    _bodies[static_cast<size_t>(record->slot)]->slot = record->slot;
    _bodies.pop_back();
    delete record;
  }
  BodyType Type(const Body* body) const override {
    switch (cpBodyGetType(C(body)->body)) {
      case CP_BODY_TYPE_STATIC: return BodyType::Static;
      case CP_BODY_TYPE_KINEMATIC: return BodyType::Kinematic;
      case CP_BODY_TYPE_DYNAMIC: break;
    }
    return BodyType::Dynamic;
  }
  // The pieces leave the space and come back, so that every contact of the
  // body is judged anew (Chipmunk keeps a pair it once refused refused until
  // it separates).
  void SetType(Body* body, BodyType type) override {
    ChipBody* record = C(body);
    if (Type(body) == type) return;
    RemovePieces(*record);
    cpBodySetType(record->body, ToChipmunk(type));
    AddPieces(*record);
    if (type == BodyType::Static)
      RemoveMoving(record);
    else
      AddMoving(record);
    ApplyMass(*record);
  }
  void SetMotion(Body* body, const Motion& motion) override {
    C(body)->motion = motion;
    ApplyMass(*C(body));
  }
  void ResetMass(Body* body, float mass) override {
    C(body)->motion.mass = mass;
    C(body)->sweepStale = true;
    ApplyMass(*C(body));
  }
  BodyFrame Frame(const Body* body) const override {
    const cpVect rotation = cpBodyGetRotation(C(body)->body);
    return BodyFrame{Position(body), static_cast<float>(rotation.x),
                     static_cast<float>(rotation.y)};
  }
  glm::vec2 Position(const Body* body) const override {
    return V(cpBodyGetPosition(C(body)->body));
  }
  float Angle(const Body* body) const override {
    return static_cast<float>(cpBodyGetAngle(C(body)->body));
  }
  void SetTransform(Body* body, glm::vec2 position, float angle) override {
    ChipBody* record = C(body);
    cpBodySetAngle(record->body, angle);            // turns about the centre of mass...
    cpBodySetPosition(record->body, Cp(position));  // ...so the origin is placed after
    if (record->enabled) cpSpaceReindexShapesForBody(_space, record->body);
  }
  glm::vec2 Velocity(const Body* body) const override {
    return V(cpBodyGetVelocity(C(body)->body));
  }
  void SetVelocity(Body* body, glm::vec2 velocity) override {
    ChipBody* record = C(body);
    if (cpBodyGetType(record->body) == CP_BODY_TYPE_STATIC) return;
    cpBodySetVelocity(record->body, Cp(velocity));
    if (velocity != glm::vec2(0.0f)) record->awake = true;
  }
  float AngularVelocity(const Body* body) const override {
    return static_cast<float>(cpBodyGetAngularVelocity(C(body)->body));
  }
  void SetAngularVelocity(Body* body, float radiansPerSecond) override {
    ChipBody* record = C(body);
    if (cpBodyGetType(record->body) == CP_BODY_TYPE_STATIC) return;
    cpBodySetAngularVelocity(record->body, radiansPerSecond);
    if (radiansPerSecond != 0.0f) record->awake = true;
  }
  bool IsAwake(const Body* body) const override {
    const ChipBody* record = C(body);
    switch (cpBodyGetType(record->body)) {
      case CP_BODY_TYPE_STATIC: return false;
      case CP_BODY_TYPE_KINEMATIC: return record->awake;
      case CP_BODY_TYPE_DYNAMIC: break;
    }
    return !cpBodyIsSleeping(record->body);
  }
  void SetAwake(Body* body, bool awake) override {
    ChipBody* record = C(body);
    record->awake = awake;
    if (cpBodyGetType(record->body) != CP_BODY_TYPE_DYNAMIC || !record->enabled) return;
    if (awake) {
      cpBodyActivate(record->body);
    } else {
      cpBodySetVelocity(record->body, cpvzero);
      cpBodySetAngularVelocity(record->body, 0.0);
      cpBodySleep(record->body);
    }
  }
  bool IsEnabled(const Body* body) const override { return C(body)->enabled; }
  void SetEnabled(Body* body, bool enabled) override {
    ChipBody* record = C(body);
    if (record->enabled == enabled) return;
    if (enabled) {
      record->enabled = true;
      cpSpaceAddBody(_space, record->body);
      AddPieces(*record);
    } else {
      RemovePieces(*record);
      cpSpaceRemoveBody(_space, record->body);
      record->enabled = false;
    }
  }
  float Mass(const Body* body) const override {
    return static_cast<float>(cpBodyGetMass(C(body)->body));
  }
  float Inertia(const Body* body) const override {
    return static_cast<float>(cpBodyGetMoment(C(body)->body));
  }
  void ApplyForce(Body* body, glm::vec2 force) override {
    if (!Moves(body)) return;
    cpBody* b = C(body)->body;
    cpBodyApplyForceAtWorldPoint(b, Cp(force), CentreOfMass(b));
  }
  void ApplyImpulse(Body* body, glm::vec2 impulse) override {
    if (!Moves(body)) return;
    cpBody* b = C(body)->body;
    cpBodyApplyImpulseAtWorldPoint(b, Cp(impulse), CentreOfMass(b));
  }
  void ApplyTorque(Body* body, float torque) override {
    if (!Moves(body)) return;
    cpBody* b = C(body)->body;
    cpBodySetTorque(b, cpBodyGetTorque(b) + torque);
  }
  void ApplyAngularImpulse(Body* body, float impulse) override {
    if (!Moves(body)) return;
    cpBody* b = C(body)->body;
    cpBodySetAngularVelocity(b, cpBodyGetAngularVelocity(b) + impulse / cpBodyGetMoment(b));
  }
  void EachTouching(Body* body, FunctionRef<void(uint32_t, uint32_t, Body*)> visit) override {
    struct Context {
      FunctionRef<void(uint32_t, uint32_t, Body*)>& visit;
    } context{visit};
    cpBodyEachArbiter(
        C(body)->body,
        [](cpBody*, cpArbiter* arbiter, void* data) {
          CP_ARBITER_GET_SHAPES(arbiter, a, b);
          static_cast<Context*>(data)->visit(ShapeUser(a), ShapeUser(b),
                                             Out(RecordOf(cpShapeGetBody(b))));
        },
        &context);
  }

  // --- Pieces ---
  int AddPieces(Body* body, const PlanarShape& outline, const PieceDef& def,
                Piece* out[kMaxPieces]) override {
    ChipBody* record = C(body);
    cpShape* shape = nullptr;
    using Kind = PlanarShape::Kind;
    if (outline.kind == Kind::Polygon) {
      cpVect points[kMaxPolygonPoints];
      for (int i = 0; i < outline.count; ++i) points[i] = Cp(outline.points[i]);
      shape = cpPolyShapeNew(record->body, outline.count, points, cpTransformIdentity, 0.0);
    } else if (outline.kind == Kind::Circle) {
      shape = cpCircleShapeNew(record->body, outline.radius, Cp(outline.a));
    } else if (outline.kind == Kind::Capsule) {
      shape = cpSegmentShapeNew(record->body, Cp(outline.a), Cp(outline.b), outline.radius);
    }
    if (!shape) return 0;
    cpShapeSetUserData(shape, reinterpret_cast<cpDataPointer>(static_cast<uintptr_t>(def.user)));
    cpShapeSetFriction(shape, std::sqrt(def.friction));
    cpShapeSetElasticity(shape, def.restitution);
    cpShapeSetFilter(shape, def.sensor ? kSensorFilter : kSolidFilter);
    if (def.restitution > 0.0f) {
      MixRestitution();
      cpShapeSetCollisionType(shape, kBouncy);
    }
    if (record->enabled) cpSpaceAddShape(_space, shape);
    record->pieces.push_back({shape, outline, def.sensor});
    record->sweepStale = true;
    out[0] = Out(shape);
    return 1;
  }
  void DestroyPiece(Body* body, Piece* piece) override {
    ChipBody* record = C(body);
    cpShape* shape = S(piece);
    if (record->enabled) cpSpaceRemoveShape(_space, shape);
    std::erase_if(record->pieces, [shape](const ChipPiece& p) { return p.shape == shape; });
    cpShapeFree(shape);
    record->sweepStale = true;
  }
  uint32_t UserOf(const Piece* piece) const override { return ShapeUser(S(piece)); }
  Bounds BoundsOf(const Piece* piece) const override {
    const cpBB box = cpShapeGetBB(S(piece));
    return Bounds{glm::vec2(box.l, box.b), glm::vec2(box.r, box.t)};
  }
  void Refilter(Piece* piece) override {
    cpShape* shape = S(piece);
    if (!cpShapeGetSpace(shape)) return;
    cpSpaceRemoveShape(_space, shape);
    cpSpaceAddShape(_space, shape);
  }
  bool Overlap(const Piece* a, const Piece* b) const override {
    return cpBBIntersects(cpShapeGetBB(S(a)), cpShapeGetBB(S(b))) &&
           cpShapesCollide(S(a), S(b)).count > 0;
  }
  bool OverlapCircle(const Piece* piece, glm::vec2 centre, float radius) const override {
    cpCircleShapeSetRadius(_probe, std::max<double>(radius, 1e-6));
    cpCircleShapeSetOffset(_probe, Cp(centre));
    cpShapeUpdate(_probe, cpTransformIdentity);
    return cpShapesCollide(_probe, S(piece)).count > 0;
  }

  // --- Queries ---
  void QueryBounds(const Bounds& box, FunctionRef<bool(Piece*)> visit) const override {
    struct Context {
      FunctionRef<bool(Piece*)>& visit;
      bool going = true;
    } context{visit};
    cpSpaceBBQuery(
        _space, cpBBNew(box.lower.x, box.lower.y, box.upper.x, box.upper.y), CP_SHAPE_FILTER_ALL,
        [](cpShape* shape, void* data) {
          auto* c = static_cast<Context*>(data);
          if (c->going) c->going = c->visit(Out(shape));
        },
        &context);
  }
  // Chipmunk's segment query finds where the segment enters a piece, not a
  // piece it starts inside: those come from a point query at the start.
  void CastSegment(glm::vec2 from, glm::vec2 to,
                   FunctionRef<float(Piece*, float)> visit) const override {
    cpSpacePointQuery(
        _space, Cp(from), 0.0, CP_SHAPE_FILTER_ALL,
        [](cpShape* shape, cpVect, cpFloat, cpVect, void* data) {
          (*static_cast<FunctionRef<float(Piece*, float)>*>(data))(Out(shape), 1.0f);
        },
        &visit);
    cpSpaceSegmentQuery(
        _space, Cp(from), Cp(to), 0.0, CP_SHAPE_FILTER_ALL,
        [](cpShape* shape, cpVect, cpVect, cpFloat, void* data) {
          (*static_cast<FunctionRef<float(Piece*, float)>*>(data))(Out(shape), 1.0f);
        },
        &visit);
  }

 private:
  static cpBool Begin(cpArbiter* arbiter, cpSpace*, cpDataPointer data) {
    CP_ARBITER_GET_BODIES(arbiter, bodyA, bodyB);
    if (cpBodyGetType(bodyA) != CP_BODY_TYPE_DYNAMIC &&
        cpBodyGetType(bodyB) != CP_BODY_TYPE_DYNAMIC)
      return cpFalse;  // as in Box2D, contacts need a dynamic body
    StepListener* listener = static_cast<ChipmunkBackend*>(data)->_listener;
    if (!listener) return cpTrue;
    CP_ARBITER_GET_SHAPES(arbiter, a, b);
    if (!listener->ShouldCollide(ShapeUser(a), ShapeUser(b))) return cpFalse;
    listener->ContactBegan(ShapeUser(a), ShapeUser(b));
    return cpTrue;
  }
  static cpBool LargerRestitution(cpArbiter* arbiter, cpSpace*, cpDataPointer) {
    CP_ARBITER_GET_SHAPES(arbiter, a, b);
    cpArbiterSetRestitution(arbiter, std::max(cpShapeGetElasticity(a), cpShapeGetElasticity(b)));
    return cpTrue;
  }
  void MixRestitution() {
    if (_mixesRestitution) return;
    _mixesRestitution = true;
    cpSpaceAddWildcardHandler(_space, kBouncy)->preSolveFunc = LargerRestitution;
  }

  static bool Moves(const Body* body) {
    return cpBodyGetType(C(body)->body) == CP_BODY_TYPE_DYNAMIC;
  }
  static cpVect CentreOfMass(cpBody* body) {
    return cpBodyLocalToWorld(body, cpBodyGetCenterOfGravity(body));
  }

  void AddMoving(ChipBody* record) {
    if (record->movingSlot >= 0) return;
    record->movingSlot = static_cast<int32_t>(_moving.size());
    _moving.push_back(record);
  }
  void RemoveMoving(ChipBody* record) {
    if (record->movingSlot < 0) return;
    _moving[static_cast<size_t>(record->movingSlot)] = _moving.back();
    _moving[static_cast<size_t>(record->movingSlot)]->movingSlot = record->movingSlot;
    _moving.pop_back();
    record->movingSlot = -1;
  }
  void RemovePieces(ChipBody& record) {
    if (!record.enabled) return;
    for (const ChipPiece& piece : record.pieces) cpSpaceRemoveShape(_space, piece.shape);
  }
  void AddPieces(ChipBody& record) {
    if (!record.enabled) return;
    for (const ChipPiece& piece : record.pieces) cpSpaceAddShape(_space, piece.shape);
  }

  void ApplyMass(ChipBody& record);
  void UpdateSweep(ChipBody& record);
  void LimitFastBodies(float dt);
  void MoveBodies(float dt);

  StepListener* _listener;
  cpSpace* _space;
  cpBody* _probeBody;
  cpShape* _probe;
  std::vector<ChipBody*> _bodies;  // every body, for the count and the clean-up
  std::vector<ChipBody*> _moving;  // the dynamic and kinematic ones, which MoveBodies moves
  bool _mixesRestitution = false;
};

// The mass as set, centred and spread like the solid pieces (density 1, then
// scaled; without any, the inertia of a unit cube). Chipmunk's own mass from
// shapes would need densities on them. The origin and velocity are kept.
void ChipmunkBackend::ApplyMass(ChipBody& record) {
  cpBody* body = record.body;
  if (cpBodyGetType(body) != CP_BODY_TYPE_DYNAMIC) return;
  double area = 0.0, originMoment = 0.0;
  cpVect weighted = cpvzero;
  for (const ChipPiece& piece : record.pieces) {
    if (piece.sensor) continue;
    const PieceMass part = MassOf(piece.outline);
    area += part.area;
    originMoment += part.moment;
    weighted = cpvadd(weighted, cpvmult(part.centre, part.area));
  }
  const double mass = record.motion.mass;
  cpVect cog = cpvzero;
  double moment = mass / 6.0;
  if (area > 1e-12) {
    cog = cpvmult(weighted, 1.0 / area);
    moment = originMoment * mass / area - mass * cpvlengthsq(cog);
  }
  if (record.motion.fixedRotation || !(moment > 0.0))
    moment = record.motion.fixedRotation ? INFINITY : mass / 6.0;
  const cpVect origin = cpBodyGetPosition(body);
  const cpVect velocity = cpBodyGetVelocity(body);
  cpBodySetMass(body, mass);
  cpBodySetMoment(body, moment);
  cpBodySetCenterOfGravity(body, cog);
  cpBodySetPosition(body, origin);
  cpBodySetVelocity(body, velocity);
}

// The inner radius of the body's solid pieces about its centre of mass, and
// the collider that stands for the body when the world is asked whether its
// sweep may meet a piece.
void ChipmunkBackend::UpdateSweep(ChipBody& record) {
  record.sweepStale = false;
  record.sweepRadius = 0.0;
  const cpVect cog = cpBodyGetCenterOfGravity(record.body);
  double radius = INFINITY;
  for (const ChipPiece& piece : record.pieces) {
    if (piece.sensor) continue;
    if (radius == INFINITY) record.sweepUser = ShapeUser(piece.shape);
    radius = std::min(radius, InnerRadius(piece.outline, V(cog)));
  }
  if (radius < INFINITY) record.sweepRadius = radius;
}

// Chipmunk has no continuous collision: a body faster than its own size per
// step could pass a thin floor or sink deep into the wall. After the solve,
// each body that would move farther than its inner radius sweeps that circle
// along its motion; at the first static or kinematic solid piece its contacts
// may meet, it keeps only the speed into that piece that brings it there
// (plus the collision slop, so that the contact is made in the next step).
// Its speed along the surface is kept.
void ChipmunkBackend::LimitFastBodies(float dt) {
  struct Sweep {
    ChipmunkBackend* self;
    cpBody* body;
    uint32_t user;
    double alpha = 2.0;
    cpVect normal = cpvzero;
  };
  for (ChipBody* record : _moving) {
    cpBody* body = record->body;
    if (!record->enabled || cpBodyIsSleeping(body) || cpBodyGetType(body) != CP_BODY_TYPE_DYNAMIC)
      continue;
    if (record->sweepStale) UpdateSweep(*record);
    const double radius = record->sweepRadius;
    const cpVect velocity = cpvadd(body->v, body->v_bias);
    const cpVect travel = cpvmult(velocity, dt);
    if (radius <= 0.0 || cpvlengthsq(travel) <= radius * radius) continue;
    const cpVect from = CentreOfMass(body);
    Sweep sweep{this, body, record->sweepUser};
    cpSpaceSegmentQuery(
        _space, from, cpvadd(from, travel), radius, kSolidFilter,
        [](cpShape* shape, cpVect, cpVect normal, cpFloat alpha, void* data) {
          auto* sweep = static_cast<Sweep*>(data);
          const cpBody* other = cpShapeGetBody(shape);
          if (other == sweep->body ||
              cpBodyGetType(const_cast<cpBody*>(other)) == CP_BODY_TYPE_DYNAMIC ||
              alpha >= sweep->alpha)
            return;
          StepListener* listener = sweep->self->_listener;
          if (listener && !listener->ShouldCollide(sweep->user, ShapeUser(shape))) return;
          sweep->alpha = alpha;
          sweep->normal = normal;
        },
        &sweep);
    if (sweep.alpha > 1.0) continue;
    const double into = -cpvdot(velocity, sweep.normal);
    const double allowed = sweep.alpha * into + kSweepSkin / dt;
    // Written as the step's own integration does, which keeps the body's
    // sleep timer running (cpBodySetVelocity would wake it).
    if (into > allowed) body->v = cpvadd(body->v, cpvmult(sweep.normal, into - allowed));
  }
}

// Chipmunk's own step moves bodies first and then finds and solves their
// contacts; Box2D solves first and then moves. In Chipmunk's order a body
// whose velocity code sets every step (the steered drill head) moves that far
// into what it touches before any contact pushes back, presses half a block
// deep into the wall and bulldozes jammed piles, and a fast body's sweep
// would look at a velocity the solve is about to change. So the step's own
// position update does nothing (each body's position function is empty) and
// the bodies move here, after the solve, by Chipmunk's own update; their
// pieces are reindexed for the trigger queries and rays that follow.
void ChipmunkBackend::MoveBodies(float dt) {
  for (ChipBody* record : _moving) {
    cpBody* body = record->body;
    if (!record->enabled || cpBodyIsSleeping(body)) continue;
    cpBodyUpdatePosition(body, dt);
    if (!record->pieces.empty()) cpSpaceReindexShapesForBody(_space, body);
  }
}

}  // namespace

std::unique_ptr<Backend> MakeChipmunkBackend(StepListener* listener) {
  return std::make_unique<ChipmunkBackend>(listener);
}

}  // namespace dh::physics
