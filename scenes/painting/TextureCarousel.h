#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "scenes/painting/RollingState.h"

namespace ambient {

class Material;
class Texture;

// Keeps the painterly material's six layers changing: on each of two clocks one layer fades in while
// the next fades out, and the layer that has just gone invisible gets a texture drawn uniformly from
// the authored slots.
class TextureCarousel : public Component {
public:
    static constexpr int SLOTS = 80;
    // Set-up reads only the first slots of each list; the rest are authored but unused.
    static constexpr int DISTORTION_SLOTS_READ = 65;
    static constexpr int COLOR_SLOTS_READ = 48;

    void Start() override;
    void Update() override;
    // One frame at running time t (seconds), onto `material`.
    void Step(double t, Material* material);

    const std::vector<std::shared_ptr<Texture>>& Distortions() const { return distortions; }
    const std::vector<std::shared_ptr<Texture>>& Colors() const { return colors; }
    const RollingState& DistortionRoller() const { return distortionRoller; }
    const RollingState& ColorRoller() const { return colorRoller; }
    std::array<std::shared_ptr<Texture>, SLOTS>& DistortionSlots() { return _dis; }
    std::array<std::shared_ptr<Texture>, SLOTS>& ColorSlots() { return _col; }

    AMBIENT_REFLECT(TextureCarousel);

private:
    std::array<std::shared_ptr<Texture>, SLOTS> _dis;
    std::array<std::shared_ptr<Texture>, SLOTS> _col;
    std::vector<std::shared_ptr<Texture>> distortions;
    std::vector<std::shared_ptr<Texture>> colors;
    RollingState distortionRoller{0, 11};
    RollingState colorRoller{0, 29};
};

}  // namespace ambient
