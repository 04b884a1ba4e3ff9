#include "scenes/koi/KoiBodySkin.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/SceneObject.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(KoiBodySkin, [](auto& t) {
    using K = KoiBodySkin;
    t.Field("_bones", &K::_bones)
        .Field("_tailTip", &K::_tailTip)
        .Field("_renderer", &K::_renderer)
        .Field("_bodyWidth", &K::_bodyWidth)
        .Field("_seed", &K::_seed)
        .Field("_orange", &K::_orange)
        .Field("_black", &K::_black)
        .Field("_hero", &K::_hero);
});

namespace {
float Smooth01(float x) {
    const float t = Mathf::Clamp01(x);
    return t * t * (3 - 2 * t);
}
// Vertex layout: body strip, then two pectoral fins of three, then the tail of five.
constexpr int BODY = (24 + 1) * 2;
constexpr int FINS = 6;
constexpr int TAIL = 5;
constexpr int VERTICES = BODY + FINS + TAIL;
}  // namespace

void KoiBodySkin::Awake() {
    MeshRenderer* renderer = _renderer.Get();
    if (!renderer) return;
    // The renderer's copy of the fish material carries this fish's pattern.
    if (Material* m = renderer->GetMaterial()) {
        m->SetFloat("_Seed", _seed);
        m->SetFloat("_Orange", _orange);
        m->SetFloat("_Black", _black);
        m->SetFloat("_Hero", _hero ? 1.0f : 0.0f);
    }
    _mesh = std::make_shared<Mesh>();
    BuildTopology();
    renderer->SetMesh(_mesh);
    _chain.reserve(_bones.size() + 2);
    _arc.reserve(_bones.size() + 2);
    LateUpdate();
}

