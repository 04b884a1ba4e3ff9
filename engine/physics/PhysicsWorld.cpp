#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/FieldLimits.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/CollisionListener.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace ambient {

// One object of the Bullet world: a rigid body with its object's colliders, or one static collider.
struct PhysicsBody {
    std::uint32_t id = 0;
    Rigidbody* rigidbody = nullptr;
    std::vector<Collider*> colliders;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionObject> object;  // static colliders
    // The object's world pose as the world last saw or wrote it; a difference means someone moved it.
    Vector3 position;
    Quaternion rotation;
    Vector3 velocityBefore;  // at the start of the last step, for the contacts it made
    // A rigid body's physics poses at the ends of the last two steps, drawn between.
    Vector3 previousPosition, currentPosition;
    Quaternion previousRotation, currentRotation;
    // The object's own local pose while it is drawn at an interpolated one.
    Vector3 heldLocalPosition;
    Quaternion heldLocalRotation;
    bool shown = false;
    bool trigger = false;

    btCollisionObject* Object() const {
        return body ? static_cast<btCollisionObject*>(body.get()) : object.get();
    }
    bool Dynamic() const { return rigidbody && !rigidbody->IsKinematic(); }
    SceneObject& Owner() const {
        return rigidbody ? rigidbody->GetSceneObject() : colliders.front()->GetSceneObject();
    }
};

