/*
 * Runs the same small simulation several times and compares hashes of the final state, to show
 * that equal inputs give equal results to the bit. The scene mixes what could break this: random
 * draws, noise, fixed and variable updates, accumulated rotations, and routines that create and
 * destroy objects. A last run with one slightly longer frame shows that the hash notices small
 * changes.
 */
#include <gtest/gtest.h>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/StateHash.h"

using namespace ambient;

namespace {

struct Drifter : Component {
    AMBIENT_REFLECT(Drifter);
    float speed = 1.0f;
    float phase = 0.0f;
    int spawned = 0;
    Handle<SceneObject> seed;

    void FixedUpdate() override { phase += Time::DeltaTime() * speed; }
    void Update() override {
        Vector3 p = GetTransform().LocalPosition();
        p.x += Random::Range(-1.0f, 1.0f) * Time::DeltaTime();
        p.y = Mathf::PerlinNoise(phase, static_cast<float>(Time::Now() * 0.1));
        GetTransform().SetLocalPosition(p);
        GetTransform().SetLocalRotation(GetTransform().LocalRotation() *
                                        Quaternion::Euler(0, speed * Time::DeltaTime() * 10.0f, 0));
    }
    // Runs until its owner stops it. The clone is parented to this object, so the family is this
    // object's own children, while spawned counts every clone ever made and does not fall when one
    // is destroyed.
    Routine Breed() {
        for (;;) {
            co_await WaitSeconds(Random::Range(0.5f, 2.0f));
            SceneObject* child = GetRuntime().Instantiate(*seed, &GetSceneObject());
            ++spawned;
            // Keep the family small: the oldest goes when a fourth arrives.
            Transform& family = *child->GetTransform().Parent();
            if (family.ChildCount() > 3) GetRuntime().Destroy(&family.GetChild(0)->GetSceneObject());
        }
    }
    // Only objects given a seed breed. The template has none, so its clones do not breed in turn
    // and the population stays bounded.
    void Start() override {
        if (seed) StartRoutine(Breed());
    }
};
AMBIENT_REGISTER_COMPONENT(Drifter, [](auto& t) {
    t.Field("speed", &Drifter::speed);
    t.Field("phase", &Drifter::phase);
    t.Field("spawned", &Drifter::spawned);
});

// Each call builds its own runtime and seeds it afresh, so no state passes between runs. A
// perturbFrame of -1 matches no frame and leaves the timing alone.
std::uint64_t RunScenario(int frames, int perturbFrame) {
    Runtime rt;
    Random::InitState(1234);  // the runtime's own generator
    SceneObject* tmpl = rt.CreateTemplate("Seed");
    tmpl->AddComponent<Drifter>()->speed = 0.5f;
    for (int i = 0; i < 5; ++i) {
        auto* d = rt.CreateObject("D" + std::to_string(i))->AddComponent<Drifter>();
        d->speed = 1.0f + i;
        d->seed = tmpl;
    }
    for (int f = 0; f < frames; ++f) {
        // Uneven frame durations exercise the fixed-step accumulator.
        float dt = (f % 7 == 0) ? 0.05f : 1.0f / 60.0f;
        // Frame 5000 is a short one (5000 % 7 is 2), and a float near 1/60 has steps of about
        // 2e-9, so the added microsecond is not rounded away.
        if (f == perturbFrame) dt += 1e-6f;
        rt.Frame(dt);
    }
    return StateHash(rt);
}

TEST(LongRunTest, SameInputsGiveABitIdenticalStateAfterTenThousandFrames) {
    const std::uint64_t a = RunScenario(10000, -1);
    const std::uint64_t b = RunScenario(10000, -1);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, RunScenario(10000, 5000));  // and the hash does see a one-microsecond difference
}

}  // namespace
