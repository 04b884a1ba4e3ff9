#pragma once
#include <memory>
#include <vector>

#include "boids/BoidSettings.h"
#include "boids/BoidSimulator.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// Builds a stand-alone flock from a template object before the first frame and steps it every frame.
class BoidSpawner : public Component {
public:
    BoidSpawner() = default;
    // Tuning is copied; a copy makes its own simulator when it starts.
    ~BoidSpawner() override;

    void Start() override;
    void Update() override;

    BoidSimulator* Simulator() const { return _boidSimulator.get(); }

    AMBIENT_REFLECT(BoidSpawner);

    std::shared_ptr<BoidSettings> _boidSettings;
    Handle<SceneObject> _boidPrefab;
    int _boidCount = 0;
    // Scene components meant to implement IBoidForce.
    std::vector<Handle<Component>> _boidForces;

private:
    std::unique_ptr<BoidSimulator> _boidSimulator;
};

}  // namespace ambient