namespace {

btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
bool Same(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool Same(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// A shape's extents after its object's scale, and a compound part's offset, are held within the
// scene's range, with a warning naming the collider's field: beyond it Bullet's bounds and inertia
// overflow (a package's radius of 3e38 gives the body a NaN pose on its first step). A nonzero
// extent under a millionth of a unit is raised to that, quietly: a scale of 1e-20 gives an inertia
// whose inverse overflows, and the contact a NaN for the body it touches.
constexpr float MAX_EXTENT = static_cast<float>(Transform::MAX_POSITION);
constexpr float MIN_EXTENT = 1e-6f;
constexpr float MAX_MASS = 1e9f;

float Extent(const Collider& c, std::string_view field, float v) {
    v = LimitMagnitude(c.GetSceneObject().Name(), field, v, MAX_EXTENT);
    return v != 0 && std::fabs(v) < MIN_EXTENT ? std::copysign(MIN_EXTENT, v) : v;
}

std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const ColliderGeometry& g,
                                            const Vector3& scale) {
    const Vector3 s(std::abs(scale.x), std::abs(scale.y), std::abs(scale.z));
    switch (g.shape) {
        case ColliderGeometry::Shape::Sphere:
            return std::make_unique<btSphereShape>(
                Extent(c, "SphereCollider._radius", g.radius * std::max({s.x, s.y, s.z})));
        case ColliderGeometry::Shape::Box:
            return std::make_unique<btBoxShape>(
                btVector3(Extent(c, "BoxCollider._size.x", g.size.x * s.x) * 0.5f,
                          Extent(c, "BoxCollider._size.y", g.size.y * s.y) * 0.5f,
                          Extent(c, "BoxCollider._size.z", g.size.z * s.z) * 0.5f));
        case ColliderGeometry::Shape::Capsule: {
            const int d = std::clamp(g.direction, 0, 2);
            const float axis[3] = {s.x, s.y, s.z};
            const float radius = Extent(c, "CapsuleCollider._radius",
                                        g.radius * std::max(axis[(d + 1) % 3], axis[(d + 2) % 3]));
            const float cylinder =
                std::max(0.0f, Extent(c, "CapsuleCollider._height", g.height * axis[d]) - 2 * radius);
            if (d == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
            if (d == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            return std::make_unique<btCapsuleShape>(radius, cylinder);
        }
    }
    return nullptr;
}

Vector3 Scaled(const Vector3& v, const Vector3& s) {
    return {v.x * s.x, v.y * s.y, v.z * s.z};
}

// What the world simulates the body with: a kinematic body has no mass (Bullet files it as static
// for that), a body without colliders the inertia of a ball of radius 0.5.
void MassOf(const PhysicsBody& b, btCollisionShape& shape, btScalar& mass, btVector3& inertia) {
    inertia.setValue(0, 0, 0);
    mass = 0;
    if (b.rigidbody->IsKinematic()) return;
    // At most a billion, with a warning: a package's 3e38 makes the body's weight infinite, and its
    // pose infinite then NaN on the first step.
    mass =
        LimitMagnitude(b.Owner().Name(), "Rigidbody._mass", std::max(b.rigidbody->Mass(), 1e-7f), MAX_MASS);
    if (b.empty) {
        const float i = 0.4f * mass * 0.25f;
        inertia.setValue(i, i, i);
    } else {
        shape.calculateLocalInertia(mass, inertia);
    }
}

// Static colliders never meet each other; kinematic bodies meet everything, so triggers see them.
constexpr int STATIC_GROUP = btBroadphaseProxy::StaticFilter;
constexpr int KINEMATIC_GROUP = btBroadphaseProxy::KinematicFilter;
constexpr int DYNAMIC_GROUP = btBroadphaseProxy::DefaultFilter;
constexpr int ALL = btBroadphaseProxy::AllFilter;

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btSphereShape probeShape{1.0f};
    btCollisionObject probe;
    Runtime* runtime = nullptr;

    // A touching pair of bodies, lower id first; the contact is the first point of its manifold.
    struct Pair {
        std::uint64_t key;
        PhysicsBody* a;
        PhysicsBody* b;
        Vector3 pointOnA, pointOnB, normalOnB;  // normalOnB points from b toward a
        bool trigger;
        bool operator<(const Pair& o) const { return key < o.key; }
    };
    std::vector<Pair> current, previous;
    std::vector<Pair> entered, left;

    Impl() {
        world.setGravity(btVector3(0, -9.81f, 0));
        probe.setCollisionShape(&probeShape);
    }
};

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    for (PhysicsBody* b : _bodies) {
        Extract(*b);
        delete b;
    }
    for (PhysicsBody* b : _released) delete b;
}

PhysicsWorld& PhysicsWorld::Of(Runtime& runtime) {
    PhysicsWorld& w = runtime.Context().Get<PhysicsWorld>();
    if (!w._attached) {
        w._attached = true;
        w._impl->runtime = &runtime;
        runtime.SetPhysicsStep([&w](float dt) { w.Step(dt); });
        runtime.SetRenderPoseHooks([&w](float fraction) { w.ShowInterpolatedPoses(fraction); },
                                   [&w] { w.RestorePoses(); });
    }
    return w;
}

PhysicsWorld& PhysicsWorld::Current() {
    Runtime* r = Runtime::Current();
    if (!r) throw std::logic_error("no current runtime for the physics world");
    return Of(*r);
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    _gravity = gravity;
    _impl->world.setGravity(ToBt(gravity));
    for (PhysicsBody* b : _bodies)
        if (b->body && b->rigidbody->UseGravity()) b->body->setGravity(ToBt(gravity));
}

// ---------------------------------------------------------------- membership

PhysicsBody* PhysicsWorld::NewBody() {
    auto* b = new PhysicsBody();
    b->id = _nextId++;
    _bodies.push_back(b);  // ids only grow, so the list stays ordered by id
    return b;
}

PhysicsBody* PhysicsWorld::FindById(std::uint32_t id) const {
    auto it = std::lower_bound(_bodies.begin(), _bodies.end(), id,
                               [](const PhysicsBody* b, std::uint32_t v) { return b->id < v; });
    return it != _bodies.end() && (*it)->id == id ? *it : nullptr;
}

void PhysicsWorld::Release(PhysicsBody* b) {
    auto it = std::lower_bound(_bodies.begin(), _bodies.end(), b->id,
                               [](const PhysicsBody* x, std::uint32_t v) { return x->id < v; });
    if (it != _bodies.end() && *it == b) _bodies.erase(it);
    // A pair collected this step may still point at it.
    if (_notifying)
        _released.push_back(b);
    else
        delete b;
}

void PhysicsWorld::Insert(PhysicsBody& b) {
    Impl& im = *_impl;
    b.shapes.clear();
    b.compound.reset();
    b.empty.reset();
    btCollisionShape* shape = nullptr;
    bool allTriggers = !b.colliders.empty();
    bool offset = false;
    for (Collider* c : b.colliders) {
        const ColliderGeometry g = c->Geometry();
        b.shapes.push_back(MakeShape(*c, g, c->GetTransform().LossyScale()));
        allTriggers = allTriggers && c->IsTrigger();
        offset = offset || !Same(g.center, Vector3());
    }
    if (b.shapes.size() == 1 && !offset) {
        shape = b.shapes.front().get();
    } else if (!b.shapes.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, int(b.shapes.size()));
        for (size_t i = 0; i < b.shapes.size(); ++i) {
            Collider* c = b.colliders[i];
            btTransform local = btTransform::getIdentity();
            const Vector3 at = Scaled(c->Center(), c->GetTransform().LossyScale());
            const std::string& name = c->GetSceneObject().Name();
            local.setOrigin(btVector3(LimitMagnitude(name, "Collider._center.x", at.x, MAX_EXTENT),
                                      LimitMagnitude(name, "Collider._center.y", at.y, MAX_EXTENT),
                                      LimitMagnitude(name, "Collider._center.z", at.z, MAX_EXTENT)));
            b.compound->addChildShape(local, b.shapes[i].get());
        }
        shape = b.compound.get();
    } else {
        b.empty = std::make_unique<btEmptyShape>();
        shape = b.empty.get();
    }
    b.trigger = allTriggers;

    const Transform& t = b.Owner().GetTransform();
    b.position = t.Position();
    b.rotation = t.Rotation();
    Settle(b);
    const btTransform pose(ToBt(b.rotation), ToBt(b.position));

    if (b.rigidbody) {
        Rigidbody& rb = *b.rigidbody;
        const bool kinematic = rb.IsKinematic();
        btScalar mass;
        btVector3 inertia;
        MassOf(b, *shape, mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = pose;
        info.m_linearDamping = 0;  // drag is applied before the step, in its own form
        info.m_angularDamping = 0;
        if (!b.colliders.empty()) {
            info.m_friction = b.colliders.front()->Friction();
            info.m_restitution = b.colliders.front()->Bounciness();
        }
        b.body = std::make_unique<btRigidBody>(info);
        btRigidBody& body = *b.body;
        int flags = body.getCollisionFlags();
        if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body.setCollisionFlags(flags);
        body.setFlags(rb.UseGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
        if (kinematic) body.setActivationState(DISABLE_DEACTIVATION);
        const int c = rb.Constraints();
        body.setLinearFactor(btVector3(c & Rigidbody::FREEZE_POSITION_X ? 0 : 1,
                                       c & Rigidbody::FREEZE_POSITION_Y ? 0 : 1,
                                       c & Rigidbody::FREEZE_POSITION_Z ? 0 : 1));
        body.setAngularFactor(btVector3(c & Rigidbody::FREEZE_ROTATION_X ? 0 : 1,
                                        c & Rigidbody::FREEZE_ROTATION_Y ? 0 : 1,
                                        c & Rigidbody::FREEZE_ROTATION_Z ? 0 : 1));
        body.setUserPointer(&b);
        body.setUserIndex(int(b.id));
        im.world.addRigidBody(&body, kinematic ? KINEMATIC_GROUP : DYNAMIC_GROUP, ALL);
        // Adding sets the world's gravity; a body without gravity keeps none.
        body.setGravity(rb.UseGravity() ? ToBt(_gravity) : btVector3(0, 0, 0));
    } else {
        b.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *b.object;
        o.setCollisionShape(shape);
        o.setWorldTransform(pose);
        o.setFriction(b.colliders.front()->Friction());
        o.setRestitution(b.colliders.front()->Bounciness());
        int flags = o.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
        if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        o.setUserPointer(&b);
        o.setUserIndex(int(b.id));
        im.world.addCollisionObject(&o, STATIC_GROUP, ALL ^ STATIC_GROUP);
    }
}

void PhysicsWorld::Extract(PhysicsBody& b) {
    if (b.body) {
        _impl->world.removeRigidBody(b.body.get());
        b.body.reset();
    }
    if (b.object) {
        _impl->world.removeCollisionObject(b.object.get());
        b.object.reset();
    }
    b.compound.reset();
    b.shapes.clear();
    b.empty.reset();
}

void PhysicsWorld::Add(Rigidbody& rb) {
    if (rb._link.body) return;
    PhysicsBody* b = NewBody();
    b->rigidbody = &rb;
    std::vector<Collider*> colliders;
    rb.GetSceneObject().GetComponents(colliders);
    for (Collider* c : colliders) {
        if (!c->IsActiveAndEnabled()) continue;
        if (PhysicsBody* old = c->_link.body) {  // a static collider until now
            Extract(*old);
            c->_link.body = nullptr;
            Release(old);
        }
        c->_link.body = b;
        b->colliders.push_back(c);
    }
    rb._link.body = b;
    Insert(*b);
    _rigidbodies.push_back(&rb);
    // Room for every body in the world's list of simulated ones, so that a switch from kinematic
    // never grows it.
    btAlignedObjectArray<btRigidBody*>& moving = _impl->world.getNonStaticRigidBodies();
    if (moving.capacity() < int(_rigidbodies.size())) moving.reserve(2 * int(_rigidbodies.size()));
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    PhysicsBody* b = rb._link.body;
    if (!b) return;
    rb._link.body = nullptr;
    Extract(*b);
    std::erase(_rigidbodies, &rb);
    std::vector<Collider*> colliders = std::move(b->colliders);
    for (Collider* c : colliders) c->_link.body = nullptr;
    Release(b);
    // Colliders left behind stand on their own.
    for (Collider* c : colliders)
        if (c->IsActiveAndEnabled()) Add(*c);
}

void PhysicsWorld::Add(Collider& c) {
    if (c._link.body) return;
    if (Rigidbody* rb = c.GetComponent<Rigidbody>(); rb && rb->_link.body) {
        PhysicsBody* b = rb->_link.body;
        c._link.body = b;
        b->colliders.push_back(&c);
        Rebuild(*rb);
        return;
    }
    PhysicsBody* b = NewBody();
    b->colliders.push_back(&c);
    c._link.body = b;
    Insert(*b);
}

void PhysicsWorld::Remove(Collider& c) {
    PhysicsBody* b = c._link.body;
    if (!b) return;
    c._link.body = nullptr;
    if (b->rigidbody) {
        std::erase(b->colliders, &c);
        Rebuild(*b->rigidbody);
        return;
    }
    Extract(*b);
    Release(b);
}

void PhysicsWorld::Rebuild(Rigidbody& rb) {
    PhysicsBody* b = rb._link.body;
    if (!b) return;
    // A simulated body keeps its motion through a change of shape; one made simulated starts at rest.
    const bool keep = b->body && !b->body->isStaticOrKinematicObject() && !rb.IsKinematic();
    const btVector3 v = keep ? b->body->getLinearVelocity() : btVector3(0, 0, 0);
    const btVector3 w = keep ? b->body->getAngularVelocity() : btVector3(0, 0, 0);
    Extract(*b);
    Insert(*b);
    b->body->setLinearVelocity(v);
    b->body->setAngularVelocity(w);
}

void PhysicsWorld::SwitchKinematic(Rigidbody& rb) {
    PhysicsBody* b = rb._link.body;
    if (!b || !b->body) return;
    btRigidBody& body = *b->body;
    const bool kinematic = rb.IsKinematic();
    if (body.isKinematicObject() == kinematic) return;
    // Where its object was moved since the last step, as a rebuilt body would start.
    Follow(*b);
    btScalar mass;
    btVector3 inertia;
    MassOf(*b, *body.getCollisionShape(), mass, inertia);
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    body.setCollisionFlags(kinematic ? body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT
                                     : body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // The world integrates, applies gravity to and puts to sleep the bodies of this list, which a
    // body without mass does not join when added. Its capacity is kept ahead by Add.
    btAlignedObjectArray<btRigidBody*>& moving = _impl->world.getNonStaticRigidBodies();
    if (kinematic)
        moving.remove(&body);
    else
        moving.push_back(&body);
    // Kinematic and simulated bodies pass the same filters, so the broadphase's pairs stay valid.
    body.getBroadphaseHandle()->m_collisionFilterGroup = kinematic ? KINEMATIC_GROUP : DYNAMIC_GROUP;
    body.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0);
    const btVector3 zero(0, 0, 0);
    body.setLinearVelocity(zero);
    body.setAngularVelocity(zero);
    body.clearForces();
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.setInterpolationLinearVelocity(zero);
    body.setInterpolationAngularVelocity(zero);
    body.setGravity(rb.UseGravity() ? ToBt(_gravity) : zero);
}

void PhysicsWorld::Rebuild(Collider& c) {
    PhysicsBody* b = c._link.body;
    if (!b) return;
    if (b->rigidbody) return Rebuild(*b->rigidbody);
    Extract(*b);
    Insert(*b);
}

// ---------------------------------------------------------------- queries

namespace {
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    std::span<Collider*> out;
    int count = 0;
    bool any = false;

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        const bool first = w0->getCollisionObject() == probe;
        const btCollisionObject* other = first ? w1->getCollisionObject() : w0->getCollisionObject();
        const int index = first ? index1 : index0;
        auto* b = static_cast<PhysicsBody*>(other->getUserPointer());
        if (!b || b->colliders.empty()) return 0;
        Add(b->compound && index >= 0 && size_t(index) < b->colliders.size() ? b->colliders[index]
                                                                             : b->colliders.front());
        return 0;
    }

    void Add(Collider* c) {
        any = true;
        for (int i = 0; i < count; ++i)
            if (out[i] == c) return;
        if (size_t(count) < out.size()) out[count++] = c;
    }
};
}  // namespace

namespace {
// The objects whose bounds touch a query sphere's. One whose bounds lie wholly inside the sphere
// overlaps it for certain and is taken without the narrow phase: for a sphere far larger than the
// pieces (a package's radius of 1e8 or 1e9) Bullet's penetration solver ran to its iteration limit
// on every piece, 15 times the frame's whole cost. A compound body and a piece the sphere's surface
// cuts go through the narrow phase as before, so ordinary queries find the same colliders in the
// same order.
struct SphereCandidates : btBroadphaseAabbCallback {
    btCollisionWorld* world;
    btCollisionObject* probe;
    OverlapCallback* cb;
    btVector3 centre;
    double radius;

    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (o == probe || !cb->needsCollision(o->getBroadphaseHandle())) return true;
        auto* b = static_cast<PhysicsBody*>(o->getUserPointer());
        if (b && !b->compound && !b->colliders.empty() && Inside(proxy->m_aabbMin, proxy->m_aabbMax)) {
            cb->Add(b->colliders.front());
            return true;
        }
        world->contactPairTest(probe, o, *cb);
        return true;
    }

