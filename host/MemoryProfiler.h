#pragma once
#include <string>

#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// A small on-screen read-out of the process's memory and of the GPU memory its textures hold.
class MemoryProfiler : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    const std::string& StatsText() const { return _statsText; }

private:
    // Stand in for the engine's memory recorders: on while enabled.
    bool _totalReservedRecorder = false;
    bool _textureMemoryRecorder = false;
    std::string _statsText;
};
AMBIENT_DECLARE_TYPE(MemoryProfiler);

}  // namespace ambient
