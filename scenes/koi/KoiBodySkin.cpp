#include "scenes/koi/KoiBodySkin.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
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
Vector2 Rotated(Vector2 v, float c, float s) {
    return Vector2(v.x * c - v.y * s, v.x * s + v.y * c);
}
Vector2 Rotated(Vector2 v, float radians) {
    return Rotated(v, std::cos(radians), std::sin(radians));
}

// Vertex layout, in drawing order so that the body lies over the roots of its fins: two pectoral
// fins of four vertices, the tail fin as a strip of rings, then the body strip.
constexpr int FIN = 4;
constexpr int FINS = 2 * FIN;
constexpr int TAIL_RINGS = 8;
constexpr int TAIL = TAIL_RINGS * 2;
constexpr int BODY_RINGS = 24 + 1;
constexpr int BODY = BODY_RINGS * 2;
constexpr int FIN_BASE = 0, TAIL_BASE = FINS, BODY_BASE = FINS + TAIL;
constexpr int VERTICES = FINS + TAIL + BODY;

// Where along the body (0 snout, 1 tail root) the pectoral fins sit, and the tail fin's length as a
// share of the body's.
constexpr float FIN_FRONT = 0.2f, FIN_BACK = 0.28f;
constexpr float FIN_LENGTH = 0.25f;
constexpr float TAIL_LENGTH = 0.24f;
constexpr float TAIL_SPAN = 0.17f;  // half the fork's spread, as a share of the body's length

// How far along from root to fork each tail ring's width has flared.
const std::array<float, TAIL_RINGS> TAIL_FLARE = [] {
    std::array<float, TAIL_RINGS> flare{};
    for (int i = 0; i < TAIL_RINGS; ++i)
        flare[static_cast<size_t>(i)] = std::pow(static_cast<float>(i) / (TAIL_RINGS - 1), 0.8f);
    return flare;
}();

// The bone chain's points in the renderer's space. A bone that hangs from the one before (or from the
// renderer's object) is placed from that one's pose, one step a bone instead of a walk to the root
// and back; a link with uneven scale, or a bone elsewhere, goes through the world.
class ChainWalk {
public:
    explicit ChainWalk(const Transform& own) : _own(own) {}
    Vector2 Next(const Transform& bone) {
        const Transform* parent = bone.Parent();
        const Vector3& s = bone.LocalScale();
        const bool evenScale = s.x == s.y && s.y == s.z;
        if (parent && (parent == &_own ? (_last = nullptr, true) : parent == _last) && evenScale) {
            if (!_last) {
                _position = Vector3(0, 0, 0);
                _rotation = Quaternion::Identity();
                _scale = 1.0f;
            }
            _position = _position + _rotation * (bone.LocalPosition() * _scale);
            _rotation = _rotation * bone.LocalRotation();
            _scale *= s.x;
            _last = &bone;
        } else {
            _position = _own.InverseTransformPoint(bone.Position());
            _last = nullptr;
        }
        return Vector2(_position.x, _position.y);
    }

private:
    const Transform& _own;
    const Transform* _last = nullptr;
    Vector3 _position;
    Quaternion _rotation;
    float _scale = 1.0f;
};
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
    // Fish of one pond paddle out of step.
    _finPhase = _seed * 7.31f - std::floor(_seed * 7.31f);
    LateUpdate();
}

