#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Runtime.h"

namespace ambient {
namespace {

constexpr float DT = 0.02f;
constexpr int CYCLE = 150;  // steps from a drop until the next: about 1.5 s falling and bouncing, then rest

// A static box whose top is the plane y = 0.
void Floor(Runtime& rt) {
    SceneObject* floor = rt.CreateObject("Floor");
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
}

// N balls in layers of a 10-wide grid over a box floor, dropped again every CYCLE steps, so the
// steps measured are a fixed mix of falling, colliding with the floor and each other, and resting.
void PhysicsStep(benchmark::State& state) {
    const int count = int(state.range(0));
    RegisterPhysicsTypes();
    Runtime rt;
    Floor(rt);
    std::vector<Rigidbody*> bodies;
    std::vector<Vector3> start;
    const int side = int(std::ceil(std::sqrt(std::min(count, 400))));
    for (int i = 0; i < count; ++i) {
        const int layer = i / (side * side), cell = i % (side * side);
        // Each layer is offset by half a cell, so balls land on balls.
        const float offset = (layer % 2) * 0.6f;
        const Vector3 p((cell % side) * 1.2f + offset, 1 + layer * 1.2f, (cell / side) * 1.2f + offset);
        SceneObject* o = rt.CreateObject("Ball " + std::to_string(i));
        o->GetTransform().SetPosition(p);
        o->AddComponent<SphereCollider>()->SetBounciness(0.4f);
        bodies.push_back(o->AddComponent<Rigidbody>());
        start.push_back(p);
    }
    PhysicsWorld& world = PhysicsWorld::Of(rt);
    auto drop = [&] {
        for (size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->SetPosition(start[i]);
            bodies[i]->SetRotation(Quaternion::Identity());
            bodies[i]->SetVelocity({0, 0, 0});
            bodies[i]->SetAngularVelocity({0, 0, 0});
            bodies[i]->WakeUp();
        }
    };
    // Two whole cycles grow Bullet's pools and our pair lists to what the scene needs.
    for (int i = 0; i < 2 * CYCLE; ++i) {
        if (i % CYCLE == 0) drop();
        world.Step(DT);
    }
    drop();
    int step = 0;
    {
        bench::AllocsPerIteration allocs(state);
        for (auto _ : state) {
            world.Step(DT);
            if (++step % CYCLE == 0) drop();
        }
    }
    state.counters["bodies"] = count;
    state.counters["us_per_body"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(PhysicsStep)->Name("Physics/Step")->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Balls resting on the floor, one of which switches between kinematic and simulated every step (a
// butterfly landing or taking off), against the same step with that ball's body rebuilt instead (as
// a change of mass still does; the switch did it too until it was made in place).
void PhysicsSwitch(benchmark::State& state, bool rebuild) {
    const int count = 20;
    RegisterPhysicsTypes();
    Runtime rt;
    Floor(rt);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < count; ++i) {
        SceneObject* o = rt.CreateObject("Ball " + std::to_string(i));
        o->GetTransform().SetPosition({(i % 5) * 1.2f, 0.5f, (i / 5) * 1.2f});
        o->AddComponent<SphereCollider>();
        bodies.push_back(o->AddComponent<Rigidbody>());
    }
    PhysicsWorld& world = PhysicsWorld::Of(rt);
    int step = 0;
    auto next = [&] {
        Rigidbody* rb = bodies[step++ % count];
        if (rebuild)
            rb->SetMass(rb->Mass());
        else
            rb->SetKinematic(!rb->IsKinematic());
        world.Step(DT);
    };
    for (int i = 0; i < 4 * count; ++i) next();
    {
        bench::AllocsPerIteration allocs(state);
        for (auto _ : state) next();
    }
    state.counters["bodies"] = count;
}
BENCHMARK_CAPTURE(PhysicsSwitch, inPlace, false)
    ->Name("Physics/KinematicSwitch/20")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PhysicsSwitch, rebuild, true)
    ->Name("Physics/RebuildBody/20")
    ->Unit(benchmark::kMicrosecond);

// The triangle field's query: 800 tilted pieces and a sphere of the scene's radius (2.6) against one
// far larger than the field (1e9, a package's value), which holds every piece whole. Before a piece
// held whole was taken without the narrow phase, the large one cost about 180 times the small.
void PhysicsOverlapSphere(benchmark::State& state, float radius) {
    RegisterPhysicsTypes();
    Runtime rt;
    const Vector3 centre(3, 0.4f, 0);
    for (int i = 0; i < 800; ++i) {
        SceneObject* o = rt.CreateObject("Piece");
        o->GetTransform().SetPosition({0.4f * float(i % 40) - 8, 0, 0.35f * float(i / 40) - 3.5f});
        const Vector3 axis = Vector3::Cross(Vector3::Up(), centre - o->GetTransform().Position());
        o->GetTransform().SetRotation(Quaternion::AngleAxis(-38, axis));
        o->AddComponent<BoxCollider>()->SetSize({0.4f, 0.05f, 0.35f});
    }
    PhysicsWorld& world = PhysicsWorld::Of(rt);
    world.Step(DT);
    std::vector<Collider*> hits(60);
    int found = 0;
    {
        bench::AllocsPerIteration allocs(state);
        for (auto _ : state) benchmark::DoNotOptimize(found = world.OverlapSphere(centre, radius, hits));
    }
    state.counters["found"] = found;
}
BENCHMARK_CAPTURE(PhysicsOverlapSphere, scene, 2.6f)
    ->Name("Physics/OverlapSphere/2.6")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PhysicsOverlapSphere, huge, 1e9f)
    ->Name("Physics/OverlapSphere/1e9")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ambient
