#pragma once
#include <string>
#include <vector>

#include "engine/core/Gradient.h"
#include "engine/core/Vector3.h"
#include "engine/data/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "radar/RadarSource.h"
#include "radar/RawRadarData.h"

namespace ambient {

class RadarData;

// The radar grid as a field of particles, one per cell, on a sphere or a plane, coloured by depth
// (or energy); one more particle marks the tracked position. In mock mode it plays a recorded
// sequence from a built-in text resource to the radar owner, frame by frame, as the host would.
class RadarParticleOscillation : public Component {
public:
    AMBIENT_REFLECT(RadarParticleOscillation);

    Handle<ParticleSystem> particleSystem;
    Handle<ParticleSystem> trackingSystem;
    float heightScale = 37.0f;
    Gradient colorGradient;
    RawRadarData radarData;
    bool useMockData = false;
    bool useEnergy = false;
    bool as3DSpace = true;
    std::string mockData = "data_1";
    int lastFrame = 0;
    float largestDepth = 19.0f;

    std::vector<Particle> particlesArray;
    std::vector<Particle> trackingSystemArray;

    void Start() override;
    void Update() override;

    // Reads the text resource named mockData into radarData; false (logged) when it is missing or
    // not a recording.
    bool LoadMockData();
    // The cell coordinates of the last frame (azimuth outer, elevation inner).
    const std::vector<Vector3>& Coordinates() const { return _coordinates; }
    // Gradient time of a value: 1 − value ÷ largestDepth for positive values, else 0.
    float GradientTime(float value) const;

private:
    void BuildPool(int cells);
    void PublishMockFrame(RadarData& radar);
    void ComputeCoordinates(int elevation, int azimuth, const std::vector<float>& values);

    int _poolCells = -1;  // the cell count the pool was last built for
    bool _mockFailed = false;
    RadarSource _frame;
    std::vector<Vector3> _coordinates;
};

}  // namespace ambient
