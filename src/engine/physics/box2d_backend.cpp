// The Box2D 2.4 back end. A body is a b2Body, a piece a b2Fixture; both carry
// the world's number in their user data. Box2D's own contact filter and
// listener hand the world its say on contacts.
//
// Box2D's continuous collision is off: it walks the world's whole contact
// list once for every time-of-impact event of a step, and a step with a few
// hundred loose blocks has thousands of contacts and, where the drill head
// shoves through a pile, hundreds of events (a missile salvo's dig stepped in
// 7.1 ms at the 99th percentile with it, 1.8 ms with this). Instead, after each
// step a body that moved farther than its own inner radius sweeps that
// circle back along its motion against static and kinematic pieces, and
// stops where it first met one, without its speed into it (see
// StopFastBodies); the Chipmunk back end does the same before it moves its
// bodies.

#include <algorithm>
#include <vector>

#include <box2d/b2_distance.h>
#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>

#include "physics/backend.h"

namespace dh::physics {
namespace {

b2Body* B(Body* body) { return reinterpret_cast<b2Body*>(body); }
const b2Body* B(const Body* body) { return reinterpret_cast<const b2Body*>(body); }
Body* Out(b2Body* body) { return reinterpret_cast<Body*>(body); }
b2Fixture* F(Piece* piece) { return reinterpret_cast<b2Fixture*>(piece); }
const b2Fixture* F(const Piece* piece) { return reinterpret_cast<const b2Fixture*>(piece); }
Piece* Out(b2Fixture* fixture) { return reinterpret_cast<Piece*>(fixture); }

b2Vec2 V(glm::vec2 v) { return b2Vec2(v.x, v.y); }
glm::vec2 V(b2Vec2 v) { return glm::vec2(v.x, v.y); }
uint32_t FixtureUser(const b2Fixture* f) {
  return static_cast<uint32_t>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

b2BodyType ToBox2D(BodyType type) {
  switch (type) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Dynamic: break;
  }
  return b2_dynamicBody;
}

// Exact overlap by distance: polygons carry a thin collision skin, which is
// left out, so overlap is judged on the true outlines.
bool ShapesOverlap(const b2Shape* x, const b2Transform& xfX, const b2Shape* y,
                   const b2Transform& xfY) {
  b2DistanceInput input;
  input.proxyA.Set(x, 0);
  input.proxyB.Set(y, 0);
  if (x->GetType() == b2Shape::e_polygon) input.proxyA.m_radius = 0.0f;
  if (y->GetType() == b2Shape::e_polygon) input.proxyB.m_radius = 0.0f;
  input.transformA = xfX;
  input.transformB = xfY;
  input.useRadii = true;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  return output.distance < 10.0f * b2_epsilon;
}

// The distance from the body's centre of mass to the nearest side of its
// solid pieces (0 when the centre lies outside one of them): a circle of that
// radius about it stays inside the body. `solid` is set to its first solid
// piece, which stands for the body when the world is asked about contacts.
float BodyInnerRadius(const b2Body& body, const b2Fixture*& solid) {
  const b2Vec2 centre = body.GetLocalCenter();
  float nearest = b2_maxFloat;
  for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
    if (f->IsSensor()) continue;
    solid = f;
    const b2Shape* shape = f->GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
      const auto* circle = static_cast<const b2CircleShape*>(shape);
      nearest = std::min(nearest, circle->m_radius - b2Distance(circle->m_p, centre));
    } else if (shape->GetType() == b2Shape::e_polygon) {
      const auto* polygon = static_cast<const b2PolygonShape*>(shape);
      for (int i = 0; i < polygon->m_count; ++i)
        nearest = std::min(nearest, b2Dot(polygon->m_normals[i], polygon->m_vertices[i] - centre));
    }
  }
  return solid ? std::max(nearest, 0.0f) : 0.0f;
}