    // Whether the farthest corner of the box is within the radius.
    bool Inside(const btVector3& low, const btVector3& high) const {
        double far = 0;
        for (int k = 0; k < 3; ++k) {
            const double d =
                std::max(std::fabs(double(low[k]) - centre[k]), std::fabs(double(high[k]) - centre[k]));
            far += d * d;
        }
        return far <= radius * radius;
    }
};

void QuerySphere(btCollisionWorld& world, btCollisionObject& probe, btSphereShape& shape,
                 const Vector3& center, float radius, OverlapCallback& cb) {
    shape.setUnscaledRadius(std::max(radius, 0.0f));
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    cb.probe = &probe;
    btVector3 low, high;
    shape.getAabb(probe.getWorldTransform(), low, high);
    SphereCandidates candidates;
    candidates.world = &world;
    candidates.probe = &probe;
    candidates.cb = &cb;
    candidates.centre = probe.getWorldTransform().getOrigin();
    candidates.radius = shape.getRadius();
    world.getBroadphase()->aabbTest(low, high, candidates);
}
}  // namespace

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::span<Collider*> results) {
    OverlapCallback cb;
    cb.out = results;
    QuerySphere(_impl->world, _impl->probe, _impl->probeShape, center, radius, cb);
    return cb.count;
}

