#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

class Texture;

// The last lines of the process's log, filled from whatever thread logs. Only the lines and the
// time of the newest are kept under the lock; the text is made by the reader, outside it.
class LogLineQueue {
public:
    void Push(std::string_view message);
    void SetCapacity(int maxLines);
    // Copies the lines (oldest first) into `out` and returns the time of the newest.
    std::chrono::system_clock::time_point CopyLines(std::vector<std::string>& out) const;
    size_t Size() const;

private:
    mutable std::mutex _mutex;
    std::deque<std::string> _lines;
    size_t _capacity = 8;
    std::chrono::system_clock::time_point _newest{};
};

// On-screen diagnostics: the last `maxLines` log lines with their time, and the radar owner's
// energy, depth, velocity and smoothed depth as four small images along the top right.
class LogTextToDisplay : public Component {
public:
    static constexpr int RADAR_TEXTURE_SIZE = 12;

    int maxLines = 8;
    int fontSize = 15;
    int width = 960;
    int squareWidth = 320;
    int height = 150;
    int margin = 5;
    bool showLog = true;
    int textureDisplaySize = 120;
    int textureMargin = 10;
    std::shared_ptr<Texture> mainTexture;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnValidate() override;
    void OnDestroy() override;

    // The overlay text as last drawn: one line per queued message, " yyyy-MM-dd | hh:mm:ss.fff
    // message\n", every line with the time of the newest message.
    const std::string& OverlayText() const { return _text; }
    // Energy, depth, velocity, smoothed depth; empty until a GL context exists.
    const std::shared_ptr<Texture>& RadarTexture(int index) const { return _textures[index]; }

    static std::string FormatStamp(std::chrono::system_clock::time_point time);

private:
    void CreateTextures();
    void RebuildText();

    // Shared with the log sink, which may still be running on another thread when this goes.
    std::shared_ptr<LogLineQueue> _queue = std::make_shared<LogLineQueue>();
    Log::SinkId _sink = 0;
    std::vector<std::string> _lines;
    std::string _text;
    std::shared_ptr<Texture> _textures[4];
    std::vector<std::uint8_t> _pixels;
    bool _reportedNoRadar = false;
};
AMBIENT_DECLARE_TYPE(LogTextToDisplay);

}  // namespace ambient