class Box2DBackend final : public Backend, b2ContactFilter, b2ContactListener {
 public:
  explicit Box2DBackend(StepListener* listener)
      : _listener(listener), _world(b2Vec2(0.0f, -9.81f)) {
    _world.SetContactFilter(this);
    _world.SetContactListener(this);
    _world.SetContinuousPhysics(false);
  }

  // --- World ---
  void Step(float dt, int velocityIterations, int positionIterations) override {
    RememberStarts();
    _world.Step(dt, velocityIterations, positionIterations);
    StopFastBodies();
  }
  glm::vec2 Gravity() const override { return V(_world.GetGravity()); }
  void SetGravity(glm::vec2 gravity) override {
    _world.SetGravity(V(gravity));
    for (b2Body* b = _world.GetBodyList(); b; b = b->GetNext())
      if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
  }
  int BodyCount() const override { return _world.GetBodyCount(); }
  int ContactCount() const override { return _world.GetContactCount(); }

  // --- Bodies ---
  Body* CreateBody(const BodyDef& def) override {
    b2BodyDef bodyDef;
    bodyDef.type = ToBox2D(def.type);
    bodyDef.position = V(def.position);
    bodyDef.angle = def.angle;
    bodyDef.awake = def.awake;
    bodyDef.userData.pointer = def.user;
    return Out(_world.CreateBody(&bodyDef));
  }
  void DestroyBody(Body* body) override { _world.DestroyBody(B(body)); }
  BodyType Type(const Body* body) const override {
    switch (B(body)->GetType()) {
      case b2_staticBody: return BodyType::Static;
      case b2_kinematicBody: return BodyType::Kinematic;
      case b2_dynamicBody: break;
    }
    return BodyType::Dynamic;
  }
  void SetType(Body* body, BodyType type) override {
    b2Body* b = B(body);
    b->SetType(ToBox2D(type));
    if (type != BodyType::Dynamic) {
      b->SetLinearVelocity(b2Vec2(0, 0));
      b->SetAngularVelocity(0);
    }
  }
  void SetMotion(Body* body, const Motion& motion) override {
    b2Body* b = B(body);
    b->SetLinearDamping(motion.drag);
    b->SetAngularDamping(motion.angularDrag);
    b->SetGravityScale(motion.gravityScale);
    if (b->IsFixedRotation() != motion.fixedRotation) b->SetFixedRotation(motion.fixedRotation);
    ResetMass(body, motion.mass);
  }
  void ResetMass(Body* body, float mass) override {
    b2Body* b = B(body);
    if (b->GetType() != b2_dynamicBody) return;
    float area = 0, inertia = 0;
    b2Vec2 moment(0, 0);
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      if (f->IsSensor()) continue;
      b2MassData part;
      f->GetShape()->ComputeMass(&part, 1.0f);
      area += part.mass;
      moment += part.mass * part.center;
      inertia += part.I;
    }
    b2MassData data;
    data.mass = mass;
    if (area > b2_epsilon) {
      data.center = (1.0f / area) * moment;
      data.I = inertia * mass / area;
    } else {
      data.center.SetZero();
      data.I = mass / 6.0f;
    }
    const b2Vec2 velocity = b->GetLinearVelocity();
    b->SetMassData(&data);
    b->SetLinearVelocity(velocity);
  }
  BodyFrame Frame(const Body* body) const override {
    const b2Transform& xf = B(body)->GetTransform();
    return BodyFrame{V(xf.p), xf.q.c, xf.q.s};
  }
  glm::vec2 Position(const Body* body) const override { return V(B(body)->GetPosition()); }
  float Angle(const Body* body) const override { return B(body)->GetAngle(); }
  void SetTransform(Body* body, glm::vec2 position, float angle) override {
    B(body)->SetTransform(V(position), angle);
  }
  glm::vec2 Velocity(const Body* body) const override { return V(B(body)->GetLinearVelocity()); }
  void SetVelocity(Body* body, glm::vec2 velocity) override {
    B(body)->SetLinearVelocity(V(velocity));
  }
  float AngularVelocity(const Body* body) const override { return B(body)->GetAngularVelocity(); }
  void SetAngularVelocity(Body* body, float radiansPerSecond) override {
    B(body)->SetAngularVelocity(radiansPerSecond);
  }
  bool IsAwake(const Body* body) const override { return B(body)->IsAwake(); }
  void SetAwake(Body* body, bool awake) override { B(body)->SetAwake(awake); }
  bool IsEnabled(const Body* body) const override { return B(body)->IsEnabled(); }
  void SetEnabled(Body* body, bool enabled) override {
    if (B(body)->IsEnabled() != enabled) B(body)->SetEnabled(enabled);
  }
  float Mass(const Body* body) const override { return B(body)->GetMass(); }
  float Inertia(const Body* body) const override { return B(body)->GetInertia(); }
  void ApplyForce(Body* body, glm::vec2 force) override {
    B(body)->ApplyForceToCenter(V(force), true);
  }
  void ApplyImpulse(Body* body, glm::vec2 impulse) override {
    B(body)->ApplyLinearImpulseToCenter(V(impulse), true);
  }
  void ApplyTorque(Body* body, float torque) override { B(body)->ApplyTorque(torque, true); }
  void ApplyAngularImpulse(Body* body, float impulse) override {
    B(body)->ApplyAngularImpulse(impulse, true);
  }
  void EachTouching(Body* body, FunctionRef<void(uint32_t, uint32_t, Body*)> visit) override {
    for (b2ContactEdge* edge = B(body)->GetContactList(); edge; edge = edge->next) {
      b2Contact* contact = edge->contact;
      if (!contact->IsTouching()) continue;
      visit(FixtureUser(contact->GetFixtureA()), FixtureUser(contact->GetFixtureB()),
            Out(edge->other));
    }
  }

  // --- Pieces ---
  // A capsule is two circles and the box between them.
  int AddPieces(Body* body, const PlanarShape& outline, const PieceDef& def,
                Piece* out[kMaxPieces]) override {
    b2FixtureDef fixture;
    fixture.friction = def.friction;
    fixture.restitution = def.restitution;
    fixture.isSensor = def.sensor;
    fixture.density = 0.0f;  // bodies get their mass from ResetMass
    fixture.userData.pointer = def.user;
    int count = 0;
    auto add = [&](const b2Shape& s) {
      fixture.shape = &s;
      out[count++] = Out(B(body)->CreateFixture(&fixture));
    };
    using Kind = PlanarShape::Kind;
    if (outline.kind == Kind::Polygon) {
      b2Vec2 points[kMaxPolygonPoints];
      for (int i = 0; i < outline.count; ++i) points[i] = V(outline.points[i]);
      b2PolygonShape polygon;
      polygon.Set(points, outline.count);
      add(polygon);
    } else if (outline.kind == Kind::Circle || outline.kind == Kind::Capsule) {
      b2CircleShape circle;
      circle.m_radius = outline.radius;
      circle.m_p = V(outline.a);
      add(circle);
      if (outline.kind == Kind::Capsule) {
        circle.m_p = V(outline.b);
        add(circle);
        // The straight part between the two end circles.
        b2Vec2 side = V(outline.b) - V(outline.a);
        side.Normalize();
        side = outline.radius * b2Vec2(-side.y, side.x);
        const b2Vec2 a = V(outline.a), b = V(outline.b);
        const b2Vec2 corners[4] = {a - side, b - side, b + side, a + side};
        b2PolygonShape middle;
        middle.Set(corners, 4);
        add(middle);
      }
    }
    return count;
  }
  void DestroyPiece(Body* body, Piece* piece) override { B(body)->DestroyFixture(F(piece)); }
  uint32_t UserOf(const Piece* piece) const override { return FixtureUser(F(piece)); }
  Bounds BoundsOf(const Piece* piece) const override {
    const b2AABB& box = F(piece)->GetAABB(0);
    return Bounds{V(box.lowerBound), V(box.upperBound)};
  }
  void Refilter(Piece* piece) override { F(piece)->Refilter(); }
  bool Overlap(const Piece* a, const Piece* b) const override {
    const b2Fixture* x = F(a);
    const b2Fixture* y = F(b);
    return b2TestOverlap(x->GetAABB(0), y->GetAABB(0)) &&
           ShapesOverlap(x->GetShape(), x->GetBody()->GetTransform(), y->GetShape(),
                         y->GetBody()->GetTransform());
  }
  bool OverlapCircle(const Piece* piece, glm::vec2 centre, float radius) const override {
    b2CircleShape circle;
    circle.m_radius = std::max(radius, b2_epsilon);
    circle.m_p = V(centre);
    b2Transform identity;
    identity.SetIdentity();
    const b2Fixture* f = F(piece);
    return ShapesOverlap(&circle, identity, f->GetShape(), f->GetBody()->GetTransform());
  }

  // --- Queries ---
  void QueryBounds(const Bounds& box, FunctionRef<bool(Piece*)> visit) const override {
    struct Query final : b2QueryCallback {
      FunctionRef<bool(Piece*)>& visit;
      explicit Query(FunctionRef<bool(Piece*)>& v) : visit(v) {}
      bool ReportFixture(b2Fixture* fixture) override { return visit(Out(fixture)); }
    } query(visit);
    b2AABB aabb;
    aabb.lowerBound = V(box.lower);
    aabb.upperBound = V(box.upper);
    _world.QueryAABB(&query, aabb);
  }
  // Walks the broad phase's tree along the segment, shortening the walk to
  // what the visitor still wants.
  void CastSegment(glm::vec2 from, glm::vec2 to,
                   FunctionRef<float(Piece*, float)> visit) const override {
    const b2BroadPhase& broadPhase = _world.GetContactManager().m_broadPhase;
    struct Walk final {
      const b2BroadPhase& broadPhase;
      FunctionRef<float(Piece*, float)>& visit;
      float RayCastCallback(const b2RayCastInput& input, int32 proxy) {
        b2Fixture* fixture = static_cast<b2FixtureProxy*>(broadPhase.GetUserData(proxy))->fixture;
        return std::min(visit(Out(fixture), input.maxFraction), input.maxFraction);
      }
    } walk{broadPhase, visit};
    b2RayCastInput input;
    input.p1 = V(from);
    input.p2 = V(to);
    input.maxFraction = 1.0f;
    broadPhase.RayCast(&walk, input);
  }

 private:
  // b2ContactFilter: sensors never touch; the world judges the rest.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    if (a->IsSensor() || b->IsSensor()) return false;
    return !_listener || _listener->ShouldCollide(FixtureUser(a), FixtureUser(b));
  }
  // b2ContactListener: called inside the step; the world only records it.
  void BeginContact(b2Contact* contact) override {
    const b2Fixture* a = contact->GetFixtureA();
    const b2Fixture* b = contact->GetFixtureB();
    if (a->IsSensor() || b->IsSensor() || !_listener) return;
    _listener->ContactBegan(FixtureUser(a), FixtureUser(b));
  }

  // Where each dynamic body's centre of mass stood before the step.
  void RememberStarts() {
    _starts.clear();
    for (b2Body* b = _world.GetBodyList(); b; b = b->GetNext())
      if (b->GetType() == b2_dynamicBody && b->IsEnabled())
        _starts.push_back(Start{b, b->GetWorldCenter()});
  }
  void StopFastBodies() {
    for (const Start& start : _starts) {
      b2Body* b = start.body;
      if (!b->IsAwake()) continue;
      const b2Vec2 travel = b->GetWorldCenter() - start.centre;
      if (travel.LengthSquared() <= kSlowTravel * kSlowTravel) continue;
      const b2Fixture* solid = nullptr;
      const float radius = BodyInnerRadius(*b, solid);
      if (radius <= 0.0f || travel.LengthSquared() <= radius * radius) continue;
      StopAtFirstHit(*b, *solid, start.centre, radius);
    }
  }
  void StopAtFirstHit(b2Body& body, const b2Fixture& solid, b2Vec2 from, float radius);

  struct Start {
    b2Body* body;
    b2Vec2 centre;
  };
  // A move this short stays within Box2D's collision skin: nothing to sweep.
  static constexpr float kSlowTravel = 2.0f * b2_linearSlop;

  StepListener* _listener;
  b2World _world;
  std::vector<Start> _starts;
};