void KoiBodySkin::BuildTopology() {
    std::vector<Vector2> uv(VERTICES);
    std::vector<Color32> colors(VERTICES, Color32(0, 0, 0, 255));
    std::vector<std::uint32_t> indices;
    // Red marks fin tissue, green the tail fin among it.
    for (int f = 0; f < 2; ++f) {
        const auto b = static_cast<std::uint32_t>(FIN_BASE + FIN * f);
        // 0 root front, 1 root back, 2 tip back, 3 tip front; u along the fin, v front to back.
        const Vector2 fin[FIN] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int k = 0; k < FIN; ++k) {
            uv[b + k] = fin[k];
            colors[b + k] = Color32(255, 0, 0, 255);
        }
        indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    for (int i = 0; i < TAIL_RINGS; ++i) {
        const float a = static_cast<float>(i) / (TAIL_RINGS - 1);
        const auto v = static_cast<std::uint32_t>(TAIL_BASE + 2 * i);
        uv[v] = Vector2(a, 0.0f);
        uv[v + 1] = Vector2(a, 1.0f);
        colors[v] = colors[v + 1] = Color32(255, 255, 0, 255);
        if (i + 1 < TAIL_RINGS) indices.insert(indices.end(), {v, v + 1, v + 2, v + 1, v + 3, v + 2});
    }
    for (int i = 0; i < BODY_RINGS; ++i) {
        const float s = static_cast<float>(i) / (BODY_RINGS - 1);
        const auto v = static_cast<std::uint32_t>(BODY_BASE + 2 * i);
        uv[v] = Vector2(s, 0.0f);
        uv[v + 1] = Vector2(s, 1.0f);
        if (i + 1 < BODY_RINGS) indices.insert(indices.end(), {v, v + 1, v + 2, v + 1, v + 3, v + 2});
    }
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
    tangent = _direction[i];  // from head towards tail
    return Vector2::LerpUnclamped(_chain[i - 1], _chain[i], f);
}

float KoiBodySkin::HalfWidth(float s) const {
    s = Mathf::Clamp01(s);
    // A blunt round snout, fullest a third of the way back, then a long taper to a tail stalk a fifth
    // as wide; no power of a sine, whose rounding below zero at the tail once made NaN vertices.
    const float nose = 1.0f - Mathf::Clamp01(s / 0.16f);
    const float head = std::sqrt(std::max(1.0f - nose * nose, 0.0f));
    const float taper = s < 0.32f ? 0.86f + 0.14f * Smooth01(s / 0.32f)
                                  : Mathf::Lerp(1.0f, 0.2f, Smooth01((s - 0.32f) / 0.68f));
    return 0.5f * _bodyWidth * std::max(head * taper, 0.08f);
}

