/*
 * Runs the wall's slide show, ring wave and viewer tracking as one shared state. Tiles enter and
 * leave the depth set through SetTileDepth, and the size of that set decides presence in Update.
 * An arrival restarts the ring but keeps the slide, while a room that stays empty gets a new slide
 * and a new ring together. The image timer runs after that choice, so a fresh slide's time is
 * already in place when it counts down. FixedUpdate separately turns radar points into an averaged
 * velocity.
 */
#include "scenes/tiles/TileConfigs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/RenderAssetCodecs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/SceneObject.h"
#include "radar/RadarData.h"
#include "scenes/tiles/TileAnimate.h"

namespace ambient {

AMBIENT_REGISTER_TYPE(Slide, [](auto& t) {
    t.Field("images", &Slide::images)
        .Field("timePerImage", &Slide::timePerImage)
        .Field("row1", &Slide::row1)
        .Field("row2", &Slide::row2);
});

AMBIENT_REGISTER_COMPONENT(TileConfigs, [](auto& t) {
    using C = TileConfigs;
    // tilesWithDepth is not registered: it holds pointers that the tiles enter at run time.
    t.Field("slides", &C::slides)
        .Field("currentSlideIndex", &C::currentSlideIndex)
        .Field("currentImageIndex", &C::currentImageIndex)
        .Field("pixelScale", &C::pixelScale)
        .Field("pixelOffset", &C::pixelOffset)
        .Field("turnEvery", &C::turnEvery)
        .Field("turnBy", &C::turnBy)
        .Field("turnMovementVelocity", &C::turnMovementVelocity)
        .Field("turnMovementVelocityMax", &C::turnMovementVelocityMax)
        .Field("turnDamp", &C::turnDamp)
        .Field("rotationDamp", &C::rotationDamp)
        .Field("depthMapMin", &C::depthMapMin)
        .Field("depthMapMax", &C::depthMapMax)
        .Field("circleWaveRepeatRate", &C::circleWaveRepeatRate)
        .Field("circleWaveGrowthSpeed", &C::circleWaveGrowthSpeed)
        .Field("circleWaveStartTime", &C::circleWaveStartTime)
        .Field("circleWaveLocation", &C::circleWaveLocation)
        .Field("circleWaveThresholdWidth", &C::circleWaveThresholdWidth)
        .Field("circleWaveOutterSize", &C::circleWaveOutterSize)
        .Field("circleWaveInnerSize", &C::circleWaveInnerSize)
        .Field("havePresence", &C::havePresence)
        .Field("presenceTileCountMin", &C::presenceTileCountMin)
        .Field("presenceStickynessDuration", &C::presenceStickynessDuration)
        .Field("lastHadPresenceTime", &C::lastHadPresenceTime)
        .Field("timeUntilImageChange", &C::timeUntilImageChange)
        .Field("centeroidVelocity", &C::centeroidVelocity)
        .Field("centeroidLastPosition", &C::centeroidLastPosition)
        .Field("velocityMagnitude", &C::velocityMagnitude)
        .Field("spinMinCentroidVelocity", &C::spinMinCentroidVelocity)
        .Field("velocityHistory", &C::velocityHistory);
});

// The extra history slot is needed because FixedUpdate appends the sixth sample before it drops
// the oldest.
void TileConfigs::Awake() {
    // Sized once, so the per-step history and the per-frame tile set never allocate.
    velocityHistory.reserve(VELOCITY_HISTORY + 1);
    tilesWithDepth.reserve(256);
}

void TileConfigs::Start() {
    // Zero keeps the ring still, since Update grows the radii only for a start time above zero.
    // With nobody present, the first ring therefore comes once the clock passes
    // circleWaveRepeatRate, 10 seconds by default.
    circleWaveStartTime = 0.0;
    WarnUnreadableImages();
}

void TileConfigs::WarnUnreadableImages() const {
    if (slides.empty()) Log::Warning("TileConfigs: no slides; every tile pixel reads as unset.");
    for (size_t s = 0; s < slides.size(); ++s)
        for (size_t i = 0; i < slides[s].images.size(); ++i) {
            const Texture* image = slides[s].images[i].get();
            if (!image)
                Log::Warning(
                    fmt::format("TileConfigs: slide {} image {} is none; its pixels read as unset.", s, i));
            else if (!image->IsReadable())
                Log::Warning(fmt::format(
                    "TileConfigs: slide {} image {} ('{}') keeps no CPU copy (\"readable\" in the package "
                    "manifest); its pixels read as unset.",
                    s, i, image->Name()));
        }
}

// The pointer leads into the slides vector, so it must not be kept across a change to that list.
const Slide* TileConfigs::SlideAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= slides.size()) return nullptr;
    return &slides[static_cast<size_t>(index)];
}