bool PhysicsWorld::CheckSphere(const Vector3& center, float radius) {
    OverlapCallback cb;
    QuerySphere(_impl->world, _impl->probe, _impl->probeShape, center, radius, cb);
    return cb.any;
}

// ---------------------------------------------------------------- step

void PhysicsWorld::Follow(PhysicsBody& b) {
    const Transform& t = b.Owner().GetTransform();
    const Vector3 p = t.Position();
    const Quaternion q = t.Rotation();
    if (Same(p, b.position) && Same(q, b.rotation)) return;
    b.position = p;
    b.rotation = q;
    Settle(b);
    btCollisionObject* o = b.Object();
    o->setWorldTransform(btTransform(ToBt(q), ToBt(p)));
    if (b.Dynamic()) {
        b.body->setInterpolationWorldTransform(o->getWorldTransform());
        b.body->activate(true);
    }
}

void PhysicsWorld::Step(float dt) {
    Impl& im = *_impl;
    // Objects moved since the last step: kinematic bodies and static colliders follow them, a
    // simulated body is put there.
    for (PhysicsBody* b : _bodies) {
        Follow(*b);
        if (b->Dynamic()) {
            Rigidbody& rb = *b->rigidbody;
            if (rb.Drag() > 0)
                b->body->setLinearVelocity(b->body->getLinearVelocity() * (1 / (1 + rb.Drag() * dt)));
            if (rb.AngularDrag() > 0)
                b->body->setAngularVelocity(b->body->getAngularVelocity() *
                                            (1 / (1 + rb.AngularDrag() * dt)));
            b->velocityBefore = FromBt(b->body->getLinearVelocity());
        }
    }
    im.world.stepSimulation(dt, 0);
    for (PhysicsBody* b : _bodies) {
        if (!b->Dynamic() || !b->body->isActive()) continue;
        const btTransform& pose = b->body->getWorldTransform();
        Transform& t = b->Owner().GetTransform();
        t.SetPosition(FromBt(pose.getOrigin()));
        t.SetRotation(FromBt(pose.getRotation()));
        // What the object reads back, so that rounding through a parent does not count as a move.
        b->position = t.Position();
        b->rotation = t.Rotation();
    }
    Notify();
    // After the notifications: a pose a listener sets is where this step leaves the body.
    for (PhysicsBody* b : _bodies) {
        if (!b->rigidbody) continue;
        b->previousPosition = b->currentPosition;
        b->previousRotation = b->currentRotation;
        b->currentPosition = b->position;
        b->currentRotation = b->rotation;
    }
}

