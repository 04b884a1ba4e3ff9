#include "host/LogTextToDisplay.h"

#include <algorithm>
#include <ctime>

#include <fmt/format.h>

#include "engine/core/Color32.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderAssetCodecs.h"
#include "engine/render/Screen.h"
#include "engine/render/SystemInfo.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "radar/RadarData.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(LogTextToDisplay, [](auto& t) {
    t.Field("maxLines", &LogTextToDisplay::maxLines)
        .Field("fontSize", &LogTextToDisplay::fontSize)
        .Field("width", &LogTextToDisplay::width)
        .Field("squareWidth", &LogTextToDisplay::squareWidth)
        .Field("height", &LogTextToDisplay::height)
        .Field("margin", &LogTextToDisplay::margin)
        .Field("showLog", &LogTextToDisplay::showLog)
        .Field("textureDisplaySize", &LogTextToDisplay::textureDisplaySize)
        .Field("textureMargin", &LogTextToDisplay::textureMargin)
        .Field("mainTexture", &LogTextToDisplay::mainTexture);
});

namespace {
constexpr const char* LABELS[4] = {"Energy", "Depth", "Velocity", "Spatial Smooth Depth"};
constexpr int CELLS = LogTextToDisplay::RADAR_TEXTURE_SIZE * LogTextToDisplay::RADAR_TEXTURE_SIZE;
}  // namespace

// ---- LogLineQueue ----

void LogLineQueue::Push(std::string_view message) {
    const auto now = std::chrono::system_clock::now();
    std::string line(message);  // made before the lock is taken
    std::lock_guard lock(_mutex);
    if (_capacity == 0) return;
    while (_lines.size() >= _capacity) _lines.pop_front();
    _lines.push_back(std::move(line));
    _newest = now;
}

void LogLineQueue::SetCapacity(int maxLines) {
    std::lock_guard lock(_mutex);
    _capacity = maxLines > 0 ? static_cast<size_t>(maxLines) : 0;
    while (_lines.size() > _capacity) _lines.pop_front();
}

std::chrono::system_clock::time_point LogLineQueue::CopyLines(std::vector<std::string>& out) const {
    std::lock_guard lock(_mutex);
    // Assigning element by element keeps the strings' buffers from frame to frame.
    out.resize(_lines.size());
    for (size_t i = 0; i < _lines.size(); ++i) out[i].assign(_lines[i]);
    return _newest;
}

size_t LogLineQueue::Size() const {
    std::lock_guard lock(_mutex);
    return _lines.size();
}

// ---- LogTextToDisplay ----

std::string LogTextToDisplay::FormatStamp(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
    char buffer[40];
    // "hh" is the 12-hour clock, as the stamp has always read.
    const size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%d | %I:%M:%S", &local);
    return fmt::format("{}.{:03}", std::string_view(buffer, n), ms < 0 ? ms + 1000 : ms);
}

void LogTextToDisplay::OnEnable() {
    _queue->SetCapacity(maxLines);
    // The sink holds the queue, not this component: a thread may still be inside it after removal.
    std::shared_ptr<LogLineQueue> queue = _queue;
    _sink =
        Log::AddSink([queue](LogLevel, std::string_view message, std::uint64_t) { queue->Push(message); });
    Log::Info("hello");
}

void LogTextToDisplay::OnDisable() {
    if (_sink) Log::RemoveSink(_sink);
    _sink = 0;
}

void LogTextToDisplay::OnDestroy() {
    OnDisable();
}

void LogTextToDisplay::OnValidate() {
    _queue->SetCapacity(maxLines);
}

void LogTextToDisplay::Start() {
    CreateTextures();
}

void LogTextToDisplay::CreateTextures() {
    // Without a GL context (a runtime that draws nothing) there is nothing to show them on.
    if (_textures[0] || SystemInfo::GraphicsDeviceType() == "Null") return;
    _pixels.assign(static_cast<size_t>(CELLS) * 4, 0);
    for (int i = 0; i < 4; ++i) {
        _textures[i] = Texture::FromPixels(RADAR_TEXTURE_SIZE, RADAR_TEXTURE_SIZE, _pixels, LABELS[i]);
        _textures[i]->SetFilter(FilterMode::Point);
    }
}

