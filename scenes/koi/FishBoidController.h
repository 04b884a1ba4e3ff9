/*
 * Declares the component that stands between the fish and the boid simulator. Settings and forces
 * are plain configuration until Awake turns them into a simulator, after which boids and forces
 * can come and go.
 */
#pragma once
#include <memory>
#include <vector>

#include "boids/BoidSettings.h"
#include "boids/BoidSimulator.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

class FishMovement;

// Owns the koi pond's boid simulator and steps it every frame.
class FishBoidController : public Component {
public:
    FishBoidController() = default;
    void RegisterBoid(FishMovement* fishMovement);
    void UnregisterBoid(FishMovement* fishMovement);
    void AddForce(IBoidForce* force);
    void RemoveForce(IBoidForce* force);

    // Null until Awake has run.
    BoidSimulator* Simulator() const { return _simulator.get(); }
    // Call before Awake: the simulator is handed the settings there, and a later call does not
    // reach it.
    void SetSettings(std::shared_ptr<BoidSettings> settings) { _settings = std::move(settings); }
    void SetBoidForces(std::vector<Handle<Component>> forces) { _boidForces = std::move(forces); }

    void Awake() override;
    void Update() override;

    AMBIENT_REFLECT(FishBoidController);

private:
    std::shared_ptr<BoidSettings> _settings;
    std::vector<Handle<Component>> _boidForces;
    std::unique_ptr<BoidSimulator> _simulator;
};

}  // namespace ambient