void PhysicsWorld::Settle(PhysicsBody& b) {
    b.previousPosition = b.currentPosition = b.position;
    b.previousRotation = b.currentRotation = b.rotation;
}

void PhysicsWorld::ShowInterpolatedPoses(float fraction) {
    for (PhysicsBody* b : _bodies) {
        if (!b->rigidbody || b->rigidbody->Interpolation() != RigidbodyInterpolation::Interpolate) continue;
        if (Same(b->previousPosition, b->currentPosition) && Same(b->previousRotation, b->currentRotation))
            continue;
        Transform& t = b->Owner().GetTransform();
        // Moved since the step by its object or a jump: drawn where it was put.
        if (!Same(t.Position(), b->currentPosition) || !Same(t.Rotation(), b->currentRotation)) continue;
        b->heldLocalPosition = t.LocalPosition();
        b->heldLocalRotation = t.LocalRotation();
        b->shown = true;
        t.SetPosition(Vector3::Lerp(b->previousPosition, b->currentPosition, fraction));
        t.SetRotation(Quaternion::Slerp(b->previousRotation, b->currentRotation, fraction));
    }
}

void PhysicsWorld::RestorePoses() {
    for (PhysicsBody* b : _bodies) {
        if (!b->shown) continue;
        b->shown = false;
        Transform& t = b->Owner().GetTransform();
        t.SetLocalPosition(b->heldLocalPosition);
        t.SetLocalRotation(b->heldLocalRotation);
    }
}

