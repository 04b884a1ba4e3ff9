/*
 * Counts frames and adds up their unscaled durations until the refresh time is reached, then
 * rebuilds the text and starts a new window. The old text is drawn in between.
 */
#include "host/FpsView.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Overlay.h"
#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(FpsView, [](auto& t) { t.Field("_refreshTime", &FpsView::_refreshTime); });

void FpsView::Update() {
    ++_frameCount;
    _timer += Time::UnscaledDeltaTime();
    // The second test prevents a division by zero when _refreshTime is 0 or less. With 30 frames
    // in 0.5 seconds the text shows 60.
    if (_timer >= _refreshTime && _timer > 0.0f) {
        _fpsText = fmt::format("FPS: {0}", static_cast<float>(_frameCount) / _timer);
        _frameCount = 0;
        _timer = 0.0f;
    }
    if (!_fpsText.empty()) Overlay::Text(Vector2(5, 105), _fpsText, Color(1, 1, 1, 1), 18);
}

}  // namespace ambient
