/*
 * Runs particle and mover components on a small simulated stage and checks what they leave behind
 * after a known number of frames. Most tests build an EffectsRig, put components on scene objects,
 * feed in velocity blocks or map values, step frames, then read back particles, bodies or
 * transforms. A frame lasts 0.02 s here, so frame counts stand for the emitters' delays and
 * intervals. Components that read their fields on waking are configured inside an awake batch,
 * which has to be closed before the first frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "EffectsFixtures.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "maps/MapSource.h"
#include "radar/motion/TrackCenter.h"
#include "scenes/effects/AffectorMover.h"
#include "scenes/effects/DepthScale.h"
#include "scenes/effects/EmitByVelocityMap.h"
#include "scenes/effects/EmitGlobalByVelocityMap.h"
#include "scenes/effects/RigidBodyToParticle.h"

using namespace ambient;
using effectstest::DT;
using effectstest::EffectsRig;

namespace {

// std::atan2 returns radians, while the particle and Euler angles compared with it are in degrees.
constexpr float RAD2DEG = 180.0f / 3.14159265358979f;

// The sign of the velocity matters: a negative one marks an approaching block, and the size of the
// number sets the particle size.
RadarVelocityBlock Block(float x, float y, float velocity, float size) {
    RadarVelocityBlock b;
    b.binFieldVector = Vector2(x, y);
    b.maxVelocity = velocity;
    b.blockSize = size;
    return b;
}

// Frames until the next emission (at most 0.1 s and a frame).
void UntilEmitted(EffectsRig& rig, const ParticleSystem& ps) {
    // Gives up after 30 frames (0.6 s) without failing, so the caller has to assert the count
    // itself. The loop compares for any change, which means an emission only as long as no
    // particle dies meanwhile.
    const int before = ps.ParticleCount();
    for (int i = 0; i < 30 && ps.ParticleCount() == before; ++i) rig.Frames(1);
}

// Makes a system whose count changes only through the component under test. The zero rate stops
// its own emission, zero speed and radius keep particles at the point they were emitted from, and
// the 100 s lifetime outlasts the tests that use it, so counts only rise.
ParticleSystem* QuietSystem(SceneObject* o, ParticleSystemSimulationSpace space) {
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->SetEmissionRate(0);
    ps->SetStartSpeed(0);
    ps->SetShapeRadius(0);
    ps->SetStartLifetime(100);
    ps->SetSimulationSpace(space);
    return ps;
}

// Bursts every 0.1 s from 0.4 s on, one per block, sized by speed and turned toward the block from
// the tracked point (half a turn more for approaching blocks); nothing without blocks.
TEST(EmitByVelocityMapTest, BurstsPerBlockOnItsSchedule) {
    EffectsRig rig;
    SceneObject* parent = rig.rt.CreateObject("Track");
    auto* track = parent->AddComponent<TrackCenter>();
    track->algo = CenteroidAlgorithm::Raw;
    // The emitter is given no pointer to the track; being a child of the track's object is the
    // only link between them.
    SceneObject* node = rig.rt.CreateObject("Emitter", parent);
    ParticleSystem* ps = QuietSystem(node, ParticleSystemSimulationSpace::Local);
    auto* emitter = node->AddComponent<EmitByVelocityMap>();
    rig.Frames(40);  // 0.8 s with an empty block list
    EXPECT_EQ(ps->ParticleCount(), 0);

    // The number of particles is half the block size rounded up: 5 gives 3 and 2 gives 1. Speeds 4
    // and 8 are expected as start sizes 0.5 and 1.0.
    rig.radar->velocityBlocks = {Block(0.9f, 0.5f, 4, 5), Block(0.1f, 0.8f, -8, 2)};
    UntilEmitted(rig, *ps);
    ASSERT_EQ(ps->ParticleCount(), 4);  // ceil(2.5) + ceil(1)
    const std::vector<RadarVelocityBlock> relative = track->GetVelocities();
    const float a0 = std::atan2(relative[0].binFieldVector.y, relative[0].binFieldVector.x) * RAD2DEG;
    const float a1 = std::atan2(relative[1].binFieldVector.y, relative[1].binFieldVector.x) * RAD2DEG;
    const auto& p = ps->Particles();
    EXPECT_FLOAT_EQ(p[0].startSize, 0.5f);
    EXPECT_FLOAT_EQ(p[0].rotation, a0);
    // Particles lie in block order, so 0 to 2 belong to the first block and index 3 is the second
    // block's only one.
    EXPECT_FLOAT_EQ(p[3].startSize, 1.0f);
    EXPECT_FLOAT_EQ(p[3].rotation, a1 + 180);
    // The node keeps the turn of the last block, negated and without the approaching block's extra
    // 180. Adding 360 before fmod keeps the result in 0 to 360: an a1 of 90 gives 270, and -90
    // gives 450, then 90.
    EXPECT_NEAR(node->GetTransform().Rotation().EulerAngles().z, std::fmod(-a1 + 360.0f, 360.0f), 1e-3f);
    rig.Frames(5);  // 0.1 s later, the next burst
    EXPECT_EQ(ps->ParticleCount(), 8);
    EXPECT_EQ(emitter->emitInterval, 0.1f);
}

TEST(EmitByVelocityMapTest, NothingBeforeTheFirstDelay) {
    EffectsRig rig;
    SceneObject* parent = rig.rt.CreateObject("Track");
    parent->AddComponent<TrackCenter>();
    SceneObject* node = rig.rt.CreateObject("Emitter", parent);
    ParticleSystem* ps = QuietSystem(node, ParticleSystemSimulationSpace::Local);
    node->AddComponent<EmitByVelocityMap>();
    rig.radar->velocityBlocks = {Block(0.9f, 0.5f, 4, 5)};
    rig.Frames(19);  // 0.38 s
    EXPECT_EQ(ps->ParticleCount(), 0);
    // Brings the time to 0.44 s, past the first burst at 0.4 s but short of the one at 0.5 s, so
    // exactly one burst of 3 is counted.
    rig.Frames(3);
    EXPECT_EQ(ps->ParticleCount(), 3);
}

// Particles where the blocks are in the world, and every live particle pointed back along its flight.
TEST(EmitGlobalByVelocityMapTest, EmitsAtTheBlocksAndTurnsParticlesAgainstTheirFlight) {
    EffectsRig rig;
    SceneObject* node = rig.rt.CreateObject("Global");
    ParticleSystem* ps = QuietSystem(node, ParticleSystemSimulationSpace::World);
    // The downward pull gives older particles a velocity that newborn ones lack, which is how the
    // two groups differ below.
    ps->SetForceOverLifetime(Vector3(0, -1, 0));
    auto* emitter = node->AddComponent<EmitGlobalByVelocityMap>();
    emitter->positionMapper = rig.mapper;
    // Field coordinates run from 0 to 1 over 10 world units centred on the origin: (0.25 - 0.5) *
    // 10 = -2.5 and (0.75 - 0.5) * 10 = 2.5. Unlike the per-block emitter above, the size is not
    // halved: 2.5 rounds up to 3 particles. Speed 6 gives size 1.5.
    rig.radar->velocityBlocks = {Block(0.25f, 0.75f, -6, 2.5f)};
    UntilEmitted(rig, *ps);
    ASSERT_EQ(ps->ParticleCount(), 3);
    for (const Particle& p : ps->Particles()) {
        EXPECT_EQ(p.startSize, 1.5f);
        EXPECT_NEAR(p.position.x, -2.5f, 1e-4f);
        // Looser than x because the force may already have moved the particle down a little.
        EXPECT_NEAR(p.position.y, 2.5f, 0.05f);
    }
    rig.Frames(5);  // falling now: the next emission turns them all
    ASSERT_EQ(ps->ParticleCount(), 6);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(ps->Particles()[i].rotation3D.x, -270, 0.5f);  // falling
    for (int i = 3; i < 6; ++i) EXPECT_NEAR(ps->Particles()[i].rotation3D.x, -180, 0.5f);  // born at rest

    // Without the radar owner there is nothing to emit from.
    rig.rt.DestroyImmediate(&rig.radar->GetSceneObject());
    const int before = ps->ParticleCount();
    // 0.2 s is long enough for two more bursts if the emitter were still running.
    rig.Frames(10);
    EXPECT_EQ(ps->ParticleCount(), before);
}

// The bodies take up their particles' velocity (capped), stay on their z plane, and carry the
// particles with them; bodies without a live particle are left alone.
TEST(RigidBodyToParticleTest, ParticleForcesSteerTheBodies) {
    EffectsRig rig;
    SceneObject* bubble = rig.rt.CreateTemplate("Bubble 0");
    // With gravity off, a body's velocity comes only from its particle or from the test.
    bubble->AddComponent<Rigidbody>()->SetUseGravity(false);
    SceneObject* o = rig.rt.CreateObject("Bubbles");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->SetForceOverLifetime(Vector3(2, 0, 0));
    // The batch holds back waking until the fields below are set, since the bodies are made from
    // them.
    rig.rt.BeginAwakeBatch();
    auto* bridge = o->AddComponent<RigidBodyToParticle>();
    bridge->rigidObject = bubble;
    bridge->particlesToGenerate = 5;
    bridge->fixedZ = 1.5f;
    bridge->maxVelocity = 0.5f;
    bridge->objectScale = 0.7f;
    rig.rt.EndAwakeBatch();
    rig.Frames(1);
    ASSERT_EQ(bridge->Bubbles().size(), 5u);
    EXPECT_EQ(ps->ParticleCount(), 5);
    EXPECT_EQ(ps->MaxParticles(), 5);
    // With endless lifetimes no particle dies, so body i and particle i stay a pair.
    EXPECT_TRUE(std::isinf(ps->StartLifetime()));
    EXPECT_EQ(ps->SimulationSpace(), ParticleSystemSimulationSpace::World);
    EXPECT_NE(rig.rt.Find("Bubble 0(Clone)"), nullptr);
    for (const auto& b : bridge->Bubbles()) {
        const Vector3 p = b->GetTransform().Position();
        EXPECT_LE(std::fabs(p.x), 5.0f);
        EXPECT_LE(std::fabs(p.y), 5.0f);
        EXPECT_EQ(b->GetTransform().LocalScale(), Vector3(0.7f, 0.7f, 0.7f));
    }
    // One second at 2 units/s² would reach 2 units/s; the cap of 0.5 is met after about a quarter
    // of that time.
    rig.Frames(50);
    for (size_t i = 0; i < 5; ++i) {
        const Rigidbody& b = *bridge->Bubbles()[i].Get();
        EXPECT_NEAR(b.Velocity().x, 0.5f, 1e-4f);  // capped
        EXPECT_EQ(b.Position().z, 1.5f);
        EXPECT_LT((ps->Particles()[i].position - b.Position()).Magnitude(), 0.05f);
    }

    ps->SetMaxParticles(3);  // fewer particles than bodies
    // Body 4 now has no particle at its index, so the velocity set by hand must survive exactly,
    // while body 0 is still driven at the cap.
    bridge->Bubbles()[4]->SetVelocity(Vector3(0, 0.25f, 0));
    rig.Frames(5);
    EXPECT_EQ(bridge->Bubbles()[4]->Velocity(), Vector3(0, 0.25f, 0));
    EXPECT_NEAR(bridge->Bubbles()[0]->Velocity().x, 0.5f, 1e-4f);
}

// A billion bubbles (a typing error in a package) would hang the load making bodies.
TEST(RigidBodyToParticleTest, BodiesBeyondAnyEffectAreCutWithAWarning) {
    EffectsRig rig;
    SceneObject* bubble = rig.rt.CreateTemplate("Bubble 0");
    bubble->AddComponent<Rigidbody>()->SetUseGravity(false);
    SceneObject* o = rig.rt.CreateObject("Bubbles");
    auto* ps = o->AddComponent<ParticleSystem>();
    rig.rt.BeginAwakeBatch();
    auto* bridge = o->AddComponent<RigidBodyToParticle>();
    bridge->rigidObject = bubble;
    bridge->particlesToGenerate = 1000000000;
    rig.rt.EndAwakeBatch();
    rig.Frames(1);
    EXPECT_EQ(bridge->Bubbles().size(), size_t(RigidBodyToParticle::MAX_BODIES));
    EXPECT_EQ(ps->ParticleCount(), RigidBodyToParticle::MAX_BODIES);
    EXPECT_EQ(rig.log.Count("particlesToGenerate 1000000000 is more than 1024"), 1u);
}

TEST(AffectorMoverTest, FollowsTheFirstBubbleWhenThereIsOne) {
    EffectsRig rig;
    auto* track = rig.rt.CreateObject("Track")->AddComponent<TrackCenter>();
    track->positionMapper = rig.mapper;
    SceneObject* node = rig.rt.CreateObject("Affector");
    node->GetTransform().SetPosition(Vector3(1, 2, 3));
    auto* mover = node->AddComponent<AffectorMover>();
    mover->trackCenter = track;
    rig.Person(0.5f, 5);
    EXPECT_EQ(node->GetTransform().Position(), Vector3(1, 2, 3));  // no bubble yet: stays

    // Carries the name a clone of the template gets, because the mover finds its bubble by that
    // name.
    rig.rt.CreateObject("Bubble 0(Clone)")->GetTransform().SetPosition(Vector3(4, -2, 0));
    rig.Frames(1);
    const Vector3 p = track->GetNewPos();
    // Every coordinate of the start position is replaced: x is a tenth of the bubble's 4, y is 0,
    // and z is the tracked point's y divided by 5.
    EXPECT_EQ(node->GetTransform().Position(), Vector3(0.4f, 0, p.y / 5));
}

// A map of one value everywhere, with a maximum of its own.
class FlatMap : public MapSource {
public:
    float value = 0, maximum = 1;
    bool ready = true;
    std::span<const float> GetMap() override {
        // Refilled on every call, so a changed value shows at the next read. The 144 cells must
        // equal width times height (12 * 12), and the returned span points into this member.
        _cells.assign(144, value);
        return _cells;
    }
    int GetWidth() override { return 12; }
    int GetHeight() override { return 12; }
    bool IsReady() override { return ready; }
    float GetMaxValue() override { return maximum; }
    // Stays 0 even when the value changes, so it gives readers no sign of new content.
    int GetGenerationId() override { return 0; }

private:
    std::vector<float> _cells;
};

TEST(DepthScaleTest, FractionOfTheMapMaximumIsZeroWithoutAPositiveMaximum) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The quotient counts only when the maximum is positive and the result finite. 3/0, 0/0,
    // NaN/10 and infinity/10 would otherwise spread into the particle size, and 3/-2 would give a
    // negative fraction.
    struct Case {
        float value, maximum, fraction;
    } cases[] = {{5, 10, 0.5f}, {3, 0, 0}, {3, -2, 0}, {0, 0, 0}, {nan, 10, 0}, {inf, 10, 0}, {10, inf, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(DepthScale::Fraction(c.value, c.maximum), c.fraction) << c.value << "/" << c.maximum;
    DepthScale s;
    s.scaleDown = 0.2f;
    // The scale is 1 minus the fraction, held between scaleDown and 1: 0.9 leaves 0.1, raised to
    // 0.2, and -0.5 would give 1.5, cut to 1.
    for (auto [fraction, k] :
         {std::pair{0.0f, 1.0f}, {0.5f, 0.5f}, {0.9f, 0.2f}, {1.3f, 0.2f}, {-0.5f, 1.0f}})
        EXPECT_NEAR(s.ScaleFor(fraction), k, 1e-6f) << fraction;
}

// The system's start size follows the map under it; a map whose maximum is 0 leaves it at full size.
TEST(DepthScaleTest, ScalesTheSystemByTheMapUnderIt) {
    EffectsRig rig;
    auto* map = rig.rt.CreateObject("Map")->AddComponent<FlatMap>();
    SceneObject* node = rig.rt.CreateObject("Dust");
    auto* ps = node->AddComponent<ParticleSystem>();
    // Has to be set before the component wakes, as this is the original size it scales from.
    ps->SetStartSizeMultiplier(0.4f);
    rig.rt.BeginAwakeBatch();
    auto* scale = node->AddComponent<DepthScale>();
    scale->LeavesPS = ps;
    scale->map = map;
    scale->positionMapper = rig.mapper;
    rig.rt.EndAwakeBatch();
    // Sizes are taken from the original 0.4, not from the previous frame: 2.5/10 gives 0.75 * 0.4
    // = 0.3, 9/10 stops at the floor 0.2 * 0.4 = 0.08, and the next case returns to 0.4.
    struct Case {
        float value, maximum, size;
    } cases[] = {{0, 10, 0.4f}, {2.5f, 10, 0.3f}, {9, 10, 0.08f}, {4, 0, 0.4f}, {4, -1, 0.4f}};
    for (const Case& c : cases) {
        map->value = c.value;
        map->maximum = c.maximum;
        rig.Frames(1);
        EXPECT_NEAR(ps->StartSizeMultiplier(), c.size, 1e-6f) << c.value << "/" << c.maximum;
    }
    EXPECT_EQ(rig.log.Count("startSizeMultiplier originalScale0.4"), 1u);
    EXPECT_NEAR(scale->rotationDirection.Magnitude(), 1.0f, 1e-5f);
    // A ready map of 10/10 would shrink the system to 0.08, so an unchanged 0.4 shows that the
    // values were not used.
    map->ready = false;
    map->value = 10;
    map->maximum = 10;
    rig.Frames(1);
    EXPECT_NEAR(ps->StartSizeMultiplier(), 0.4f, 1e-6f);  // not ready: untouched
}

}  // namespace
