#pragma once
#include <string>
#include <string_view>
#include <vector>

// One line of a host script: at simulated time t, `method` of the object named `target` with one
// text argument.
struct ScriptMessage {
    double t = 0.0;
    std::string target, method, arg;
};

// The host's messages on a timeline, one JSON object per line:
//   {"t": 5, "target": "UnityShim", "method": "UnloadCurrentScene", "arg": ""}
// "arg" is text, or any JSON value passed on as its text. Lines addressed to the player itself
// ("target": "ambient-player") steer the player instead of the runtime:
//   "SetPointer", {"x": 0.3, "y": 0.5, "distance": 2.0}: moves the pointer (and the pointer person
//     of --radar pointer);
//   "Key", {"key": "Space", "down": true}: presses or releases a key;
//   "PointerButton", {"button": 0, "down": true}: the same for a pointer button (0 primary,
//     1 secondary, 2 middle);
//   "SetRadar", "sim:still": the radar frames from now on (a scenario, a recording or "pointer"),
//     from the feed's start when the next radar owner starts.
// "down" defaults to true. The runtime sees a key or button from the frame after the line's time.
class HostScript {
public:
    static constexpr std::string_view PLAYER_TARGET = "ambient-player";
    static constexpr std::string_view BRIDGE_TARGET = "UnityShim";

    // Appends the file's lines. Throws std::runtime_error naming the file and line of the first
    // problem, including a player line the player could not carry out, so a run never stops halfway
    // for a typing error.
    void Read(const std::string& path);
    // One line of a script; `where` (file and line) prefixes the message of what it throws.
    static ScriptMessage ParseLine(std::string_view line, const std::string& where);
    void Add(ScriptMessage message);

    // In time order; lines of the same time in the order given.
    const std::vector<ScriptMessage>& Messages() const { return _messages; }
    // Times of the bridge's "LoadScene" lines.
    std::vector<double> LoadTimes() const;

    static std::string SceneDataJson(long long sceneId, const std::string& packagePath);

private:
    std::vector<ScriptMessage> _messages;
};
