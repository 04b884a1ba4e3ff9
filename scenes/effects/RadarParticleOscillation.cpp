/*
 * Draws a radar grid as particles and can itself supply the radar with recorded frames. In mock
 * mode a frame of the recording is handed to the shared RadarData first, and then the processed
 * result is read from that same object, so live and recorded data take one path to the screen.
 * Each Update rebuilds the particle pool if the cell count changed, recomputes coordinates and the
 * running peak value, then writes positions and colours into a kept particle array and pushes it
 * to the system. The peak must be updated before colouring, since the gradient time divides by it.
 */
#include "scenes/effects/RadarParticleOscillation.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/data/JsonError.h"
#include "engine/data/JsonMapper.h"
#include "engine/package/PackageManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "host/facade/AmbientDebug.h"
#include "radar/RadarData.h"

namespace ambient {

namespace {
constexpr std::string_view TYPE = "RadarParticleOscillation";
// Clamping first keeps an out-of-range colour from wrapping in the byte: 1.2 gives 255, not 306
// cut down to 50. Ties go to the even number, so 0.5, which is 127.5 after scaling, gives 128.
std::uint8_t Channel(float c) {
    return static_cast<std::uint8_t>(Mathf::RoundHalfEven(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

AMBIENT_REGISTER_COMPONENT(RadarParticleOscillation, [](auto& t) {
    t.Field("particleSystem", &RadarParticleOscillation::particleSystem)
        .Field("trackingSystem", &RadarParticleOscillation::trackingSystem)
        .Field("heightScale", &RadarParticleOscillation::heightScale)
        .Field("colorGradient", &RadarParticleOscillation::colorGradient)
        .Field("radarData", &RadarParticleOscillation::radarData)
        .Field("useMockData", &RadarParticleOscillation::useMockData)
        .Field("useEnergy", &RadarParticleOscillation::useEnergy)
        .Field("as3DSpace", &RadarParticleOscillation::as3DSpace)
        .Field("mockData", &RadarParticleOscillation::mockData)
        .Field("lastFrame", &RadarParticleOscillation::lastFrame)
        .Field("largestDepth", &RadarParticleOscillation::largestDepth);
});

void RadarParticleOscillation::BuildPool(int cells) {
    // The count is recorded even when there is no particle system, so Update does not ask for a
    // rebuild on each frame.
    _poolCells = cells;
    ParticleSystem* ps = particleSystem.Get();
    if (!ps) return;
    ps->Clear();
    ps->SetMaxParticles(cells);
    ps->Emit(cells);
    // The array is first made large enough for the system's maximum, then cut to the number
    // GetParticles reports, so its size is the number of live particles.
    particlesArray.resize(static_cast<size_t>(ps->MaxParticles()));
    // A system that could not emit them all leaves the rest of the cells undrawn.
    particlesArray.resize(static_cast<size_t>(ps->GetParticles(particlesArray)));
}

// Sizes the pool from the component's own radarData. If those counts differ from the processed
// grid that Update reads, Update rebuilds the pool.
void RadarParticleOscillation::Start() {
    // In 64 bits: the counts come from the package, and their product may not fit an int.
    const long long cells = static_cast<long long>(std::max(radarData.elevationBinCount, 0)) *
                            static_cast<long long>(std::max(radarData.azimuthBinCount, 0));
    BuildPool(static_cast<int>(std::min<long long>(cells, std::numeric_limits<int>::max())));
    // Without a tracking system the array stays empty, and Update uses that to skip the marker.
    if (ParticleSystem* ts = trackingSystem.Get()) {
        ts->Clear();
        ts->SetMaxParticles(1);
        ts->Emit(1);
        trackingSystemArray.resize(1);
        trackingSystemArray.resize(static_cast<size_t>(ts->GetParticles(trackingSystemArray)));
    }
}

bool RadarParticleOscillation::LoadMockData() {
    const PackageManager* packages = PackageManager::Current();
    const auto text = packages ? packages->FindText(mockData) : std::nullopt;
    if (!text) {
        Log::Error(fmt::format("RadarParticleOscillation on '{}': no text resource named '{}'",
                               GetSceneObject().Name(), mockData));
        return false;
    }
    AmbientDebug::VerboseLog(TYPE, __func__, "TextFile Data: {}", *text);
    try {
        // Parsing goes into a local record because the mapper overwrites its target as it reads. A
        // text that fails halfway then leaves radarData as it was.
        RawRadarData loaded;
        JsonMapper::ForThread().FromJsonOverwrite(*text, loaded);
        radarData = std::move(loaded);
    } catch (const JsonError& e) {
        Log::Error(
            fmt::format("RadarParticleOscillation on '{}': the text resource '{}' is not a recording: {}",
                        GetSceneObject().Name(), mockData, e.what()));
        return false;
    }
    return true;
}

void RadarParticleOscillation::PublishMockFrame(RadarData& radar) {
    if (radarData.frames.empty()) return;  // an empty recording has nothing to play
    // lastFrame is a registered field, so its value may not fit this recording. With 3 frames, a
    // stored 7 becomes 2 and a negative value becomes 0.
    lastFrame = std::clamp(lastFrame, 0, static_cast<int>(radarData.frames.size()) - 1);
    const RadarFrame& f = radarData.frames[static_cast<size_t>(lastFrame)];
    _frame.elevationBinCount = radarData.elevationBinCount;
    _frame.azimuthBinCount = radarData.azimuthBinCount;
    _frame.binSize = static_cast<float>(radarData.binSize);
    // _frame is a member, so these vector assignments can reuse the storage of the previous frame.
    _frame.energy = f.energy;
    _frame.depth = f.depth;
    // The radar owner needs every array in its first frame; a recording without velocity moves nothing.
    if (f.velocity.empty())
        _frame.velocity.assign(f.depth.size(), 0.0f);
    else
        _frame.velocity = f.velocity;
    // Handed over as the record it is: formatting it as the host's text only to parse it again cost
    // a third of the frame.
    radar.UpdateFrame(_frame);
}

// With largestDepth at 19, a value of 9.5 gives 0.5 and 19 gives 0, while values just above zero
// come close to 1. A cell without a positive value also gets 0, the same colour as the peak. The
// test on largestDepth prevents a division by zero.
float RadarParticleOscillation::GradientTime(float value) const {
    return value > 0.0f && largestDepth > 0.0f ? 1.0f - value / largestDepth : 0.0f;
}

// Fills _coordinates with unscaled positions and raises largestDepth to the highest value seen.
// Update calls it before GradientTime, so a drawn value does not exceed the peak and its gradient
// time does not go below 0.
void RadarParticleOscillation::ComputeCoordinates(int elevation, int azimuth,
                                                  const std::vector<float>& values) {
    const size_t cells = static_cast<size_t>(elevation) * static_cast<size_t>(azimuth);
    _coordinates.resize(cells);
    for (int a = 0; a < azimuth; ++a)
        for (int e = 0; e < elevation; ++e) {
            Vector3 c;
            if (as3DSpace) {
                // Both angles run from 0 up to, but not including, 180 degrees: with 4 elevation
                // bins, e = 1 gives 45. Turning the forward unit vector by them puts each cell on
                // a sphere of radius 1.
                const Vector3 angles(static_cast<float>(e) * 180.0f / static_cast<float>(elevation),
                                     static_cast<float>(a) * 180.0f / static_cast<float>(azimuth), 0.0f);
                c = Quaternion::Euler(angles) * Vector3(0, 0, 1);
                AmbientDebug::VerboseLog(TYPE, __func__, "Vector: ({}, {}, {}), Unit: ({}, {}, {})", angles.x,
                                         angles.y, angles.z, c.x, c.y, c.z);
            } else {
                // The flat grid is centred by half its size, so 4 elevation bins give x from -2 to
                // 1. The constant y of 1 becomes the plane's height once Update multiplies by
                // heightScale.
                c = Vector3(static_cast<float>(e) - static_cast<float>(elevation) * 0.5f, 1.0f,
                            static_cast<float>(a) - static_cast<float>(azimuth) * 0.5f);
            }
            AmbientDebug::VerboseLog(TYPE, __func__, "Vector: ({}, {}, {})", c.x, c.y, c.z);
            // The index has to match the order of the radar's value arrays, because Update pairs
            // coordinate i with value i. With 4 elevation bins, a = 2 and e = 1 land at index 9.
            _coordinates[static_cast<size_t>(a) * static_cast<size_t>(elevation) + static_cast<size_t>(e)] =
                c;
        }
    const size_t n = std::min(cells, values.size());
    // The peak rises but is not lowered here: a single 25 lifts the initial 19 to 25, and later
    // frames are coloured against 25.
    for (size_t i = 0; i < n; ++i) largestDepth = std::max(largestDepth, values[i]);
}

void RadarParticleOscillation::Update() {
    RadarData* radar = RadarData::radarData.Get();
    if (!radar) return;
    if (useMockData) {
        // The recording is loaded on first use. A failed load sets _mockFailed, so the error is
        // logged once and not on each frame.
        if (radarData.frames.empty() && !_mockFailed) {
            Log::Info("Initializing Mock Data.");
            _mockFailed = !LoadMockData();
        }
        PublishMockFrame(*radar);
    } else if (!radarData.frames.empty()) {
        // Leaving mock mode drops the recording, and switching it on again reads the resource
        // anew. lastFrame is kept and clamped when the next frame is published.
        radarData = RawRadarData();
    }

    const RadarProcessed& p = radar->radarProcessed;
    const int elevation = std::max(p.elevationBinCount, 0), azimuth = std::max(p.azimuthBinCount, 0);
    const int cells = elevation * azimuth;
    // Only the count matters here. A grid that goes from 4 by 6 to 6 by 4 keeps its 24 particles,
    // because the coordinates are recomputed on each Update anyway.
    if (cells != _poolCells) {
        Log::Info("Resetting Particle System");
        BuildPool(cells);
    }
    const std::vector<float>& values = useEnergy ? p.energy : p.depth;
    ComputeCoordinates(elevation, azimuth, values);

    const bool colours = !colorGradient.ColorKeys().empty();
    // The three sizes can differ, for instance when fewer particles were emitted than there are
    // cells, so the loop stops at the shortest.
    const size_t n = std::min({particlesArray.size(), _coordinates.size(), values.size()});
    for (size_t i = 0; i < n; ++i) {
        Particle& q = particlesArray[i];
        // The scale applies to all three axes: it is the sphere's radius in 3D, and both the cell
        // spacing and the height on the plane.
        q.position = _coordinates[i] * heightScale;
        if (colours) {
            const Color c = colorGradient.Evaluate(GradientTime(values[i]));
            q.startColor = Color32(Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
        }
    }
    if (ParticleSystem* ps = particleSystem.Get()) ps->SetParticles(particlesArray);

    if (!trackingSystemArray.empty()) {
        Particle& t = trackingSystemArray[0];
        // Moves the tracked point to the same centred origin as the flat grid: with 10 azimuth
        // bins, a tracked x of 5 is drawn at 0.
        t.position = Vector3(radar->tracking.x - static_cast<float>(azimuth) * 0.5f,
                             radar->tracking.y - static_cast<float>(elevation) * 0.5f, 0.0f);
        t.startColor = Color32(0, 255, 0, 255);
        if (ParticleSystem* ts = trackingSystem.Get()) ts->SetParticles(trackingSystemArray);
    }

    // Advancing after drawing means the frame at the initial lastFrame is shown too. Three frames
    // play as 0, 1, 2, 0.
    if (useMockData && !radarData.frames.empty()) {
        ++lastFrame;
        if (lastFrame >= static_cast<int>(radarData.frames.size())) lastFrame = 0;
    }
}

}  // namespace ambient
