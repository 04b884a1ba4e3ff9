/*
 * Runs two texture carousels, distortion and colour, through shared code that sees either one as a
 * Side. Start copies the textured bundles into usable lists and gives the layers a first,
 * unweighted pick. Each frame Step refreshes the roller timings and the weights, then Roll
 * advances a side's clock; when a layer is due, it weighs the bundles against the environment,
 * draws one and records it in the actives. The actives link a layer to its bundle, and Roll reads
 * them each frame to write that bundle's look to the material.
 */
#include "scenes/painting/VectorProximityTextureCarousel.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "scenes/painting/CarouselLayers.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(VectorProximityTextureCarousel, [](auto& t) {
    using C = VectorProximityTextureCarousel;
    // Running state is registered beside the settings, but Start rebuilds the usable lists,
    // weights, rollers and actives, so loaded values for those do not survive it.
    t.Field("texBundlesDis", &C::texBundlesDis)
        .Field("texBundlesCol", &C::texBundlesCol)
        .Field("distortions", &C::distortions)
        .Field("colors", &C::colors)
        .Field("disSelectionBias", &C::disSelectionBias)
        .Field("colSelectionBias", &C::colSelectionBias)
        .Field("distortionLODBlurOffsets", &C::distortionLODBlurOffsets)
        .Field("distortionHueOffsets", &C::distortionHueOffsets)
        .Field("distortionSaturationScales", &C::distortionSaturationScales)
        .Field("colorLODBlurOffsets", &C::colorLODBlurOffsets)
        .Field("colorHueOffsets", &C::colorHueOffsets)
        .Field("colorSaturationScales", &C::colorSaturationScales)
        .Field("updateTotalsEveryFrame", &C::updateTotalsEveryFrame)
        .Field("spamLogs", &C::spamLogs)
        .Field("distortionRollActive", &C::distortionRollActive)
        .Field("distortionRollDwell", &C::distortionRollDwell)
        .Field("colorRollActive", &C::colorRollActive)
        .Field("colorRollDwell", &C::colorRollDwell)
        .Field("disPointPower", &C::disPointPower)
        .Field("colPointPower", &C::colPointPower)
        .Field("widgetsLODBlurOffsets", &C::widgetsLODBlurOffsets)
        .Field("internalDisWeights", &C::internalDisWeights)
        .Field("internalColWeights", &C::internalColWeights)
        .Field("internalDisWeightsTotal", &C::internalDisWeightsTotal)
        .Field("internalColWeightsTotal", &C::internalColWeightsTotal)
        .Field("distortionRoller", &C::distortionRoller)
        .Field("colorRoller", &C::colorRoller)
        .Field("distortionActives", &C::distortionActives)
        .Field("colorActives", &C::colorActives);
});

// The fields of one of the two carousels (distortion or colour), so both run through the same code.
struct VectorProximityTextureCarousel::Side {
    // The references write straight through to the component, while power and the two roll times
    // are copies taken when the Side is built. A Side is therefore made afresh for each call and
    // must not outlive its component.
    std::vector<TextureParameterBundle>& authored;
    std::vector<TextureParameterBundle>& usable;
    const ProximityVector& bias;
    std::vector<float>& weights;
    float& total;
    float power;
    RollingState& roller;
    float rollActive, rollDwell;
    std::vector<int>& actives;
    const Vector3& blurOffsets;
    const Vector3& hueOffsets;
    const Vector3& saturationScales;
    const CarouselLayers::Ids& ids;
    const char* logName;
};

// The default bundles have no texture, so SetUp drops each one that the authored data leaves
// without one.
VectorProximityTextureCarousel::VectorProximityTextureCarousel()
    : texBundlesDis(DEFAULT_BUNDLES), texBundlesCol(DEFAULT_BUNDLES) {}

VectorProximityTextureCarousel::Side VectorProximityTextureCarousel::DistortionSide() {
    // The values are matched to Side's members by position. Several neighbours share a type, such
    // as the two bundle lists and the three Vector3 offsets, so a swapped pair would still
    // compile.
    return {texBundlesDis,
            distortions,
            disSelectionBias,
            internalDisWeights,
            internalDisWeightsTotal,
            disPointPower,
            distortionRoller,
            distortionRollActive,
            distortionRollDwell,
            distortionActives,
            distortionLODBlurOffsets,
            distortionHueOffsets,
            distortionSaturationScales,
            CarouselLayers::Distortion(),
            "distortion"};
}

VectorProximityTextureCarousel::Side VectorProximityTextureCarousel::ColorSide() {
    // Must keep the same order as DistortionSide, since both fill the same members.
    return {texBundlesCol,
            colors,
            colSelectionBias,
            internalColWeights,
            internalColWeightsTotal,
            colPointPower,
            colorRoller,
            colorRollActive,
            colorRollDwell,
            colorActives,
            colorLODBlurOffsets,
            colorHueOffsets,
            colorSaturationScales,
            CarouselLayers::Color(),
            "color"};
}