namespace {
template <class F>
void ForEachListener(Runtime* runtime, SceneObject& o, const char* hook, F&& call) {
    const auto& components = o.Components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        auto* l = dynamic_cast<CollisionListener*>(c);
        if (!l) continue;
        try {
            call(*l);
        } catch (...) {
            if (runtime) runtime->ReportException(c, hook, std::current_exception());
        }
    }
}
}  // namespace

void PhysicsWorld::Notify() {
    Impl& im = *_impl;
    im.current.clear();
    const int n = im.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = im.dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        auto* a = static_cast<PhysicsBody*>(m->getBody0()->getUserPointer());
        auto* b = static_cast<PhysicsBody*>(m->getBody1()->getUserPointer());
        if (!a || !b || a == b) continue;
        const btManifoldPoint& p = m->getContactPoint(0);
        Impl::Pair pair{0,
                        a,
                        b,
                        FromBt(p.getPositionWorldOnA()),
                        FromBt(p.getPositionWorldOnB()),
                        FromBt(p.m_normalWorldOnB),
                        a->trigger || b->trigger};
        if (a->id > b->id) {
            std::swap(pair.a, pair.b);
            std::swap(pair.pointOnA, pair.pointOnB);
            pair.normalOnB = -1.0f * pair.normalOnB;
        }
        // Bodies that cannot move meet without telling anyone, unless one of them is a trigger.
        if (!pair.trigger && !pair.a->Dynamic() && !pair.b->Dynamic()) continue;
        pair.key = (std::uint64_t(pair.a->id) << 32) | pair.b->id;
        im.current.push_back(pair);
    }
    std::sort(im.current.begin(), im.current.end());
    im.current.erase(std::unique(im.current.begin(), im.current.end(),
                                 [](const Impl::Pair& x, const Impl::Pair& y) { return x.key == y.key; }),
                     im.current.end());

    im.entered.clear();
    im.left.clear();
    std::set_difference(im.current.begin(), im.current.end(), im.previous.begin(), im.previous.end(),
                        std::back_inserter(im.entered));
    std::set_difference(im.previous.begin(), im.previous.end(), im.current.begin(), im.current.end(),
                        std::back_inserter(im.left));
    std::swap(im.current, im.previous);

    _notifying = true;
    for (const Impl::Pair& p : im.entered) {
        // A listener may have taken either body out of the world in the meantime.
        PhysicsBody* a = FindById(p.a->id);
        PhysicsBody* b = FindById(p.b->id);
        if (a != p.a || b != p.b || a->colliders.empty() || b->colliders.empty()) continue;
        if (p.trigger) {
            ForEachListener(im.runtime, a->Owner(), "OnTriggerEnter",
                            [&](CollisionListener& l) { l.OnTriggerEnter(*b->colliders.front()); });
            if (FindById(p.a->id) != a || FindById(p.b->id) != b || b->colliders.empty()) continue;
            ForEachListener(im.runtime, b->Owner(), "OnTriggerEnter",
                            [&](CollisionListener& l) { l.OnTriggerEnter(*a->colliders.front()); });
            continue;
        }
        // Before the step, as the bodies met; the step's response has already parted them.
        const Vector3 va = a->Dynamic() ? a->velocityBefore : Vector3();
        const Vector3 vb = b->Dynamic() ? b->velocityBefore : Vector3();
        Collision toA{b->colliders.front(), b->rigidbody, p.pointOnB, p.normalOnB, va - vb};
        ForEachListener(im.runtime, a->Owner(), "OnCollisionEnter",
                        [&](CollisionListener& l) { l.OnCollisionEnter(toA); });
        if (FindById(p.a->id) != a || FindById(p.b->id) != b || a->colliders.empty()) continue;
        Collision toB{a->colliders.front(), a->rigidbody, p.pointOnA, -1.0f * p.normalOnB, vb - va};
        ForEachListener(im.runtime, b->Owner(), "OnCollisionEnter",
                        [&](CollisionListener& l) { l.OnCollisionEnter(toB); });
    }
    for (const Impl::Pair& p : im.left) {
        if (!p.trigger) continue;
        // The previous step's bodies may be gone: look them up by id.
        PhysicsBody* a = FindById(std::uint32_t(p.key >> 32));
        PhysicsBody* b = FindById(std::uint32_t(p.key & 0xffffffffu));
        if (!a || !b || a->colliders.empty() || b->colliders.empty()) continue;
        ForEachListener(im.runtime, a->Owner(), "OnTriggerExit",
                        [&](CollisionListener& l) { l.OnTriggerExit(*b->colliders.front()); });
        if (FindById(std::uint32_t(p.key & 0xffffffffu)) != b || FindById(std::uint32_t(p.key >> 32)) != a)
            continue;
        ForEachListener(im.runtime, b->Owner(), "OnTriggerExit",
                        [&](CollisionListener& l) { l.OnTriggerExit(*a->colliders.front()); });
    }
    _notifying = false;
    for (PhysicsBody* b : _released) delete b;
    _released.clear();
}

