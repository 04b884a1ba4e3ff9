/*
 * Checks the camera's conversions between world, viewport and screen space, the limit on its
 * orthographic size and the choice of main camera. No test draws a frame: where pixels matter, the
 * camera is told its size directly. Round trips over several poses show that the conversions undo
 * each other, and fixed points with known pixels show that they are right in themselves, since two
 * matching mistakes would survive a round trip. Each test builds its own Runtime, so no camera
 * carries over to the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <fmt/format.h>

#include "RenderTestSupport.h"
#include "engine/core/Quaternion.h"
#include "engine/data/JsonMapper.h"
#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"
#include "tests/support/LogCapture.h"

using namespace ambient;

namespace {

// One camera pose and projection. The turned cases matter because a rotation applied one way and
// not undone on the way back goes unnoticed at zero angles.
struct CameraCase {
    const char* name;
    bool orthographic;
    Vector3 position;
    Vector3 euler;
};

class CameraConversions : public ::testing::TestWithParam<CameraCase> {};

TEST_P(CameraConversions, WorldScreenRoundTrip) {
    const CameraCase& c = GetParam();
    Runtime runtime;
    SceneObject* obj = runtime.CreateObject("Main Camera");
    obj->GetTransform().SetPosition(c.position);
    obj->GetTransform().SetEulerAngles(c.euler);
    auto* cam = obj->AddComponent<Camera>();
    cam->SetOrthographic(c.orthographic);
    cam->SetPixelSize(test::WIDTH, test::HEIGHT);
    // Every point lies in front of all four cameras, so the perspective divide has a positive
    // depth to work with.
    const Vector3 points[] = {{0, 0, 0}, {3.5f, -2, 1}, {-7, 4, 20}, {100, 50, 200}};
    for (const Vector3& p : points) {
        const Vector3 s = cam->WorldToScreenPoint(p);
        // The z of the screen point is the depth, which the way back needs to pick one point along
        // the pixel's ray.
        const Vector3 back = cam->ScreenToWorldPoint(s);
        // The tolerance grows with the coordinate, as float error does: 0.001 at 0, but about 0.2
        // at 200.
        EXPECT_NEAR(back.x, p.x, 1e-3f * (1 + std::abs(p.x))) << c.name;
        EXPECT_NEAR(back.y, p.y, 1e-3f * (1 + std::abs(p.y))) << c.name;
        EXPECT_NEAR(back.z, p.z, 1e-3f * (1 + std::abs(p.z))) << c.name;
        const Vector3 v = cam->WorldToViewportPoint(p);
        EXPECT_NEAR(v.x * test::WIDTH, s.x, 1e-2f);
        EXPECT_NEAR(v.z, s.z, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(BothKinds, CameraConversions,
                         ::testing::Values(CameraCase{"ortho", true, {0, 0, -10}, {0, 0, 0}},
                                           CameraCase{"ortho turned", true, {1, 2, -10}, {10, 20, 30}},
                                           CameraCase{"perspective", false, {0, 0, -10}, {0, 0, 0}},
                                           CameraCase{
                                               "perspective turned", false, {-3, 1, -12}, {5, -15, 0}}),
                         [](const auto& info) {
                             // GoogleTest allows no spaces in a parameter name, so "ortho turned"
                             // becomes "ortho_turned".
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

TEST(Camera, KnownScreenPositions) {
    Runtime runtime;
    SceneObject* obj = runtime.CreateObject("Main Camera");
    obj->GetTransform().SetPosition(Vector3(0, 0, -10));
    auto* cam = obj->AddComponent<Camera>();
    cam->SetPixelSize(test::WIDTH, test::HEIGHT);
    cam->SetOrthographicSize(5);

    // Orthographic: 10 units tall, 16/9 × 10 wide, origin at the lower-left pixel corner.
    Vector3 s = cam->WorldToScreenPoint(Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(s.x, 160);
    EXPECT_FLOAT_EQ(s.y, 90);
    EXPECT_FLOAT_EQ(s.z, 10);
    // The right edge is 80/9 units out; at 18 pixels a unit that is 160 pixels right of the centre
    // at 160.
    s = cam->WorldToScreenPoint(Vector3(5 * 16.0f / 9.0f, -5, 0));
    EXPECT_NEAR(s.x, 320, 1e-3);
    EXPECT_NEAR(s.y, 0, 1e-3);
    // A point outside the view still converts, to pixels outside the frame.
    s = cam->WorldToScreenPoint(Vector3(-20, 10, 0));
    EXPECT_LT(s.x, 0);
    EXPECT_GT(s.y, test::HEIGHT);

    // Perspective with 90 degrees: at distance d the top edge is d above the axis.
    cam->SetOrthographic(false);
    cam->SetFieldOfView(90);
    // The point is 4 in front of the camera and 4 above its axis, so it lands on the top edge.
    s = cam->WorldToScreenPoint(Vector3(0, 4, -6));
    EXPECT_NEAR(s.y, 180, 1e-3);
    EXPECT_NEAR(s.x, 160, 1e-3);
    s = cam->WorldToScreenPoint(Vector3(0, 0, 30));
    EXPECT_NEAR(s.z, 40, 1e-4);
}

// A view of ±3e38 (from a package) has edges that overflow: every point mapped through it would be
// infinite, then NaN. It is cut to a million units either way, with a warning.
TEST(Camera, AViewWiderThanAnySceneIsCutWithAWarning) {
    struct Case {
        float size, kept;
        size_t warnings;
    };
    // The sign survives the cut, and a size exactly at the limit passes without a warning.
    const Case cases[] = {{3e38f, 1e6f, 1}, {-3e38f, -1e6f, 1}, {1e6f, 1e6f, 0}, {5, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        LogCapture log;
        Runtime runtime;
        // The field is written while the batch is open, and the results are read only after it has
        // ended.
        runtime.BeginAwakeBatch();
        auto* cam = runtime.CreateObject("Main Camera")->AddComponent<Camera>();
        FromJsonOverwrite(fmt::format(R"({{"_orthographicSize": {}}})", c.size), *cam);
        runtime.EndAwakeBatch();
        EXPECT_EQ(cam->OrthographicSize(), c.kept);
        EXPECT_EQ(log.Count("Camera._orthographicSize"), c.warnings);
        const Vector3 corner = cam->ViewportToWorldPoint(Vector3(0, 1, 1));
        EXPECT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.y)) << corner.x << ", " << corner.y;
    }
}

TEST(Camera, MainPrefersTheObjectNamedMainCamera) {
    Runtime runtime;
    // Created first, so the later win of "Main Camera" comes from its name and not from creation
    // order.
    auto* other = runtime.CreateObject("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), other);
    auto* main = runtime.CreateObject("Main Camera")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), other);
}

}  // namespace