float VectorProximityTextureCarousel::UpdateDistances(std::vector<TextureParameterBundle>& bundles,
                                                      const ProximityVector& bias,
                                                      const ProximityVector& state,
                                                      std::vector<float>& weights, float power) {
    // Rebuilt from the untouched gains on each call, so the bias does not compound from frame to
    // frame.
    for (TextureParameterBundle& b : bundles)
        b.internalBiasedProximityVector = ProximityVector::Scale(b.gainsProximityVector, bias);
    weights.resize(bundles.size());
    const ProximityVector ones(1.0f);
    float total = 0;
    for (size_t i = 0; i < bundles.size(); ++i) {
        const ProximityVector& g = bundles[i].internalBiasedProximityVector;
        // Profiles are clamped here and the callers clamp the state, which keeps each distance
        // within 0 to 1 before the gains apply.
        const ProximityVector d = ProximityVector::Scale(
            ProximityVector::MDistances(ProximityVector::Clamp(bundles[i].proximityVector, 0, 1), state), g);
        const ProximityVector c = ProximityVector::Scale(ProximityVector::Subtract(ones, d), g);
        // Gains above 1 can push the sum below 0, and a negative base to a fractional power is NaN.
        const float base = std::max(0.0f, c.Total() / std::max(1.0f, g.Total()));
        // The power sharpens the preference. With one gain of 1 and the rest 0, profile 0.8
        // against state 0.5 gives a base of 0.7, and power 3 makes it 0.343, against 1 for an
        // exact match.
        const float w = std::pow(base, power);
        weights[i] = w;
        total += w;
    }
    return total;
}

int VectorProximityTextureCarousel::SelectRandomWeightedElement(std::span<const float> weights, float total,
                                                                bool spamLogs) {
    const int n = static_cast<int>(weights.size());
    if (n == 0) return -1;
    // Drawn before the weighted draw, so it uses up a random number even when it is not needed.
    const int fallback = Random::Range(0, n);
    // The total must be the sum of these weights; a larger one lets r run past the end to the
    // fallback. The small lower bound keeps r above 0, so a leading entry of zero weight is not
    // chosen.
    const float r = Random::Range(1e-6f, total);
    float sum = 0;
    for (int i = 0; i < n; ++i) {
        // The running sum gives each entry a stretch as long as its weight: for weights 1, 3, 4
        // and r = 3.5 the sums 1 and 4 lead to index 1.
        sum += weights[i];
        if (r <= sum) return i;
    }
    if (spamLogs) Log::Info("Error in SelectRandomWeightedElement(), defaulting");
    return fallback;
}

int VectorProximityTextureCarousel::SelectRandomWeightedElementWithExclusions(std::span<const float> weights,
                                                                              float total,
                                                                              std::span<const int> excluded,
                                                                              bool spamLogs) {
    const int n = static_cast<int>(weights.size());
    if (n == 0) return -1;
    const int fallback = Random::Range(0, n);
    // The limit guarantees an end when all the likely entries are excluded. The fallback is not
    // checked against the exclusions, so with a single bundle the same one is returned again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int pick = SelectRandomWeightedElement(weights, total, spamLogs);
        if (std::find(excluded.begin(), excluded.end(), pick) == excluded.end()) return pick;
    }
    return fallback;
}

void VectorProximityTextureCarousel::Start() {
    Renderer* renderer = GetSceneObject().GetComponent<Renderer>();
    Material* material = renderer ? renderer->SharedMaterial().get() : nullptr;
    // Set-up also runs with a null material, so the picks are recorded even when no texture can be
    // set yet.
    SetUp(DistortionSide(), material);
    SetUp(ColorSide(), material);
}

void VectorProximityTextureCarousel::SetUp(Side side, Material* material) {
    // Dwell comes first and attack second, the reverse of the order in which Side lists them.
    side.roller = RollingState(side.rollDwell, side.rollActive);
    side.usable.clear();
    for (size_t i = 0; i < side.authored.size(); ++i) {
        if (!side.authored[i].tex) continue;
        // This is a copy: later edits to the authored bundle do not reach the carousel until Start
        // runs again. Dropping textureless bundles also lets Roll use tex without a null check.
        side.usable.push_back(side.authored[i]);
        if (spamLogs) Log::Info(fmt::format("Added bundle {}", i));
    }
    const int n = static_cast<int>(side.usable.size());
    // The value -1 marks a layer with no bundle; it stays when nothing is usable, and Roll then
    // skips that layer's look.
    side.actives.assign(CarouselLayers::COUNT, -1);
    for (int layer = 0; layer < CarouselLayers::COUNT; ++layer) {
        if (n == 0) continue;
        // Each layer draws on its own and uniformly, so two layers may begin with the same bundle.
        // The pick indexes the usable list, not the authored one.
        const int pick = Random::Range(0, n);
        side.actives[layer] = pick;
        if (material) material->SetTexture(side.ids.texture[layer], side.usable[pick].tex);
    }
    side.weights.assign(side.usable.size(), 0.0f);
}