void KoiBodySkin::BuildTopology() {
    std::vector<Vector2> uv(VERTICES);
    std::vector<Color32> colors(VERTICES, Color32(0, 0, 0, 255));
    std::vector<std::uint32_t> indices;
    for (int i = 0; i <= SAMPLES; ++i) {
        const float s = static_cast<float>(i) / SAMPLES;
        uv[static_cast<size_t>(2 * i)] = Vector2(s, 0.0f);
        uv[static_cast<size_t>(2 * i + 1)] = Vector2(s, 1.0f);
        if (i < SAMPLES) {
            const std::uint32_t a = static_cast<std::uint32_t>(2 * i);
            indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
    }
    for (int f = 0; f < 3; ++f) {  // two pectoral fins and the tail: red marks a fin, green its reach
        const int base = BODY + 3 * f;
        const int count = f < 2 ? 3 : TAIL;
        for (int k = 0; k < count; ++k) {
            const auto v = static_cast<size_t>(base + k);
            colors[v] = Color32(255, k == 0 || (f == 2 && k == 1) ? 0 : 255, 0, 255);
            uv[v] = Vector2(f < 2 ? 0.28f : 1.0f, 0.5f);
        }
        if (f < 2) {
            const auto b = static_cast<std::uint32_t>(base);
            indices.insert(indices.end(), {b, b + 1, b + 2});
        }
    }
    const auto t = static_cast<std::uint32_t>(BODY + FINS);
    // Tail: 0 root left, 1 root right, 2 left tip, 3 notch, 4 right tip.
    indices.insert(indices.end(), {t, t + 2, t + 3, t, t + 3, t + 1, t + 1, t + 3, t + 4});
    _vertices.assign(VERTICES, Vector3(0, 0, 0));
    _mesh->SetVertices(_vertices);
    _mesh->SetUV(uv);
    _mesh->SetColors(colors);
    _mesh->SetTriangles(indices);
}

Vector2 KoiBodySkin::Centre(float s, Vector2& tangent) const {
    const float target = s * _arc.back();
    size_t i = 1;
    while (i + 1 < _chain.size() && _arc[i] < target) ++i;
    const float span = std::max(_arc[i] - _arc[i - 1], 1e-6f);
    const float f = Mathf::Clamp01((target - _arc[i - 1]) / span);
    tangent = (_chain[i] - _chain[i - 1]).Normalized();  // from head towards tail
    return Vector2::LerpUnclamped(_chain[i - 1], _chain[i], f);
}

float KoiBodySkin::HalfWidth(float s) const {
    // Round head, fullest a third of the way back, a slim tail stalk.
    const float w = std::pow(std::sin(Mathf::PI * std::min(0.04f + s * 0.96f, 1.0f)), 0.75f) *
                    (1.0f - 0.55f * Smooth01(s));
    return 0.5f * _bodyWidth * std::max(w, 0.12f * (1.0f - s) + 0.05f);
}

void KoiBodySkin::LateUpdate() {
    if (!_mesh) return;
    const Transform& own = GetTransform();
    _chain.clear();
    for (const Handle<SceneObject>& b : _bones)
        if (const SceneObject* bone = b.Get()) {
            const Vector3 p = own.InverseTransformPoint(bone->GetTransform().Position());
            _chain.emplace_back(p.x, p.y);
        }
    if (const SceneObject* tip = _tailTip.Get()) {
        const Vector3 p = own.InverseTransformPoint(tip->GetTransform().Position());
        _chain.emplace_back(p.x, p.y);
    }
    if (_chain.size() < 2) return;
    // The head bone sits behind the snout: the body starts a little ahead of it, along the head.
    const Vector2 snout = _chain[0] + (_chain[0] - _chain[1]) * 0.45f;
    _chain.insert(_chain.begin(), snout);
    _arc.assign(_chain.size(), 0.0f);
    for (size_t i = 1; i < _chain.size(); ++i)
        _arc[i] = _arc[i - 1] + Vector2::Distance(_chain[i], _chain[i - 1]);
    const float length = _arc.back();
    if (length <= 1e-5f) return;

    Vector2 tangent;
    for (int i = 0; i <= SAMPLES; ++i) {
        const float s = static_cast<float>(i) / SAMPLES;
        Vector2 c = Centre(s, tangent);
        const Vector2 n(-tangent.y, tangent.x);
        const float w = HalfWidth(s);
        _vertices[static_cast<size_t>(2 * i)] = Vector3(c.x + n.x * w, c.y + n.y * w, 0.0f);
        _vertices[static_cast<size_t>(2 * i + 1)] = Vector3(c.x - n.x * w, c.y - n.y * w, 0.0f);
    }
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? 1.0f : -1.0f;
        const Vector2 c0 = Centre(0.2f, tangent);
        const Vector2 n(-tangent.y, tangent.x);
        const Vector2 c1 = Centre(0.32f, tangent);
        const float w0 = HalfWidth(0.2f) * 0.85f, w1 = HalfWidth(0.32f) * 0.85f;
        const Vector2 a = c0 + n * (sign * w0), b = c1 + n * (sign * w1);
        const Vector2 tip = c1 + n * (sign * (w1 + 0.2f * length)) + tangent * (0.1f * length);
        const size_t v = static_cast<size_t>(BODY + 3 * side);
        _vertices[v] = Vector3(a.x, a.y, 0.001f);
        _vertices[v + 1] = Vector3(b.x, b.y, 0.001f);
        _vertices[v + 2] = Vector3(tip.x, tip.y, 0.001f);
    }
    {
        const Vector2 root = Centre(1.0f, tangent);
        const Vector2 n(-tangent.y, tangent.x);
        const float w = HalfWidth(1.0f);
        const Vector2 pts[TAIL] = {
            root + n * w, root - n * w, root + tangent * (0.32f * length) + n * (0.2f * length),
            root + tangent * (0.12f * length), root + tangent * (0.32f * length) - n * (0.2f * length)};
        for (int k = 0; k < TAIL; ++k)
            _vertices[static_cast<size_t>(BODY + FINS + k)] = Vector3(pts[k].x, pts[k].y, 0.001f);
    }
    _mesh->SetVertices(_vertices);
}

}  // namespace ambient
