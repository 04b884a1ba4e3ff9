/*
 * Supplies radar frames from one of two sources: a feed, which is a simulator scenario or a
 * recording, or frames rendered on demand of one person standing where the pointer is. Opening
 * picks the source and rewinds it. After that a caller asks whether a frame is due at the run's
 * time and takes frames while the answer is yes. Whether the working feed holds a value decides
 * which source answers. When a recording fails to parse, its text is parsed a second time to turn
 * the failure into a line and column.
 */
#include "app/ambient-player/PlayerRadar.h"

#include <simdjson.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/data/JsonError.h"
#include "radar/sim/RadarRecording.h"
#include "radar/sim/RadarScenario.h"

namespace {

// Walks every value so that the parser stops where the text stops being JSON.
simdjson::error_code Walk(simdjson::ondemand::value value) {
    // The on-demand parser checks a value when it is read, so scalars are converted here and their
    // results dropped; the error code is what counts.
    simdjson::ondemand::json_type type;
    if (auto e = value.type().get(type)) return e;
    switch (type) {
        case simdjson::ondemand::json_type::object: {
            simdjson::ondemand::object object;
            if (auto e = value.get_object().get(object)) return e;
            for (auto field : object) {
                simdjson::ondemand::value inner;
                if (auto e = field.value().get(inner)) return e;
                if (auto e = Walk(inner)) return e;
            }
            return simdjson::SUCCESS;
        }
        case simdjson::ondemand::json_type::array: {
            simdjson::ondemand::array array;
            if (auto e = value.get_array().get(array)) return e;
            for (auto element : array) {
                simdjson::ondemand::value inner;
                if (auto e = element.get(inner)) return e;
                if (auto e = Walk(inner)) return e;
            }
            return simdjson::SUCCESS;
        }
        case simdjson::ondemand::json_type::number:
            return value.get_double().error();
        case simdjson::ondemand::json_type::string:
            return value.get_string().error();
        case simdjson::ondemand::json_type::boolean:
            return value.get_bool().error();
        // What is left must be null; another token here is reported as a wrong type.
        default: {
            bool null = false;
            if (auto e = value.is_null().get(null)) return e;
            return null ? simdjson::SUCCESS : simdjson::INCORRECT_TYPE;
        }
    }
}

// "line L, column C" of the first byte that is not JSON, as far as the parser can tell.
std::string ErrorLocation(const std::string& text) {
    // The offset stays 0 when the parser gives no position, so the report then names the first
    // character that is not white space.
    simdjson::ondemand::parser parser;
    const simdjson::padded_string padded(text);
    simdjson::ondemand::document doc;
    size_t offset = 0;
    if (!parser.iterate(padded).get(doc)) {
        simdjson::ondemand::value root;
        simdjson::error_code e = doc.get_value().get(root);
        if (!e) e = Walk(root);
        const char* at = nullptr;
        // The position points into the padded copy, so it is measured from there and capped at the
        // length of the real text.
        if (e && !doc.current_location().get(at) && at >= padded.data())
            offset = std::min(static_cast<size_t>(at - padded.data()), text.size());
    }
    // Whitespace before the offending token is not where the fault is.
    while (offset < text.size() && std::isspace(static_cast<unsigned char>(text[offset]))) ++offset;
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset; ++i, ++column)
        if (text[i] == '\n') {
            ++line;
            column = 0;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// A recording, with every failure naming the file.
ambient::RadarFeed OpenRecording(const std::string& path) {
    // Read ahead of the try, so a failure to read passes on as thrown; the text is kept for
    // ErrorLocation.
    const std::string text = ambient::RadarRecording::ReadText(path);
    try {
        return ambient::RadarFeed::FromRecording(ambient::RadarRecording::FromJson(text));
    } catch (const ambient::JsonParseError& e) {
        throw std::runtime_error(path + ": malformed JSON at " + ErrorLocation(text));
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
}

}  // namespace

ambient::RadarFeed PlayerRadar::OpenFeed(std::string_view source) {
    return source.starts_with("sim:") ? ambient::RadarFeed::Open(source) : OpenRecording(std::string(source));
}

void PlayerRadar::Open(std::string_view source) {
    _pointer = source == "pointer";
    _original.reset();
    if (!_pointer) _original = OpenFeed(source);
    Restart();
}

// NextFrame advances the working copy and leaves the original alone, so copying it again rewinds
// the feed. In pointer mode the original is empty, which empties the feed too and lets the pointer
// code answer.
void PlayerRadar::Restart() {
    _feed = _original;
    _pointerFrames = 0;
}

void PlayerRadar::SetPointer(float x, float wheelClicks) {
    _pointerX = x;
    _wheel = wheelClicks;
}

// With the base at 2.5 m, 4 clicks forward give 1.5 m; 10 clicks would give 0 m and are held at
// 0.5 m.
float PlayerRadar::PersonDistance() const {
    return std::clamp(_baseDistance - WHEEL_STEP * _wheel, MIN_DISTANCE, MAX_DISTANCE);
}

float PlayerRadar::PersonX() const {
    // The pointer's edge of the screen is the edge of the radar's view at the person's distance.
    const float halfView = std::tan(ambient::RadarSimulator::FIELD_OF_VIEW_DEG * 0.5f * 3.14159265f / 180.0f);
    return (std::clamp(_pointerX, 0.0f, 1.0f) - 0.5f) * 2.0f * PersonDistance() * halfView;
}

// Pointer frame n is due at n / 10 seconds. At 0.25 s with none taken yet, frames 0, 1 and 2 are
// due one after another, so a caller has to ask again after taking one.
bool PlayerRadar::Due(double seconds) const {
    if (_feed) return _feed->Due(seconds);
    return _pointer && static_cast<double>(_pointerFrames) / POINTER_FRAME_RATE <= seconds;
}

std::string_view PlayerRadar::NextFrame() {
    if (_feed) return _feed->NextFrame();
    ambient::SimRoom room;
    room.count = 1;
    room.people[0].x = PersonX();
    room.people[0].distance = PersonDistance();
    _simulator.Render(room, _frame);
    ambient::RadarSimulator::WriteJson(_frame, _json);
    ++_pointerFrames;
    return _json;
}