// ---------------------------------------------------------------- one body

Vector3 PhysicsWorld::LinearVelocity(const PhysicsBody& b) {
    return b.body ? FromBt(b.body->getLinearVelocity()) : Vector3();
}

void PhysicsWorld::SetLinearVelocity(PhysicsBody& b, const Vector3& v) {
    if (!b.Dynamic()) return;
    b.body->setLinearVelocity(ToBt(v) * b.body->getLinearFactor());  // frozen axes stay still
    if (v.SqrMagnitude() > 0) b.body->activate(true);
}

Vector3 PhysicsWorld::AngularVelocity(const PhysicsBody& b) {
    return b.body ? FromBt(b.body->getAngularVelocity()) : Vector3();
}

void PhysicsWorld::SetAngularVelocity(PhysicsBody& b, const Vector3& w) {
    if (!b.Dynamic()) return;
    b.body->setAngularVelocity(ToBt(w) * b.body->getAngularFactor());
    if (w.SqrMagnitude() > 0) b.body->activate(true);
}

void PhysicsWorld::AddForce(PhysicsBody& b, const Vector3& force, ForceMode mode) {
    if (!b.Dynamic()) return;
    btRigidBody& body = *b.body;
    const float mass = body.getInvMass() > 0 ? 1 / body.getInvMass() : 0;
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            body.applyCentralForce(ToBt(force * mass));
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            body.setLinearVelocity(body.getLinearVelocity() + ToBt(force) * body.getLinearFactor());
            break;
    }
    body.activate(true);
}

