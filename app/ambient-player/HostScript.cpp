/*
 * Reads timed host messages from a script and keeps them in one timeline sorted by time. Read
 * passes each line to ParseLine, which takes the JSON apart and, for lines addressed to the
 * player, tests that they can be carried out. Add then places each message in order, an order
 * Messages and LoadTimes rely on.
 */
#include "app/ambient-player/HostScript.h"

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "app/ambient-player/PlayerRadar.h"
#include "engine/data/JsonWriter.h"
#include "engine/input/KeyCode.h"

namespace {

// Empty when the player can carry the line out; otherwise what is wrong with it.
std::string CheckPlayerMessage(const ScriptMessage& m) {
    // Handled before the JSON parsing because this argument is plain text. Opening a throwaway
    // radar is the test: whatever it throws becomes the message.
    if (m.method == "SetRadar") {
        try {
            PlayerRadar radar;
            radar.Open(m.arg);
        } catch (const std::exception& e) {
            return std::string("SetRadar: ") + e.what();
        }
        return {};
    }
    simdjson::dom::parser parser;
    simdjson::dom::element doc;
    if (m.method != "SetPointer" && m.method != "Key" && m.method != "PointerButton")
        return "unknown method " + m.method + " for " + std::string(HostScript::PLAYER_TARGET) +
               " (SetPointer, Key, PointerButton, SetRadar)";
    // The simdjson getters return an error code, so a true condition means failure here and in the
    // checks below.
    if (parser.parse(m.arg).get(doc) || !doc.is_object()) return m.method + " wants an object as its \"arg\"";
    bool down = true;
    // A missing "down" is fine and keeps its default; one that is present but not a boolean is
    // refused.
    if (doc["down"].error() != simdjson::NO_SUCH_FIELD && doc["down"].get_bool().get(down))
        return m.method + ": \"down\" must be true or false";
    if (m.method == "Key") {
        std::string_view key;
        if (doc["key"].get_string().get(key) || !ambient::KeyCodeFromName(key))
            return "Key wants a \"key\" name such as \"Space\", \"Escape\", \"UpArrow\" or \"A\"";
    }
    if (m.method == "PointerButton") {
        int64_t button = -1;
        if (doc["button"].get_int64().get(button) || button < 0 || button > 2)
            return "PointerButton wants a \"button\" of 0, 1 or 2";
    }
    return {};
}

// One parser for every line of a script, so reading a long script allocates its buffers once.
simdjson::dom::parser& LineParser() {
    // A parsed document lives in its parser only until the next parse, so ParseLine copies what it
    // needs into the message before returning. One parser per thread keeps threads from disturbing
    // each other.
    thread_local simdjson::dom::parser parser;
    return parser;
}

}  // namespace

ScriptMessage HostScript::ParseLine(std::string_view line, const std::string& where) {
    simdjson::dom::parser& parser = LineParser();
    simdjson::dom::element doc;
    if (auto err = parser.parse(line).get(doc))
        throw std::runtime_error(where + "malformed JSON: " + simdjson::error_message(err));
    ScriptMessage m;
    std::string_view target, method;
    if (doc["t"].get_double().get(m.t) || doc["target"].get_string().get(target) ||
        doc["method"].get_string().get(method) || !std::isfinite(m.t))
        throw std::runtime_error(where + "needs \"t\" (seconds), \"target\" and \"method\"");
    m.target = target;
    m.method = method;
    simdjson::dom::element arg;
    // Without "arg" the argument stays empty. Text is taken as it is, and any other value becomes
    // compact JSON: {"x": 0.3} turns into {"x":0.3}.
    if (!doc["arg"].get(arg)) {
        std::string_view text;
        if (!arg.get_string().get(text))
            m.arg = text;
        else
            m.arg = simdjson::minify(arg);
    }
    // Lines for other targets are accepted without a look at their method or argument.
    if (m.target == PLAYER_TARGET)
        if (const std::string problem = CheckPlayerMessage(m); !problem.empty())
            throw std::runtime_error(where + problem);
    return m;
}

void HostScript::Read(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open script " + path);
    std::string line;
    // Collected apart and added only once the whole file has parsed, so an error in a late line
    // leaves the timeline unchanged.
    std::vector<ScriptMessage> read;
    for (int number = 1; std::getline(in, line); ++number) {
        // Blank lines are skipped but still counted, so the numbers in messages match the file;
        // the "\r" covers files with Windows line ends.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        read.push_back(ParseLine(line, path + ":" + std::to_string(number) + ": "));
    }
    for (ScriptMessage& m : read) Add(std::move(m));
}

void HostScript::Add(ScriptMessage message) {
    // Finds the first message later than this one, so equal times keep the order of adding: a new
    // message at 2 goes after those at 1, 2 and 2 and before one at 3.
    const auto at = std::upper_bound(_messages.begin(), _messages.end(), message.t,
                                     [](double t, const ScriptMessage& m) { return t < m.t; });
    _messages.insert(at, std::move(message));
}

// The result ascends because the timeline is sorted; a "LoadScene" addressed to another target is
// not counted.
std::vector<double> HostScript::LoadTimes() const {
    std::vector<double> times;
    for (const ScriptMessage& m : _messages)
        if (m.target == BRIDGE_TARGET && m.method == "LoadScene") times.push_back(m.t);
    return times;
}

std::string HostScript::SceneDataJson(long long sceneId, const std::string& packagePath) {
    std::string json;
    ambient::JsonWriter w(json);
    w.BeginObject();
    w.Key("sceneId");
    w.Integer(sceneId);
    w.Key("assetBundlePath");
    w.String(packagePath);
    w.EndObject();
    return json;
}
