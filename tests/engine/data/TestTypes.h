/*
 * Defines the records that the mapping tests fill, write and compare, and the receivers whose
 * methods take text. Defaults are mostly distinctive values rather than zeros, so a test can tell
 * a field that was left alone from one that was reset. Tests compare against these defaults
 * directly, so changing one breaks expectations elsewhere.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/EnumInfo.h"
#include "engine/data/Reflect.h"

namespace ambient::testdata {

// The gap between 1 and 7 leaves values without a name, such as 3, and the 8-bit base makes 300
// out of range.
enum class Mode : std::uint8_t { Calm = 0, Busy = 1, Away = 7 };
AMBIENT_ENUM(Mode, {"Calm", Mode::Calm}, {"Busy", Mode::Busy}, {"Away", Mode::Away})

struct Wind {
    float windSpeedDegrees = 0.0f;
    float windSpeedValue = 0.0f;
    std::string label = "still";
};
AMBIENT_DECLARE_TYPE(Wind);

struct Report {
    Wind wind;
    std::int32_t code = 0;
};
AMBIENT_DECLARE_TYPE(Report);

// An environment-like record: every field kind the mapping handles, one private field.
class Sample {
public:
    float lux = 1.5f;
    double precise = 0.25;
    std::int32_t temperatureValue = 20;
    std::int64_t sceneId = -3;
    std::uint8_t level = 9;
    std::uint32_t count = 4;
    bool presence = false;
    std::string weatherIcon = "sun";
    Mode mode = Mode::Calm;
    std::vector<float> depth = {1.0f, 2.0f};
    std::vector<bool> flags;
    std::vector<std::string> names;
    std::vector<Wind> gusts;
    Report weatherRaw;

    float Hidden() const { return _hidden; }

private:
    float _hidden = 3.0f;
    AMBIENT_REFLECT(Sample);
};

// Host-callable methods, and a base at a non-zero offset inside its derived type.
class Receiver {
public:
    virtual ~Receiver() = default;
    // Copies the text, so the caller's buffer need not outlive the call.
    void UpdateData(std::string_view text) { received = std::string(text); }
    void Rename(const std::string& text) { name = text; }
    std::string received;
    std::string name;
    int _weight = 1;
};
AMBIENT_DECLARE_TYPE(Receiver);

struct Padding {
    double pad[3] = {};
};

class DerivedReceiver : public Padding, public Receiver {
public:
    // Ignores its argument but keeps the same parameter form as UpdateData; the non-zero default
    // of extra makes the call visible.
    void Reset(std::string_view) { extra = 0; }
    int extra = 5;
};
AMBIENT_DECLARE_TYPE(DerivedReceiver);

}  // namespace ambient::testdata