// The body's inner circle swept from `from` to where the step left its centre:
// at the first static or kinematic solid piece it may touch, the body goes
// back to where the circle meets it and loses its speed into it; its speed
// along the surface and its turn are kept. Its outline then overlaps the
// piece a little, and the next step's contact pushes it out.
void Box2DBackend::StopAtFirstHit(b2Body& body, const b2Fixture& solid, b2Vec2 from, float radius) {
  const b2Vec2 to = body.GetWorldCenter();
  b2CircleShape probe;
  probe.m_radius = radius;
  b2AABB swept;
  swept.lowerBound = b2Min(from, to) - b2Vec2(radius, radius);
  swept.upperBound = b2Max(from, to) + b2Vec2(radius, radius);
  struct Query final : b2QueryCallback {
    Box2DBackend& self;
    const b2Body& body;
    uint32_t user;
    b2TOIInput input;
    float first = 1.0f;
    const b2Fixture* hit = nullptr;
    Query(Box2DBackend& s, const b2Body& b, uint32_t u) : self(s), body(b), user(u) {}
    bool ReportFixture(b2Fixture* fixture) override {
      const b2Body* other = fixture->GetBody();
      if (other == &body || fixture->IsSensor() || other->GetType() == b2_dynamicBody) return true;
      if (self._listener && !self._listener->ShouldCollide(user, FixtureUser(fixture))) return true;
      input.proxyB.Set(fixture->GetShape(), 0);
      input.sweepB.localCenter.SetZero();
      input.sweepB.c0 = input.sweepB.c = other->GetPosition();
      input.sweepB.a0 = input.sweepB.a = other->GetAngle();
      input.sweepB.alpha0 = 0.0f;
      b2TOIOutput output;
      b2TimeOfImpact(&output, &input);
      // Touching already as the step began: that contact is the solver's.
      if (output.state == b2TOIOutput::e_touching && output.t > 0.0f && output.t < first) {
        first = output.t;
        hit = fixture;
      }
      return true;
    }
  } query(*this, body, FixtureUser(&solid));
  query.input.proxyA.Set(&probe, 0);
  query.input.sweepA.localCenter.SetZero();
  query.input.sweepA.c0 = from;
  query.input.sweepA.c = to;
  query.input.sweepA.a0 = query.input.sweepA.a = 0.0f;
  query.input.sweepA.alpha0 = 0.0f;
  query.input.tMax = 1.0f;
  _world.QueryAABB(&query, swept);
  if (!query.hit) return;

  const b2Vec2 centre = from + query.first * (to - from);
  // The direction into the piece, from the circle's centre to its nearest point.
  b2DistanceInput between;
  between.proxyA.Set(&probe, 0);
  between.proxyB.Set(query.hit->GetShape(), 0);
  between.transformA.Set(centre, 0.0f);
  between.transformB = query.hit->GetBody()->GetTransform();
  between.useRadii = false;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput nearest;
  b2Distance(&nearest, &cache, &between);
  b2Vec2 into = nearest.pointB - nearest.pointA;
  if (into.Normalize() < b2_epsilon) {
    into = to - from;
    into.Normalize();
  }
  b2Vec2 velocity = body.GetLinearVelocity();
  const float speedInto = b2Dot(velocity, into);
  if (speedInto > 0.0f) velocity -= speedInto * into;
  const float angle = body.GetAngle();
  body.SetTransform(centre - b2Mul(b2Rot(angle), body.GetLocalCenter()), angle);
  body.SetLinearVelocity(velocity);
}

}  // namespace

std::unique_ptr<Backend> MakeBox2DBackend(StepListener* listener) {
  return std::make_unique<Box2DBackend>(listener);
}

}  // namespace dh::physics