void PhysicsWorld::AddTorque(PhysicsBody& b, const Vector3& torque, ForceMode mode) {
    if (!b.Dynamic()) return;
    btRigidBody& body = *b.body;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(t);
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Without the inertia: the torque is an angular acceleration (or a change of angular
            // velocity), whatever the body's shape.
            const btMatrix3x3& inv = body.getInvInertiaTensorWorld();
            if (inv.determinant() == 0) return;
            const btVector3 scaled = inv.inverse() * t;
            if (mode == ForceMode::Acceleration)
                body.applyTorque(scaled);
            else
                body.applyTorqueImpulse(scaled);
            break;
        }
    }
    body.activate(true);
}

Vector3 PhysicsWorld::Position(const PhysicsBody& b) {
    return FromBt(b.Object()->getWorldTransform().getOrigin());
}

Quaternion PhysicsWorld::Rotation(const PhysicsBody& b) {
    return FromBt(b.Object()->getWorldTransform().getRotation());
}

void PhysicsWorld::SetPose(PhysicsBody& b, const Vector3* position, const Quaternion* rotation, bool jump) {
    btCollisionObject* o = b.Object();
    btTransform pose = o->getWorldTransform();
    if (position) pose.setOrigin(ToBt(*position));
    if (rotation) pose.setRotation(ToBt(*rotation));
    o->setWorldTransform(pose);
    if (b.Dynamic()) {
        b.body->setInterpolationWorldTransform(pose);
        b.body->activate(true);
    }
    Transform& t = b.Owner().GetTransform();
    if (position) t.SetPosition(*position);
    if (rotation) t.SetRotation(*rotation);
    b.position = t.Position();
    b.rotation = t.Rotation();
    if (jump) Settle(b);
}

bool PhysicsWorld::IsSleeping(const PhysicsBody& b) {
    return b.Dynamic() && !b.body->isActive();
}

void PhysicsWorld::WakeUp(PhysicsBody& b) {
    if (b.Dynamic()) b.body->activate(true);
}

}  // namespace ambient
