/*
 * Bends each koi variant of the built package through a table of poses and checks the mesh that
 * KoiBodySkin makes from its bones. For each variant the test instantiates the template, collects
 * its chain of bones, then sets their local angles and runs the skin by hand before reading the
 * vertices. Vertex colours tell body, fins and tail apart, so the area check can leave the body
 * out. The overall length is measured in the straight pose at heading 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "KoiFixtures.h"
#include "engine/package/PackageManager.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/koi/KoiBodySkin.h"

using namespace ambient;

namespace {

const char* const VARIANTS[] = {"Kohaku", "Showa", "Ogon", "Shiro", "Tancho", "Sanke", "Golden"};

// Angles for the bones behind the first one, which carries the heading instead. "growing" gives
// bones 1 to 4 the angles 5, 17, 29 and 41; "s-bend" gives them 30, -30, 30 and -30.
struct Pose {
    const char* name;
    float first;  // local angle of bone 1, degrees
    float step;   // added for each bone further back
    bool alternate;
};

// Straight, curled either way as far as the animator ever bends a fish, and an S of opposite bends.
const Pose POSES[] = {{"straight", 0, 0, false},     {"curl left", 35, 0, false},
                      {"curl right", -35, 0, false}, {"tight curl", 60, 0, false},
                      {"s-bend", 30, 0, true},       {"growing", 5, 12, false}};

// Half the cross product of two edges in the xy plane. The absolute value makes the winding
// irrelevant, so a triangle that flips in a bend still counts by its size.
double Area(const Vector3& a, const Vector3& b, const Vector3& c) {
    return 0.5 * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

}  // namespace

// Every variant of the package, bent through the animator's range: every vertex finite, no triangle
// of the tail or fins collapsed, and the straight fish as long as a koi of the pond should be.
TEST(KoiBodySkinTest, EveryKoiVariantSkinsToFiniteVerticesWithATailAtEveryBend) {
    ASSERT_TRUE(std::filesystem::exists(koitest::KoiPackagePath())) << koitest::KoiPackagePath();
    if (!koitest::Graphics()) GTEST_SKIP() << "no graphics";
    koitest::RegisterPondTypes();
    koitest::KoiRig rig;
    PackageManager packages(rig.rt);
    auto pkg = packages.LoadFromFile(koitest::KoiPackagePath());
    ASSERT_TRUE(pkg);
    for (const char* variant : VARIANTS) {
        SceneObject* t = pkg->Template(variant);
        ASSERT_NE(t, nullptr) << variant;
        SceneObject* fish = rig.rt.Instantiate(*t);
        auto* skin = fish->GetComponent<KoiBodySkin>();
        auto* renderer = fish->GetComponent<MeshRenderer>();
        ASSERT_TRUE(skin && renderer && renderer->GetMesh()) << variant;
        std::vector<Transform*> bones;
        // Follows the chain downwards, one child whose name starts with "Bone" at a time, and ends
        // where there is none. The order matters: index 0 is the bone that turns the whole fish.
        for (Transform* b = &fish->GetTransform(); b->ChildCount() > 0;) {
            Transform* next = nullptr;
            for (size_t i = 0; i < b->ChildCount(); ++i)
                if (b->GetChild(i)->GetSceneObject().Name().starts_with("Bone")) next = b->GetChild(i);
            if (!next) break;
            bones.push_back(next);
            b = next;
        }
        ASSERT_EQ(bones.size(), 5u) << variant;
        for (const Pose& pose : POSES)
            for (float heading : {0.0f, 90.0f, 217.0f}) {
                bones[0]->SetLocalEulerAngles(Vector3(0, 0, heading));
                // Each bone gets an absolute local angle, so nothing carries over from the pose
                // before.
                for (size_t i = 1; i < bones.size(); ++i) {
                    float z = pose.first + pose.step * static_cast<float>(i - 1);
                    if (pose.alternate && i % 2 == 0) z = -z;
                    bones[i]->SetLocalEulerAngles(Vector3(0, 0, z));
                }
                // No frame runs here, so the skin is updated directly. It has to come after the
                // last bone is set, or the mesh would still show the previous pose.
                skin->LateUpdate();
                const Mesh& mesh = *renderer->GetMesh();
                const auto& v = mesh.Vertices();
                const auto& tri = mesh.Triangles();
                const auto& colour = mesh.Colors();
                for (size_t i = 0; i < v.size(); ++i)
                    ASSERT_TRUE(std::isfinite(v[i].x) && std::isfinite(v[i].y) && std::isfinite(v[i].z))
                        << variant << " " << pose.name << " heading " << heading << ": vertex " << i;
                int tailTriangles = 0;
                for (size_t k = 0; k < tri.size(); k += 3) {
                    // The colour of a triangle's first corner decides its part: red 0 is body, and
                    // among the rest a green other than 0 marks the tail.
                    if (colour[tri[k]].r == 0) continue;  // body
                    tailTriangles += colour[tri[k]].g != 0;
                    EXPECT_GT(Area(v[tri[k]], v[tri[k + 1]], v[tri[k + 2]]), 1e-5)
                        << variant << " " << pose.name << ": fin triangle " << k / 3 << " collapsed";
                }
                EXPECT_GE(tailTriangles, 2) << variant;
                // Only a straight fish at heading 0 lies along x, where the extent in x is its
                // length.
                if (pose.first == 0 && pose.step == 0 && heading == 0) {
                    float lo = 1e9f, hi = -1e9f;
                    for (const Vector3& p : v) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
                    EXPECT_GE(hi - lo, 1.2f) << variant;
                    EXPECT_LE(hi - lo, 1.8f) << variant;
                }
            }
    }
}
