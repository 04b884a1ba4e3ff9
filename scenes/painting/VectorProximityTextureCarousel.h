#pragma once
#include <span>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "scenes/painting/PaintingEnvironment.h"
#include "scenes/painting/RollingState.h"
#include "scenes/painting/TextureParameterBundle.h"

namespace ambient {

class Material;
struct CarouselLayers;

// The painterly carousel that draws each new texture by weighted chance: a bundle whose profile is
// close to the current environment is likelier. It also sets every layer's blur (a mip level), hue,
// saturation and levels from the bundle shown there, with extra blur while the host's widgets are open.
class VectorProximityTextureCarousel : public Component {
public:
    static constexpr int DEFAULT_BUNDLES = 40;

    VectorProximityTextureCarousel();
    void Start() override;
    void Update() override;
    // One frame at running time t (seconds) under `environment`, onto `material`.
    void Step(double t, const PaintingEnvironment& environment, Material* material);

    // Weights (Total((1 − |profile − s|·g)·g) / max(1, Total(g)))^power per bundle, where g is the
    // bundle's gains times `bias`; a negative base counts as 0. Returns their sum.
    static float UpdateDistances(std::vector<TextureParameterBundle>& bundles, const ProximityVector& bias,
                                 const ProximityVector& state, std::vector<float>& weights, float power);
    // An index by weight; a uniform one when no weight is positive; -1 for no entries.
    static int SelectRandomWeightedElement(std::span<const float> weights, float total,
                                           bool spamLogs = false);
    // Up to three weighted draws for one outside `excluded`, else the uniform fallback.
    static int SelectRandomWeightedElementWithExclusions(std::span<const float> weights, float total,
                                                         std::span<const int> excluded,
                                                         bool spamLogs = false);

    std::vector<TextureParameterBundle>& TexBundlesDis() { return texBundlesDis; }
    std::vector<TextureParameterBundle>& TexBundlesCol() { return texBundlesCol; }
    const std::vector<TextureParameterBundle>& Distortions() const { return distortions; }
    const std::vector<TextureParameterBundle>& Colors() const { return colors; }
    const std::vector<int>& DistortionActives() const { return distortionActives; }
    const std::vector<int>& ColorActives() const { return colorActives; }
    const std::vector<float>& InternalDisWeights() const { return internalDisWeights; }
    const RollingState& DistortionRoller() const { return distortionRoller; }
    const RollingState& ColorRoller() const { return colorRoller; }

    AMBIENT_REFLECT(VectorProximityTextureCarousel);

private:
    struct Side;
    Side DistortionSide();
    Side ColorSide();
    void SetUp(Side side, Material* material);
    void Roll(Side side, double t, const PaintingEnvironment& environment, float blur, Material* material);

    std::vector<TextureParameterBundle> texBundlesDis;
    std::vector<TextureParameterBundle> texBundlesCol;
    std::vector<TextureParameterBundle> distortions;
    std::vector<TextureParameterBundle> colors;
    ProximityVector disSelectionBias;
    ProximityVector colSelectionBias;
    Vector3 distortionLODBlurOffsets{0, 0, 0};
    Vector3 distortionHueOffsets{0, 0, 0};
    Vector3 distortionSaturationScales{1, 1, 1};
    Vector3 colorLODBlurOffsets{0, 0, 0};
    Vector3 colorHueOffsets{0, 0, 0};
    Vector3 colorSaturationScales{1, 1, 1};
    bool updateTotalsEveryFrame = true;
    bool spamLogs = false;
    float distortionRollActive = 11;
    float distortionRollDwell = 0;
    float colorRollActive = 29;
    float colorRollDwell = 0;
    float disPointPower = 3;
    float colPointPower = 3;
    Vector2 widgetsLODBlurOffsets{0, 1.2f};
    std::vector<float> internalDisWeights;
    std::vector<float> internalColWeights;
    float internalDisWeightsTotal = 0;
    float internalColWeightsTotal = 0;
    RollingState distortionRoller{0, 11};
    RollingState colorRoller{0, 29};
    // Layer → index into distortions / colors; -1 while a layer has no bundle.
    std::vector<int> distortionActives{-1, -1, -1};
    std::vector<int> colorActives{-1, -1, -1};
};

}  // namespace ambient
