// JSON text filled onto a registered record of every field kind, in both unknown-field modes.
// Beyond the sanitizers it checks the mapper's promises: a rejected text changes nothing, and what
// a record writes reads back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/JsonError.h"
#include "engine/data/JsonMapper.h"
#include "engine/data/TypeRegistry.h"

namespace ambient::fuzz {

// Runs each fuzz input through one JSON mapper several times and aborts when the results disagree.
// The text first fills two separate default records, one tolerating unknown fields and one
// rejecting them, each through a helper that checks the record is unchanged after a rejection. If
// the tolerant fill succeeds, its record is written, read into a third record and written again. A
// final plain parse runs whatever the fills returned. Records are compared only as written JSON,
// so the checks see just what the type registrations expose.
enum class Weather : std::int8_t { Clear = 0, Rain = 1, Storm = -3 };
// Storm is -3, so the values are neither contiguous nor all positive; each name is therefore
// paired with its value rather than with a position.
AMBIENT_ENUM(Weather, {"Clear", Weather::Clear}, {"Rain", Weather::Rain}, {"Storm", Weather::Storm})

struct Leaf {
    float value = 0.5f;
    std::vector<float> samples;
    std::string label = "leaf";
    Weather weather = Weather::Clear;
};
AMBIENT_DECLARE_TYPE(Leaf);

// A member added here also needs a Field line in the registration below, or the fills and
// comparisons pass it by.
struct Everything {
    float f = 1.0f;
    double d = 2.0;
    std::int8_t i8 = 0;
    std::uint8_t u8 = 0;
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    bool flag = false;
    std::string text = "x";
    Weather weather = Weather::Rain;
    Vector2 v2;
    Vector3 v3;
    Vector2Int v2i;
    Quaternion q;
    Color color;
    Color32 color32;
    Rect rect;
    Curve curve;
    Gradient gradient;
    Leaf leaf;
    std::vector<float> floats;
    std::vector<double> doubles;
    std::vector<std::int32_t> ints;
    // std::vector<bool> hands out proxy objects instead of bool references, so its elements cannot
    // be filled like those of the other vectors.
    std::vector<bool> bools;
    std::vector<std::string> texts;
    std::vector<Leaf> leaves;
    std::vector<Vector3> points;
    std::vector<Weather> weathers;
};
AMBIENT_DECLARE_TYPE(Everything);

AMBIENT_REGISTER_TYPE(Leaf, [](auto& t) {
    t.Field("value", &Leaf::value)
        .Field("samples", &Leaf::samples)
        .Field("label", &Leaf::label)
        .Field("weather", &Leaf::weather);
});

AMBIENT_REGISTER_TYPE(Everything, [](auto& t) {
    t.Field("f", &Everything::f)
        .Field("d", &Everything::d)
        .Field("i8", &Everything::i8)
        .Field("u8", &Everything::u8)
        .Field("i32", &Everything::i32)
        .Field("u32", &Everything::u32)
        .Field("i64", &Everything::i64)
        .Field("u64", &Everything::u64)
        .Field("flag", &Everything::flag)
        .Field("text", &Everything::text)
        .Field("weather", &Everything::weather)
        .Field("v2", &Everything::v2)
        .Field("v3", &Everything::v3)
        .Field("v2i", &Everything::v2i)
        .Field("q", &Everything::q)
        .Field("color", &Everything::color)
        .Field("color32", &Everything::color32)
        .Field("rect", &Everything::rect)
        .Field("curve", &Everything::curve)
        .Field("gradient", &Everything::gradient)
        .Field("leaf", &Everything::leaf)
        .Field("floats", &Everything::floats)
        .Field("doubles", &Everything::doubles)
        .Field("ints", &Everything::ints)
        .Field("bools", &Everything::bools)
        .Field("texts", &Everything::texts)
        .Field("leaves", &Everything::leaves)
        .Field("points", &Everything::points)
        .Field("weathers", &Everything::weathers);
});

namespace {

// Fills record from text; on a rejection the record must still write what it wrote before.
bool FillOrKeep(JsonMapper& mapper, std::string_view text, Everything& record,
                const MappingOptions& options) {
    // Taken before the fill, because a rejection may come after some fields have already been
    // read.
    const std::string before = ToJson(record);
    try {
        mapper.FromJsonOverwrite(text, record, options);
        return true;
    } catch (const JsonError&) {
        if (ToJson(record) != before) std::abort();
        return false;
    }
}

}  // namespace
}  // namespace ambient::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ambient;
    using namespace ambient::fuzz;
    static JsonMapper mapper;  // reused across inputs, as the runtime reuses its mapper
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    Everything lenient;
    const bool filled = FillOrKeep(mapper, text, lenient, {});
    Everything strict;
    MappingOptions rejecting;
    rejecting.rejectUnknownFields = true;
    // Rejecting unknown fields may only narrow what is accepted, so a strict success needs a
    // lenient one. The reverse is allowed: {"f": 2, "zz": 1} can fill the lenient record and fail
    // the strict one.
    if (FillOrKeep(mapper, text, strict, rejecting) && !filled) std::abort();

    if (filled) {
        // A record reads back what it writes, and a second write is the same text.
        const std::string written = ToJson(lenient);
        // Starts from defaults, so values must come from the text: if lenient.f is 2, this f is 1
        // until the read restores it.
        Everything again;
        try {
            // Strict mode also makes a written name that the reader does not know count as a
            // failure.
            mapper.FromJsonOverwrite(written, again, rejecting);
        } catch (const JsonError&) {
            std::abort();
        }
        if (ToJson(again) != written) std::abort();
    }

    // Only JsonError is expected here; another exception type escapes and ends the run.
    try {
        (void)mapper.Parse(text).Size();
    } catch (const JsonError&) {
    }
    return 0;
}
