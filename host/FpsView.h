#pragma once
#include <string>

#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

// Frames counted over `_refreshTime` seconds, shown as "FPS: x".
class FpsView : public Component {
public:
    void Update() override;
    const std::string& FpsText() const { return _fpsText; }

    AMBIENT_REFLECT(FpsView);

private:
    std::string _fpsText;
    float _refreshTime = 0.5f;
    int _frameCount = 0;
    float _timer = 0.0f;
};

}  // namespace ambient
