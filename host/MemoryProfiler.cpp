/*
 * Each update rebuilds a short text from the process's resident bytes and the texture total, then
 * draws it over a translucent box. Enabling and disabling switch both lines together.
 */
#include "host/MemoryProfiler.h"

#include <fmt/format.h>

#include "engine/render/Overlay.h"
#include "engine/render/SystemInfo.h"
#include "engine/render/TextureMemory.h"
#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(MemoryProfiler, [](auto&) {});

namespace {
constexpr std::int64_t MB = 1048576;
}

void MemoryProfiler::OnEnable() {
    _totalReservedRecorder = true;
    _textureMemoryRecorder = true;
}

void MemoryProfiler::OnDisable() {
    _totalReservedRecorder = false;
    _textureMemoryRecorder = false;
}

void MemoryProfiler::Update() {
    // The lines below are appended, so without this the text would grow with every frame.
    _statsText.clear();
    if (_totalReservedRecorder)
        fmt::format_to(std::back_inserter(_statsText), "Total Reserved Memory: {0} MB\n",
                       SystemInfo::ProcessResidentBytes() / MB);
    if (_textureMemoryRecorder)
        fmt::format_to(std::back_inserter(_statsText), "Texture Used Memory: {0} MB\n",
                       TextureMemory::TotalBytes() / MB);
    Overlay::Box(Rect(10, 30, 250, 70), Color(0, 0, 0, 0.55f));
    // Starts 4 units in from the box's corner at (10, 30).
    Overlay::Text(Vector2(14, 34), _statsText);
}

}  // namespace ambient
