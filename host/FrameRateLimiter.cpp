#include "host/FrameRateLimiter.h"

#include "engine/data/TypeRegistry.h"
#include "engine/scene/Application.h"
#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(FrameRateLimiter, [](auto& t) {
    t.Field("_limitFrameRate", &FrameRateLimiter::_limitFrameRate)
        .Field("_maxFrameRate", &FrameRateLimiter::_maxFrameRate);
});

// A scene file can set _maxFrameRate to 0 before the component is created; 0 would mean "unlimited"
// to the pacer, so the guard runs at creation as well as on edits.
void FrameRateLimiter::Awake() {
    Apply();
}

void FrameRateLimiter::OnValidate() {
    Apply();
}

void FrameRateLimiter::Apply() {
    if (_maxFrameRate <= 0) _maxFrameRate = 1;
    Application::SetTargetFrameRate(_limitFrameRate ? _maxFrameRate : Application::UNLIMITED);
}

}  // namespace ambient