void LogTextToDisplay::Update() {
    _queue->SetCapacity(maxLines);
    CreateTextures();
    RadarData* radar = RadarData::radarData.Get();
    if (!radar) {
        // Said once per spell without radar data, not every frame: it would push every other line
        // out of the overlay.
        if (!_reportedNoRadar) Log::Info("No/Null radar data. Ignoring update.");
        _reportedNoRadar = true;
        return;
    }
    _reportedNoRadar = false;
    if (!_textures[0]) return;
    const Color32 off(0, 0, 0, 255), on(255, 255, 255, 255);
    const std::vector<Color32> arrays[4] = {
        radar->getEnergyColorArray(off, on), radar->getDepthColorArray(off, on),
        radar->getVelocityColorArray(off, on), radar->getSmoothDepthColorArray(off, on)};
    for (int i = 0; i < 4; ++i) {
        if (static_cast<int>(arrays[i].size()) != CELLS) continue;  // a grid of another size, or none yet
        // Radar row 0 is the bottom row; textures take the top row first.
        for (int y = 0; y < RADAR_TEXTURE_SIZE; ++y)
            for (int x = 0; x < RADAR_TEXTURE_SIZE; ++x) {
                const Color32& c = arrays[i][static_cast<size_t>(x + y * RADAR_TEXTURE_SIZE)];
                std::uint8_t* p =
                    &_pixels[static_cast<size_t>((RADAR_TEXTURE_SIZE - 1 - y) * RADAR_TEXTURE_SIZE + x) * 4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        _textures[i]->SetPixels(_pixels);
    }
}

void LogTextToDisplay::RebuildText() {
    const auto newest = _queue->CopyLines(_lines);
    _text.clear();
    if (_lines.empty()) return;
    const std::string stamp = FormatStamp(newest);
    for (const std::string& line : _lines) {
        _text += ' ';
        _text += stamp;
        _text += ' ';
        _text += line;
        _text += '\n';
    }
}

void LogTextToDisplay::LateUpdate() {
    // Made here, on the drawing thread, from a copy taken under the lock: the text a log call on
    // another thread is changing is never the one being drawn.
    RebuildText();
    if (showLog && !_text.empty()) {
        // Along the bottom: the corners at the top hold the frame-rate and memory read-outs and the
        // radar images.
        const float top = static_cast<float>(Screen::Height() - height - margin);
        Overlay::Box(
            Rect(static_cast<float>(margin), top, static_cast<float>(width), static_cast<float>(height)),
            Color(0, 0, 0, 0.55f));
        Overlay::Text(Vector2(static_cast<float>(margin) * 2, top + static_cast<float>(margin)), _text,
                      Color(1, 1, 1, 1), static_cast<float>(fontSize));
    }
    if (mainTexture)
        Overlay::Image(mainTexture, Rect(static_cast<float>(margin), static_cast<float>(margin * 2 + height),
                                         static_cast<float>(squareWidth), static_cast<float>(squareWidth)));
    if (!_textures[0]) return;
    const float size = static_cast<float>(textureDisplaySize), gap = static_cast<float>(textureMargin);
    const float screenWidth = static_cast<float>(Screen::Width());
    for (int i = 0; i < 4; ++i) {
        const float x = screenWidth - static_cast<float>(4 - i) * (size + gap);
        Overlay::Image(_textures[i], Rect(x, gap, size, size));
        // The last label is wider than its image; it keeps inside the screen.
        const float labelX = std::min(x, screenWidth - Overlay::TextSize(LABELS[i], 13).x - 2);
        Overlay::Text(Vector2(labelX, gap + size + 2), LABELS[i], Color(1, 1, 1, 1), 13);
    }
}

}  // namespace ambient
