#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

class Mesh;
class MeshRenderer;

// A koi's body skinned along its bone chain every frame: a tapered strip through the bones, two
// paddling pectoral fins and a tail fin that carries the body's wave on, drawn with the fish material
// and this fish's own pattern (the material cuts the fins' rounded and forked outlines).
class KoiBodySkin : public Component {
public:
    KoiBodySkin() = default;
    void Awake() override;
    void LateUpdate() override;

    AMBIENT_REFLECT(KoiBodySkin);

private:
    static constexpr int SAMPLES = 24;
    void BuildTopology();
    Vector2 Centre(float s, Vector2& tangent) const;
    float HalfWidth(float s) const;

    std::vector<Handle<SceneObject>> _bones;
    Handle<SceneObject> _tailTip;
    Handle<MeshRenderer> _renderer;
    float _bodyWidth = 0.34f;
    float _seed = 0.0f;
    float _orange = 0.5f;
    float _black = 0.2f;
    bool _hero = false;

    std::shared_ptr<Mesh> _mesh;
    std::vector<Vector2> _chain;      // bone positions in the renderer's space, head first
    std::vector<float> _arc;          // arc length at each chain point
    std::vector<Vector2> _direction;  // unit direction of the segment that ends at each chain point
    std::array<float, SAMPLES + 1> _ringWidth{};  // HalfWidth at each body ring, for _ringWidthFor
    float _ringWidthFor = -1.0f;
    std::vector<Vector3> _vertices;
    float _finPhase = 0.0f;  // paddle cycle of the pectoral fins, in [0, 1)
    Vector2 _lastPosition;
    bool _hasLast = false;
};

}  // namespace ambient
