#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Runtime.h"

using namespace ambient;

namespace {

std::vector<std::string> g_calls;

struct Plain : Component {
    void OnDestroy() override { g_calls.push_back(Name() + ".OnDestroy"); }
};
struct Ticker : Component {
    void Update() override { g_calls.push_back(Name() + ".Update"); }
};
struct Late : Component {
    void FixedUpdate() override { g_calls.push_back(Name() + ".FixedUpdate"); }
    void LateUpdate() override { g_calls.push_back(Name() + ".LateUpdate"); }
};
// Overrides through an intermediate base.
struct TickerChild : Ticker {};
// Destroys one object and creates another from its hook.
struct Killer : Component {
    Runtime* rt = nullptr;
    SceneObject* victim = nullptr;
    void Update() override {
        g_calls.push_back(Name() + ".Update");
        if (victim) rt->DestroyImmediate(victim);
        victim = nullptr;
        if (rt) rt->CreateObject("late")->AddComponent<Ticker>();
        rt = nullptr;
    }
};

TEST(SceneStorageTest, FrameHooksAreKnownFromTheType) {
    EXPECT_EQ(FrameHooksOf<Plain>(), 0);
    EXPECT_EQ(FrameHooksOf<Ticker>(), FrameHooks::UPDATE);
    EXPECT_EQ(FrameHooksOf<TickerChild>(), FrameHooks::UPDATE);
    EXPECT_EQ(FrameHooksOf<Late>(), FrameHooks::FIXED_UPDATE | FrameHooks::LATE_UPDATE);
}

// Hooks run only on the components that have them, in creation order; a component destroyed
// during the pass does not run, one created during it runs from the next frame.
TEST(SceneStorageTest, HooksRunInCreationOrderOverTheComponentsThatHaveThem) {
    g_calls.clear();
    Runtime rt;
    rt.GetClock().SetFixedDeltaTime(0.02f);
    rt.CreateObject("a")->AddComponent<Ticker>();
    rt.CreateObject("b")->AddComponent<Plain>();
    SceneObject* c = rt.CreateObject("c");
    c->AddComponent<Late>();
    auto* killer = rt.CreateObject("k")->AddComponent<Killer>();
    SceneObject* d = rt.CreateObject("d");
    d->AddComponent<TickerChild>();
    // Added through the base pointer: the hooks come from the registry, or all are assumed.
    rt.CreateObject("e")->AddComponent(std::unique_ptr<Component>(new Ticker()));
    killer->rt = &rt;
    killer->victim = d;
    rt.Frame(0.02);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.FixedUpdate", "a.Update", "k.Update", "e.Update",
                                                 "c.LateUpdate"}));
    g_calls.clear();
    rt.Frame(0.02);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.FixedUpdate", "a.Update", "k.Update", "e.Update",
                                                 "late.Update", "c.LateUpdate"}));
}