// The tile's flag and its place in the vector must change together, or a tile could be entered
// twice or stay behind. The vector holds plain pointers, so a tile has to be reported out of range
// before it is destroyed.
void TileConfigs::SetTileDepth(TileAnimate& tile, bool inRange) {
    if (tile._inDepthSet == inRange) return;
    tile._inDepthSet = inRange;
    if (inRange) {
        tilesWithDepth.push_back(&tile);
        return;
    }
    // The last entry fills the gap, which avoids shifting the rest but means the set has no stable
    // order.
    auto it = std::find(tilesWithDepth.begin(), tilesWithDepth.end(), &tile);
    if (it == tilesWithDepth.end()) return;
    *it = tilesWithDepth.back();
    tilesWithDepth.pop_back();
}

void TileConfigs::FixedUpdate() {
    const RadarData* radar = RadarData::radarData.Get();
    // Without a radar the history and the last velocity stay as they are, rather than falling to
    // zero.
    if (!radar) return;
    // The difference of two different trackers, as the wall has always measured it: the spatially
    // smoothed point against the last temporally smoothed one.
    const Vector2 sample = centeroidLastPosition - radar->temporalSpacialSmoothTracking;
    // Stored only after the sample is taken, because the sample needs the point from the previous
    // step.
    centeroidLastPosition = radar->temporalSmoothTracking;
    velocityHistory.push_back(sample);
    if (velocityHistory.size() > VELOCITY_HISTORY) velocityHistory.erase(velocityHistory.begin());
    Vector2 sum(0.0f, 0.0f);
    for (const Vector2& v : velocityHistory) sum = sum + v;
    // The sample just added keeps the divisor above zero, also on the first step. The result is a
    // mean difference per fixed step, not per second, as no delta time enters it.
    centeroidVelocity = sum / static_cast<float>(velocityHistory.size());
    velocityMagnitude = centeroidVelocity.Magnitude();
}

void TileConfigs::Update() {
    const double now = Time::Now();
    bool have;
    // A minimum of zero or less makes presence permanent, since even an empty set satisfies it.
    // Negative values are raised to zero before the cast, which would otherwise turn them into
    // huge counts.
    if (tilesWithDepth.size() >= static_cast<size_t>(std::max(presenceTileCountMin, 0))) {
        have = true;
        lastHadPresenceTime = now;
    } else {
        // Presence outlasts the last sufficient count by the sticky duration, so a brief dropout
        // neither ends it nor causes a new arrival ring. With the default of 3, a count last met
        // at 20 s holds until 23 s.
        have = now < lastHadPresenceTime + presenceStickynessDuration;
    }
    if (have && !havePresence) {
        // A viewer arrived: the ring starts where they stand.
        circleWaveStartTime = now;
        const RadarData* radar = RadarData::radarData.Get();
        circleWaveLocation = radar ? radar->temporalSpacialSmoothTracking : Vector2(0.5f, 0.5f);
    } else if (!have && now > circleWaveStartTime + circleWaveRepeatRate) {
        // Nobody there: the next slide, brought in by a ring from somewhere off the wall.
        if (!slides.empty()) {
            // The next slide of the list, in 64 bits and wrapped non-negative: a package's index may
            // be negative or at the int limit.
            const auto n = static_cast<std::int64_t>(slides.size());
            // With three slides, index 2 gives 3 % 3 = 0. Index -5 gives -4 % 3 = -1, which adding
            // n and taking the remainder again turns into 2.
            currentSlideIndex = static_cast<int>(((std::int64_t{currentSlideIndex} + 1) % n + n) % n);
            timeUntilImageChange = slides[static_cast<size_t>(currentSlideIndex)].timePerImage;
        }
        circleWaveStartTime = now;
        const float k = static_cast<float>(Random::Range(-360, 360));
        // Whatever k is, the squares of cosine and sine sum to one, so the centre lies 3 units
        // from the origin.
        circleWaveLocation = Vector2(3.0f * std::cos(k), 3.0f * std::sin(k));
    } else if (circleWaveStartTime > 0.0) {
        // With the default speed 0.5 and width 0.1, a ring 4 seconds old reaches from 1.9 to 2.0.
        // During its first 0.2 seconds the inner radius is held at 0, so the wave begins as a
        // filled disc.
        circleWaveOutterSize = circleWaveGrowthSpeed * static_cast<float>(now - circleWaveStartTime);
        circleWaveInnerSize = std::clamp(circleWaveOutterSize - circleWaveThresholdWidth, 0.0f, 1000.0f);
    }
    // Stored after the branches above, which compare against last frame's value to recognise an
    // arrival.
    havePresence = have;

    timeUntilImageChange -= Time::DeltaTime();
    if (timeUntilImageChange < 0.0f) {
        // Images are picked modulo the slide's count; a package's index at the int limit wraps to 0.
        currentImageIndex = currentImageIndex < std::numeric_limits<int>::max() ? currentImageIndex + 1 : 0;
        // Adding to the timer instead of setting it carries the overshoot over: at -0.02 with one
        // second per image the next wait is 0.98, so the pace does not drift. At most one image is
        // advanced per frame.
        if (const Slide* slide = SlideAt(currentSlideIndex)) timeUntilImageChange += slide->timePerImage;
    }
}

}  // namespace ambient
