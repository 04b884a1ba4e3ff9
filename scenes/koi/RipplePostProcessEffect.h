#pragma once
#include <memory>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

class FullScreenPass;
class Material;

// A fixed pool of water ripples handed to a full-screen material as one array of slots: screen x and
// y as fractions of the screen, start time in scene seconds, size. It also keeps the material's clock
// ("_RippleTime"; full-screen passes draw without the scene's). Both count from an origin that moves
// on every 512 s, so these floats keep a step far under a millisecond however long the pond runs.
class RipplePostProcessEffect : public Component {
public:
    RipplePostProcessEffect() = default;
    void SpawnRipple(Vector2 worldPosition, float size);
    bool CanSpawnRipple() const;
    int MaxRipples() const { return _maxRipples; }
    // Far beyond any shader's slot array (the pond's holds 16): a larger pool is a typing error that
    // would allocate and scan gigabytes, and is cut to this with a warning.
    static constexpr int MAX_RIPPLE_SLOTS = 1024;
    float RippleDuration() const { return _rippleDuration; }
    const std::vector<Vector4>& Ripples() const { return _ripples; }

    // The material's clock now: a slot is alive while its start lies within RippleDuration before it.
    float Clock() const { return SinceOrigin(); }
    // By default the pass is kept to the squares round the rings alive (none at all when no ring
    // is); off, it covers every pixel each frame as it once did, for comparison.
    void SetLimitToRings(bool limit);
    // The squares the pass is kept to this frame, in fractions of the screen (origin bottom left);
    // overlapping ones are merged where the square round both is no larger than the two.
    const std::vector<Rect>& Regions() const { return _regions; }

    void Start() override;
    void Update() override;

    // Scene seconds at which the slots' start times and "_RippleTime" are 0.
    double TimeOrigin() const { return _timeOrigin; }
    static constexpr double REBASE_SECONDS = 512;

    AMBIENT_REFLECT(RipplePostProcessEffect);

private:
    int FreeSlot() const;
    float SinceOrigin() const;
    void UpdateRegions();
    void MergeOverlappingRegions();

    Handle<FullScreenPass> _renderer;
    int _maxRipples = 8;
    std::vector<Vector4> _ripples;
    std::shared_ptr<Material> _material;
    float _rippleDuration = 0.0f;
    double _timeOrigin = 0;
    bool _limitToRings = true;
    std::vector<Rect> _regions;
};

}  // namespace ambient