void KoiBodySkin::LateUpdate() {
    static_assert(BODY_RINGS == SAMPLES + 1);
    if (!_mesh) return;
    const Transform& own = GetTransform();
    _chain.clear();
    ChainWalk walk(own);
    for (const Handle<SceneObject>& b : _bones)
        if (const SceneObject* bone = b.Get()) _chain.push_back(walk.Next(bone->GetTransform()));
    if (const SceneObject* tip = _tailTip.Get()) _chain.push_back(walk.Next(tip->GetTransform()));
    if (_chain.size() < 2) return;
    // The head bone sits behind the snout: the body starts a little ahead of it, along the head.
    const Vector2 snout = _chain[0] + (_chain[0] - _chain[1]) * 0.45f;
    _chain.insert(_chain.begin(), snout);
    _arc.assign(_chain.size(), 0.0f);
    _direction.resize(_chain.size());
    for (size_t i = 1; i < _chain.size(); ++i) {
        _arc[i] = _arc[i - 1] + Vector2::Distance(_chain[i], _chain[i - 1]);
        _direction[i] = (_chain[i] - _chain[i - 1]).Normalized();
    }
    const float length = _arc.back();
    if (length <= 1e-5f) return;
    if (_ringWidthFor != _bodyWidth) {
        for (int i = 0; i < BODY_RINGS; ++i)
            _ringWidth[static_cast<size_t>(i)] = HalfWidth(static_cast<float>(i) / (BODY_RINGS - 1));
        _ringWidthFor = _bodyWidth;
    }

    // The fish's speed from its own travel: slow fish paddle, fast ones fold their fins back.
    const float dt = Time::DeltaTime();
    const Vector3 at = own.Position();
    float speed = 0.0f;
    if (dt > 0.0f && _hasLast) speed = Vector2::Distance(Vector2(at.x, at.y), _lastPosition) / dt;
    _lastPosition = Vector2(at.x, at.y);
    _hasLast = true;
    const float pace = Mathf::Clamp01(speed / 1.2f);
    _finPhase += dt * Mathf::Lerp(0.75f, 0.35f, pace);
    _finPhase -= std::floor(_finPhase);  // only the phase matters, and it stays precise for days

    Vector2 tangent;
    for (int i = 0; i < BODY_RINGS; ++i) {
        const float s = static_cast<float>(i) / (BODY_RINGS - 1);
        const Vector2 c = Centre(s, tangent);
        const Vector2 n(-tangent.y, tangent.x);
        const float w = _ringWidth[static_cast<size_t>(i)];
        _vertices[static_cast<size_t>(BODY_BASE + 2 * i)] = Vector3(c.x + n.x * w, c.y + n.y * w, 0.0f);
        _vertices[static_cast<size_t>(BODY_BASE + 2 * i + 1)] = Vector3(c.x - n.x * w, c.y - n.y * w, 0.0f);
    }

    // Pectoral fins: rounded fans hinged at the body's side, swept back and paddling out of step.
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? 1.0f : -1.0f;
        Vector2 t0, t1;
        const Vector2 c0 = Centre(FIN_FRONT, t0), c1 = Centre(FIN_BACK, t1);
        const Vector2 n0(-t0.y, t0.x), n1(-t1.y, t1.x);
        const Vector2 r0 = c0 + n0 * (sign * HalfWidth(FIN_FRONT) * 0.8f);
        const Vector2 r1 = c1 + n1 * (sign * HalfWidth(FIN_BACK) * 0.8f);
        const float paddle = std::sin(2.0f * Mathf::PI * (_finPhase + 0.3f * static_cast<float>(side)));
        const float sweep =
            (Mathf::Lerp(28.0f, 55.0f, pace) + 16.0f * (1.0f - 0.6f * pace) * paddle) * Mathf::Deg2Rad;
        // Turn the outward normal back towards the tail by the sweep (the sense flips with the side).
        const Vector2 out = Rotated(n0 * sign, -sign * sweep);
        const float reach = FIN_LENGTH * length * (0.92f + 0.08f * paddle);
        const Vector2 front = r0 + Rotated(out, sign * 0.16f) * reach;
        const Vector2 back = r1 + Rotated(out, -sign * 0.3f) * (reach * 0.78f);
        const size_t v = static_cast<size_t>(FIN_BASE + FIN * side);
        _vertices[v] = Vector3(r0.x, r0.y, 0.001f);
        _vertices[v + 1] = Vector3(r1.x, r1.y, 0.001f);
        _vertices[v + 2] = Vector3(back.x, back.y, 0.001f);
        _vertices[v + 3] = Vector3(front.x, front.y, 0.001f);
    }

    // Tail fin: carries on the bend of the last body segment, so the body's wave runs out through it.
    {
        Vector2 tangent1;
        Vector2 p = Centre(1.0f, tangent1);
        const size_t last = _chain.size() - 1;  // at least 2: the snout was added in front
        const Vector2 before = _chain[last - 1] - _chain[last - 2];
        const float bend = Vector2::SignedAngle(before, tangent1) * Mathf::Deg2Rad;
        const float step = TAIL_LENGTH * length / (TAIL_RINGS - 1);
        const float root = HalfWidth(1.0f), span = TAIL_SPAN * length;
        Vector2 dir = tangent1;
        const float turn = Mathf::Clamp(bend, -0.6f, 0.6f) * 1.4f / (TAIL_RINGS - 1);
        const float turnCos = std::cos(turn), turnSin = std::sin(turn);
        for (int i = 0; i < TAIL_RINGS; ++i) {
            const Vector2 n(-dir.y, dir.x);
            const float w = Mathf::Lerp(root, span, TAIL_FLARE[static_cast<size_t>(i)]);
            _vertices[static_cast<size_t>(TAIL_BASE + 2 * i)] = Vector3(p.x + n.x * w, p.y + n.y * w, 0.001f);
            _vertices[static_cast<size_t>(TAIL_BASE + 2 * i + 1)] =
                Vector3(p.x - n.x * w, p.y - n.y * w, 0.001f);
            dir = Rotated(dir, turnCos, turnSin);
            p = p + dir * step;
        }
    }
    _mesh->SetVertices(_vertices);
}

}  // namespace ambient