// Destroying roots and children one by one, deferred and immediate, keeps every order the scene
// shows: roots, children, and Find's first match.
TEST(SceneStorageTest, DestroyingKeepsRootChildAndFindOrder) {
    g_calls.clear();
    Runtime rt;
    std::vector<SceneObject*> roots;
    for (int i = 0; i < 8; ++i) roots.push_back(rt.CreateObject(i % 2 ? "odd" : "even"));
    SceneObject* parent = roots[0];
    std::vector<Handle<SceneObject>> children;
    for (int i = 0; i < 5; ++i) {
        SceneObject* child = rt.CreateObject("child" + std::to_string(i), parent);
        child->AddComponent<Plain>();
        children.emplace_back(child);
    }
    rt.DestroyImmediate(roots[1]);
    rt.Destroy(roots[3]);
    rt.Destroy(children[2].Get());
    EXPECT_EQ(rt.Find("odd"), roots[3]);  // deferred: still there until the frame ends
    rt.Frame(0.016);
    EXPECT_EQ(g_calls, std::vector<std::string>{"child2.OnDestroy"});
    EXPECT_EQ(rt.Find("odd"), roots[5]);
    rt.DestroyImmediate(roots[5]);
    SceneObject* fresh = rt.CreateObject("odd");
    EXPECT_EQ(rt.Find("odd"), roots[7]);
    EXPECT_EQ(rt.ActiveScene()->RootObjects(),
              (std::vector<SceneObject*>{roots[0], roots[2], roots[4], roots[6], roots[7], fresh}));
    ASSERT_EQ(parent->GetTransform().ChildCount(), 4u);
    EXPECT_EQ(parent->GetTransform().GetChild(2), &children[3]->GetTransform());

    g_calls.clear();
    rt.DestroyImmediate(parent);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child0.OnDestroy", "child1.OnDestroy", "child3.OnDestroy",
                                                 "child4.OnDestroy"}));
    for (auto& h : children) EXPECT_FALSE(h);
    rt.Frame(0.016);
    EXPECT_EQ(rt.Find("child0"), nullptr);
    EXPECT_EQ(rt.ActiveScene()->RootObjects().front(), roots[2]);
}

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Cached world values follow every change above them, also after a child was read (and
// refreshed) while its parent stayed stale.
TEST(SceneStorageTest, CachedWorldPosesFollowChangesAbove) {
    Runtime rt;
    SceneObject* top = rt.CreateObject("top");
    SceneObject* mid = rt.CreateObject("mid", top);
    SceneObject* leaf = rt.CreateObject("leaf", mid);
    Transform& t = top->GetTransform();
    Transform& m = mid->GetTransform();
    Transform& l = leaf->GetTransform();
    m.SetLocalPosition({1, 0, 0});
    l.SetLocalPosition({0, 1, 0});
    auto reference = [&] { return l.LocalToWorldMatrix().MultiplyPoint(Vector3(0, 0, 0)); };
    ExpectNear(l.Position(), Vector3(1, 1, 0));

    t.SetLocalScale({2, 2, 2});
    ExpectNear(l.Position(), reference());
    ExpectNear(l.LossyScale(), Vector3(2, 2, 2));
    t.SetLocalRotation(Quaternion::Euler(0, 0, 90));
    ExpectNear(l.Position(), reference());  // leaf refreshed, mid's position still stale
    m.SetLocalPosition({3, 0, 0});
    ExpectNear(l.Position(), reference());
    ExpectNear(l.EulerAngles(), Vector3(0, 0, 90));

    l.SetParent(&t, true);  // keeps the world pose
    const Vector3 before = reference();
    ExpectNear(l.Position(), before);
    l.SetParent(nullptr, false);  // keeps the local values
    ExpectNear(l.Position(), l.LocalPosition());
    l.SetPosition({5, 6, 7});
    ExpectNear(l.LocalPosition(), Vector3(5, 6, 7));
}

// Local values at the edge of a package's range compose past a float after seven levels (1e6^7);
// inf − inf was a NaN pose. World values stay finite at every depth, and a world position set at
// the bottom of the chain reads back as a finite local one.
TEST(SceneStorageTest, DeepChainsOfTheLargestAndSmallestScalesStayFinite) {
    struct Case {
        const char* what;
        Vector3 position, scale;
        Vector3 turn;  // Euler degrees at every level
    };
    const Case cases[] = {
        {"largest scales", {1e6f, 1e6f, -1e6f}, {1e6f, 1e6f, 1e6f}, {0, 0, 0}},
        {"largest scales, turned", {1e6f, -1e6f, 1e6f}, {1e6f, -1e6f, 1e6f}, {30, 90, 45}},
        {"smallest scales", {1e6f, 1e6f, 1e6f}, {1e-6f, 1e-6f, -1e-6f}, {0, 0, 90}},
    };
    const auto finite = [](const Vector3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime rt;
        SceneObject* parent = nullptr;
        std::vector<Transform*> chain;
        for (int depth = 0; depth < 12; ++depth) {
            parent = rt.CreateObject("level" + std::to_string(depth), parent);
            parent->GetTransform().SetLocalPose(c.position, Quaternion::Euler(c.turn), c.scale);
            chain.push_back(&parent->GetTransform());
        }
        for (size_t depth = 0; depth < chain.size(); ++depth) {
            SCOPED_TRACE(depth);
            const Transform& t = *chain[depth];
            EXPECT_TRUE(finite(t.Position()));
            EXPECT_TRUE(finite(t.LossyScale()));
            for (float v : t.LocalToWorldMatrix().m) EXPECT_TRUE(std::isfinite(v));
            const Vector3 point = t.TransformPoint(Vector3(1, 1, 1));
            EXPECT_TRUE(finite(point));
        }
        // Held, not lost: the twelfth level's largest scale is still as large as a world value goes.
        if (c.scale.x > 1) {
            EXPECT_EQ(chain.back()->LossyScale().x, 1e30f);
        }
        chain.back()->SetPosition(Vector3(1, 2, 3));
        EXPECT_TRUE(finite(chain.back()->LocalPosition()));
        EXPECT_TRUE(finite(chain.back()->Position()));
    }
}

// A local change stales only the world values that depend on it; every value read after any change
// at any level is the one a hierarchy built afresh with the same local values gives, bit for bit.
TEST(SceneStorageTest, EveryLocalChangeRefreshesExactlyTheWorldValuesThatDependOnIt) {
    enum Change { MOVE, TURN, RESIZE };
    struct Chain {
        Transform* t[3];
    };
    auto build = [](Runtime& rt) {
        SceneObject* a = rt.CreateObject("a");
        SceneObject* b = rt.CreateObject("b", a);
        SceneObject* c = rt.CreateObject("c", b);
        Chain chain{{&a->GetTransform(), &b->GetTransform(), &c->GetTransform()}};
        for (int i = 0; i < 3; ++i)
            chain.t[i]->SetLocalPose(Vector3(1.0f + i, 0.5f * i, -0.25f),
                                     Quaternion::Euler(10.0f * i, 20, 30 + i),
                                     Vector3(1.5f, 0.75f + 0.5f * i, 2));
        return chain;
    };
    auto apply = [](Transform& t, Change change) {
        if (change == MOVE) t.SetLocalPosition(t.LocalPosition() + Vector3(0.3f, -0.7f, 0.1f));
        if (change == TURN) t.SetLocalRotation(t.LocalRotation() * Quaternion::Euler(5, -15, 40));
        if (change == RESIZE) t.SetLocalScale(Vector3(0.5f, 3, 1.25f));
    };
    auto same = [](const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    for (Change change : {MOVE, TURN, RESIZE})
        for (int level = 0; level < 3; ++level) {
            Runtime cached, fresh;
            Chain c = build(cached), f = build(fresh);
            for (Transform* t : c.t) {  // every world value cached before the change
                t->Position();
                t->Rotation();
                t->LossyScale();
            }
            apply(*c.t[level], change);
            apply(*f.t[level], change);
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(testing::Message()
                             << "change " << change << " at " << level << ", read at " << i);
                EXPECT_TRUE(same(c.t[i]->Position(), f.t[i]->Position()));
                EXPECT_TRUE(c.t[i]->Rotation() == f.t[i]->Rotation());
                EXPECT_TRUE(same(c.t[i]->LossyScale(), f.t[i]->LossyScale()));
            }
        }
}

}  // namespace