void VectorProximityTextureCarousel::Update() {
    Renderer* renderer = GetSceneObject().GetComponent<Renderer>();
    Step(Time::Now(), PaintingEnvironment::Read(), renderer ? renderer->SharedMaterial().get() : nullptr);
}

void VectorProximityTextureCarousel::Step(double t, const PaintingEnvironment& environment,
                                          Material* material) {
    // Copied every frame so that a changed setting takes effect without running Start again.
    distortionRoller.attackTime = distortionRollActive;
    distortionRoller.dwellTime = distortionRollDwell;
    colorRoller.attackTime = colorRollActive;
    colorRoller.dwellTime = colorRollDwell;
    const ProximityVector state = ProximityVector::Clamp(environment.state, 0, 1);
    // This keeps the stored weights and totals current between rolls. Roll recomputes its own
    // before drawing, so switching it off does not make a selection stale.
    if (updateTotalsEveryFrame) {
        internalDisWeightsTotal =
            UpdateDistances(distortions, disSelectionBias, state, internalDisWeights, disPointPower);
        internalColWeightsTotal =
            UpdateDistances(colors, colSelectionBias, state, internalColWeights, colPointPower);
    }
    // With the default offsets 0 and 1.2, a widgetsState of 0.5 adds 0.6 to the blur of both
    // sides.
    const float blur = Mathf::Lerp(widgetsLODBlurOffsets.x, widgetsLODBlurOffsets.y,
                                   Mathf::Clamp01(environment.widgetsState));
    Roll(DistortionSide(), t, environment, blur, material);
    Roll(ColorSide(), t, environment, blur, material);
}

void VectorProximityTextureCarousel::Roll(Side side, double t, const PaintingEnvironment& environment,
                                          float blur, Material* material) {
    int layer = 0;
    // With no usable bundle the layers keep their textures; the clock and the mixes still run.
    if (side.roller.updateValues(t, layer) && !side.usable.empty()) {
        // Weighed at the moment of the draw, because the per-frame refresh may be off.
        side.total = UpdateDistances(side.usable, side.bias, ProximityVector::Clamp(environment.state, 0, 1),
                                     side.weights, side.power);
        // All of the side's current bundles are excluded, including the one being replaced, so a
        // new texture normally differs from those on show. With three layers showing different
        // bundles, that needs a fourth usable one.
        const int pick =
            SelectRandomWeightedElementWithExclusions(side.weights, side.total, side.actives, spamLogs);
        if (spamLogs)
            Log::Info(fmt::format("Selecting {} texture bundle: {} | {}", side.logName, pick,
                                  side.usable[pick].tex->Name()));
        // Recorded before the loop below, so the new texture gets its own blur, hue, saturation
        // and levels in the same frame.
        side.actives[layer] = pick;
        if (material) material->SetTexture(side.ids.texture[layer], side.usable[pick].tex);
    }
    if (!material) return;
    // The rows are blur, hue and saturation, and the columns are layers, which lets the loop pick
    // a vector's component by layer number.
    const float offsets[3][CarouselLayers::COUNT] = {
        {side.blurOffsets.x, side.blurOffsets.y, side.blurOffsets.z},
        {side.hueOffsets.x, side.hueOffsets.y, side.hueOffsets.z},
        {side.saturationScales.x, side.saturationScales.y, side.saturationScales.z}};
    for (int i = 0; i < CarouselLayers::COUNT; ++i) {
        // A layer for which the roller has no mix value is set to 0, not left with an old mix.
        material->SetFloat(side.ids.mix[i], i < static_cast<int>(side.roller.mixValues.size())
                                                ? side.roller.mixValues[i]
                                                : 0.0f);
        const int shown = side.actives[i];
        // Covers both the -1 marker and an index beyond the usable list; such a layer keeps the
        // look already on the material, though its mix has been set.
        if (shown < 0 || shown >= static_cast<int>(side.usable.size())) continue;
        const TextureParameterBundle& b = side.usable[shown];
        // Blur and hue offsets add to the bundle's base, so 0 is neutral, while the saturation
        // scale multiplies, so 1 is neutral: satBase 0.8 with scale 1.5 gives 1.2.
        material->SetFloat(side.ids.blur[i], blur + b.LODBlurBase + offsets[0][i]);
        material->SetFloat(side.ids.hue[i], b.hueBase + offsets[1][i]);
        material->SetFloat(side.ids.saturation[i], b.satBase * offsets[2][i]);
        material->SetVector(side.ids.remap[i], b.levelsMap);
    }
}

}  // namespace ambient
