/*
 * Checks the components that turn the radar owner's tracking points and smoothed depth map into
 * positions, rotations and a presence flag. The fixture supplies one radar owner and a mapper that
 * carries normalised points into a world field. Tests write points or map cells straight into the
 * owner, step the runtime and read the result. Since the owner also runs its own smoothing in
 * those steps, tests that step it first set the matching rates to zero, or their inputs would
 * drift.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"
#include "radar/RadarData.h"
#include "radar/RadarDataPositionMapper.h"
#include "radar/motion/PointToCentroid.h"
#include "radar/motion/PresenceData.h"
#include "radar/motion/RadarMotionTypes.h"
#include "radar/motion/TrackCenter.h"
#include "radar/motion/TrackTransform.h"

namespace ambient {
namespace {

// A radar owner with a 12 × 12 grid and a field spanning x in [10, 34], y in [-5, 7] at z = 3.
class TrackingTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRadarMotionTypes();
        radar = runtime.CreateObject("Radar")->AddComponent<RadarData>();
        RadarProcessed& p = radar->radarProcessed;
        p.azimuthBinCount = p.elevationBinCount = 12;
        SceneObject* field = runtime.CreateObject("Field");
        // The mapper takes its origin from its object before its first frame.
        field->GetTransform().SetPosition(Vector3(10.0f, -5.0f, 3.0f));
        mapper = field->AddComponent<RadarDataPositionMapper>();
        // Copied by hand so that the mapper already has its origin for tests that ask for a
        // position before any frame has run.
        mapper->myPosition = field->GetTransform().Position();
        mapper->scalePoint = Vector2(24.0f, 12.0f);
    }

    Runtime runtime;
    RadarData* radar = nullptr;
    RadarDataPositionMapper* mapper = nullptr;
};

TEST_F(TrackingTest, TrackCenterFollowsTheChosenPointKeepingItsZ) {
    radar->tracking = Vector2(0.5f, 0.5f);
    radar->spacialSmoothTracking = Vector2(0.25f, 0.0f);
    radar->temporalSmoothTracking = Vector2(1.0f, 1.0f);
    radar->temporalSpacialSmoothTracking = Vector2(0.0f, 0.5f);
    auto* center = runtime.CreateObject("Center")->AddComponent<TrackCenter>();
    center->positionMapper = mapper;
    // A world position is the field's origin plus the point times the scale: (0.5, 0.5) gives 10 +
    // 0.5 × 24 = 22 and -5 + 0.5 × 12 = 1. The four points differ, so reading the wrong one shows.
    struct Case {
        CenteroidAlgorithm algo;
        float x, y;
    } cases[] = {
        {CenteroidAlgorithm::Raw, 22, 1},
        {CenteroidAlgorithm::SpacialSmooth, 16, -5},
        {CenteroidAlgorithm::TemporalSmooth, 34, 7},
        {CenteroidAlgorithm::TemporalSpacialSmooth, 10, 1},
    };
    for (const Case& c : cases) {
        center->algo = c.algo;
        EXPECT_EQ(center->GetNewPos(), Vector3(c.x, c.y, 3.0f));
    }
    EXPECT_EQ(center->algo, CenteroidAlgorithm::TemporalSpacialSmooth);
    // GetNewPos reports the field's z of 3, but the frame moves the object in x and y only, so
    // this -7 has to survive.
    center->GetTransform().SetPosition(Vector3(0, 0, -7.0f));
    radar->continuousTrackingSmoothingAlpha = 0.0f;  // the owner's own hooks leave the point alone
    runtime.Frame(0.02);
    EXPECT_EQ(center->GetTransform().Position(), Vector3(10.0f, 1.0f, -7.0f));

    // A value outside the enum has to throw and must not fall back to one of the points. FAIL is
    // reached only if the call returns.
    center->algo = static_cast<CenteroidAlgorithm>(9);
    try {
        center->GetNewPos();
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unsupported type");
    }
    center->algo = CenteroidAlgorithm::Raw;
    EXPECT_TRUE(center->GetVelocities().empty());
}

TEST_F(TrackingTest, VelocityBlocksAreMadeRelativeToTheTrackingPoint) {
    radar->temporalSpacialSmoothTracking = Vector2(0.5f, 0.25f);
    RadarVelocityBlock block;
    block.row = 3;
    block.col = 4;
    block.binFieldVector = Vector2(0.75f, 0.5f);
    block.maxVelocity = -6.0f;
    block.blockSize = 5.0f;
    radar->velocityBlocks.push_back(block);
    auto* center = runtime.CreateObject("Center")->AddComponent<TrackCenter>();
    const auto blocks = center->GetVelocities();
    ASSERT_EQ(blocks.size(), 1u);
    // The block's vector minus the tracking point: 0.75 - 0.5 and 0.5 - 0.25.
    EXPECT_EQ(blocks[0].binFieldVector, Vector2(0.25f, 0.25f));
    EXPECT_EQ(blocks[0].maxVelocity, -6.0f);
    EXPECT_EQ(blocks[0].blockSize, 5.0f);
    // Row and column are not carried over: the source had 3 and 4, the relative block has zeros.
    EXPECT_EQ(blocks[0].row, 0);
    EXPECT_EQ(blocks[0].col, 0);
}

TEST_F(TrackingTest, TrackTransformJumpsThenClosesTheGap) {
    SceneObject* target = runtime.CreateObject("Target");
    target->GetTransform().SetPosition(Vector3(4.0f, 2.0f, 9.0f));
    SceneObject* follower = runtime.CreateObject("Follower");
    follower->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 1.0f));
    auto* track = follower->AddComponent<TrackTransform>();
    track->target = target;
    track->speed = 5.0f;
    // No time passes in this first frame, so only a jump can bring the follower to the target. Its
    // own z of 1 stays because lockZ is still on.
    runtime.Frame(0.0);
    EXPECT_EQ(follower->GetTransform().Position(), Vector3(4.0f, 2.0f, 1.0f));

    target->GetTransform().SetPosition(Vector3(8.0f, 2.0f, 9.0f));
    runtime.Frame(0.1);  // half the gap: 0.1 s × 5
    EXPECT_FLOAT_EQ(follower->GetTransform().Position().x, 6.0f);
    EXPECT_FLOAT_EQ(follower->GetTransform().Position().z, 1.0f);

    // With the lock off z closes its gap like the other axes: 1 + (9 - 1) × 0.5 = 5, while x goes
    // from 6 to 7.
    track->lockZ = false;
    runtime.Frame(0.1);
    EXPECT_FLOAT_EQ(follower->GetTransform().Position().x, 7.0f);
    EXPECT_FLOAT_EQ(follower->GetTransform().Position().z, 5.0f);
}

TEST_F(TrackingTest, PointToCentroidTurnsAtMostSpeedRadiansPerSecond) {
    radar->continuousTrackingSmoothingAlpha = 0.0f;              // keep the point where it is set
    radar->temporalSpacialSmoothTracking = Vector2(1.0f, 0.5f);  // world (34, 1), to the right
    SceneObject* o = runtime.CreateObject("Pointer");
    o->GetTransform().SetPosition(Vector3(22.0f, 1.0f, 3.0f));
    // The pointer starts facing up, a quarter turn (1.571 rad) away from the target on its right.
    o->GetTransform().SetRotation(Quaternion::LookRotation(Vector3(0, 1, 0), Vector3(0, 0, -1)));
    auto* point = o->AddComponent<PointToCentroid>();
    point->positionMapper = mapper;
    point->speed = 1.0f;
    runtime.Frame(0.5);  // at most 0.5 rad of the quarter turn
    const Vector3 forward = o->GetTransform().Forward();
    EXPECT_NEAR(std::atan2(forward.y, forward.x), Mathf::PI / 2.0f - 0.5f, 1e-3f);
    // These frames allow 5 rad in total, more than the 1.071 still missing, so the turn has to
    // stop at the target and not swing past it.
    for (int i = 0; i < 10; ++i) runtime.Frame(0.5);
    EXPECT_NEAR(o->GetTransform().Forward().x, 1.0f, 1e-4f);
}

TEST_F(TrackingTest, PresenceIsStickyForTwoSeconds) {
    auto* presence = runtime.CreateObject("Presence")->AddComponent<PresenceData>();
    EXPECT_FALSE(presence->HasPresence()) << "no smoothed map before the first frame";
    RadarProcessed& p = radar->radarProcessed;
    // Points the smoothed map at the owner's own buffer, which fill rewrites in place, so the
    // pointer holds for the whole test.
    p.depthSpatialSmoothed = &p.postSpatialAlpha;
    // 15 of 144 cells in the band [1, 14] is above 10 %; values outside the band do not count.
    auto fill = [&](int inBand) {
        p.postSpatialAlpha.assign(144, 0.0f);
        // Alternates the two ends of the band, so both 14 and 1 must count as inside. 15 cells are
        // 10.4 % of 144 and 14 are 9.7 %; counting either outside value below would lift 14 over
        // the limit.
        for (int i = 0; i < inBand; ++i) p.postSpatialAlpha[static_cast<size_t>(i)] = i % 2 ? 1.0f : 14.0f;
        p.postSpatialAlpha[100] = 14.5f;
        p.postSpatialAlpha[101] = 0.5f;
    };
    radar->radarPostDecay = 0.0f;  // the fixed steps must not fade the test's map
    radar->radarPostAttack = 0.0f;
    fill(15);
    runtime.Frame(0.1);
    EXPECT_TRUE(presence->HasPresence());
    fill(14);
    runtime.Frame(0.1);
    EXPECT_TRUE(presence->HasPresence());
    // The cached flag holds this frame's own finding, which is already negative; the answer stays
    // true only because of the earlier sighting.
    EXPECT_FALSE(presence->cachedResultForFrame);
    // The last sighting was one frame before the loop's start, so the loop covers 0.2 s to 1.9 s
    // after it, and the frame that follows reaches 2 s.
    for (int i = 0; i < 18; ++i) {
        runtime.Frame(0.1);
        EXPECT_TRUE(presence->HasPresence()) << "at " << (i + 2) * 0.1 << " s";
    }
    runtime.Frame(0.1);
    EXPECT_FALSE(presence->HasPresence());

    fill(15);
    // The map is full again, but no frame has passed since the last call, so the earlier answer is
    // repeated.
    EXPECT_FALSE(presence->HasPresence()) << "one answer per frame";
    runtime.Frame(0.1);
    EXPECT_TRUE(presence->HasPresence());
}

}  // namespace
}  // namespace ambient
