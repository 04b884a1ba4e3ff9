// Writes the seed corpora of the fuzz targets: simulated radar frames, packages (the hello content
// package and the archive-level bad packages of the package tests) and PNGs.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/package/PackageBuilder.h"
#include "radar/sim/RadarScenario.h"
#include "radar/sim/RadarSimulator.h"
#include "tests/engine/package/PackageFixtures.h"

namespace fs = std::filesystem;
using namespace ambient;

// Opening the stream truncates a file of the same name, so a second run replaces the seeds. The
// explicit size lets data with zero bytes through whole; the two overloads below forward to this
// one.
static void Write(const fs::path& dir, const std::string& name, const void* data, std::size_t size) {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

static void Write(const fs::path& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
    Write(dir, name, bytes.data(), bytes.size());
}

static void Write(const fs::path& dir, const std::string& name, const std::string& text) {
    Write(dir, name, text.data(), text.size());
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_seeds <seed folder>\n";
        return 2;
    }
    const fs::path root = argv[1];
    // The corpus folder is a sibling of the seed folder: fuzz/seeds gives fuzz/corpus. Pass the
    // path without a trailing slash, as parent_path of "fuzz/seeds/" is "fuzz/seeds" itself.
    const fs::path corpus = root.parent_path() / "corpus";
    // The folders must exist before the first Write, because an ofstream creates files but not
    // folders. Existing ones are left as they are, and nothing is written into the corpus folders
    // here.
    for (const char* target : {"json_fill", "radar_frame", "package", "package_entries", "png"}) {
        fs::create_directories(root / target);
        fs::create_directories(corpus / target);
    }

    // Values sit at the edges of their types: -128 and 255 for 8 bits, 18446744073709551615 for
    // unsigned 64 bits, and -9007199254740993, which is -(2^53 + 1) and would lose its last digit
    // on a detour through double. Some objects leave members out, enums come as name and as
    // number, and one key is unknown.
    Write(root / "json_fill", "record.json",
          std::string(
              R"({"f": 1.5, "d": -2e300, "i8": -128, "u8": 255, "i32": 7, "u32": 4000000000,)"
              R"( "i64": -9007199254740993, "u64": 18446744073709551615, "flag": true, "text": "a\u00e9",)"
              R"( "weather": "Storm", "v2": [1, 2], "v3": {"x": 1, "z": 3}, "v2i": [3, -4],)"
              R"( "q": [0, 0, 0, 1], "color": {"r": 1, "a": 0.5}, "color32": [1, 2, 3, 255],)"
              R"( "rect": {"width": 4}, "curve": {"keys": [{"time": 0, "value": 1}, {"time": 1}]},)"
              R"( "gradient": {"colorKeys": [{"color": [1, 0, 0, 1], "time": 0.5}],)"
              R"( "alphaKeys": [{"alpha": 1, "time": 0}], "mode": "Fixed"},)"
              R"( "leaf": {"samples": [1, 2, 3], "weather": 1}, "floats": [0.5, -1, 3e38],)"
              R"( "doubles": [1e-300], "ints": [1, -2], "bools": [true], "texts": ["", "b"],)"
              R"( "leaves": [{"label": "l"}, {}], "points": [[1, 2, 3]], "weathers": ["Rain", -3],)"
              R"( "unknown": {"deep": [null]}})"));

    // A constant seed, with one simulator rendering all the kinds in turn.
    RadarSimulator sim(42);
    const RadarScenario::Kind kinds[] = {RadarScenario::Kind::Empty, RadarScenario::Kind::Walk,
                                         RadarScenario::Kind::Approach, RadarScenario::Kind::Still,
                                         RadarScenario::Kind::Crowd};
    std::string pair;
    for (RadarScenario::Kind kind : kinds) {
        RadarSource frame;
        sim.Render(RadarScenario(kind), 3.0, frame);
        std::string json;
        RadarSimulator::WriteJson(frame, json);
        // The file is named after the enum's numeric value, so renumbering the kinds renames the
        // seeds.
        Write(root / "radar_frame", "frame" + std::to_string(static_cast<int>(kind)) + ".json", json);
        if (!pair.empty()) pair.push_back('\0');
        if (pair.find('\0') == std::string::npos) pair += json;
    }
    Write(root / "radar_frame", "two-frames.json", pair);
    // The three lists must each hold elevationBinCount x azimuthBinCount values, here 2 x 3 = 6.
    Write(
        root / "radar_frame", "small-grid.json",
        std::string(
            R"({"energy": [1, 2, 3, 4, 5, 6], "depth": [1, 2, 3, 4, 5, 6], "velocity": [32, 0, 40, 32, 0, 1],)"
            R"( "elevationBinCount": 2, "azimuthBinCount": 3, "binSize": 0.3})"));

    PackageBuilder hello;
    hello.AddDirectory(fs::path(AMBIENT_SOURCE_DIR) / "content" / "hello");
    Write(root / "package", "hello.ambpkg", hello.Build());
    PackageBuilder minimal;
    // The scene path in the manifest has to match the name of the entry added next.
    minimal.AddText("manifest.json", R"({"name": "m", "scenes": ["scenes/A.json"]})");
    minimal.AddText(
        "scenes/A.json",
        R"({"objects": [{"name": "RadarData", "components": [{"type": "RadarData", "fields": {"spatialWindow": 3, "invertDataXAxis": true}}]}]})");
    Write(root / "package", "minimal.ambpkg", minimal.Build());
    // The same packages as entries for fuzz_package_entries.
    auto entries = [&](const fs::path& dir, const std::string& name) {
        // One string of "name\0content\0" pairs, the form PackEntries splits again. A zero byte
        // inside a content would end it early and turn the remainder into the next name.
        std::string packed;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            // PNG data contains zero bytes, which this format cannot carry.
            if (!e.is_regular_file() || e.path().extension() == ".png" || e.path().extension() == ".py")
                continue;
            std::ifstream in(e.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Names are relative to the content folder with forward slashes on every platform,
            // such as "scenes/A.json".
            packed += fs::relative(e.path(), dir).generic_string();
            packed.push_back('\0');
            packed += text;
            packed.push_back('\0');
        }
        Write(root / "package_entries", name, packed);
    };
    for (const char* content : {"hello", "koi", "mapchain"})
        entries(fs::path(AMBIENT_SOURCE_DIR) / "content" / content, std::string(content) + ".entries");
    // Each \0 is followed by a character that is not an octal digit; a digit from 0 to 7 there
    // would be read as part of the escape.
    static constexpr char MINIMAL[] =
        "manifest.json\0{\"name\": \"m\", \"scenes\": [\"scenes/A.json\"]}\0scenes/A.json\0"
        "{\"objects\": [{\"name\": \"RadarData\", \"components\": [{\"type\": \"RadarData\"}]}]}";
    // The size is passed explicitly because a conversion to std::string would stop at the first
    // zero byte, after "manifest.json". The 1 taken off is the literal's own terminator;
    // PackEntries accepts a last content without one.
    Write(root / "package_entries", "minimal.entries", MINIMAL, sizeof MINIMAL - 1);
    int n = 0;
    // Numbered in list order from bad0, so a package inserted in the middle shifts the names after
    // it.
    for (const fixtures::BadPackage& bad : fixtures::BadArchives())
        Write(root / "package", "bad" + std::to_string(n++) + ".ambpkg", bad.bytes);

    Write(root / "png", "rgba.png", fixtures::Png(3, 2, 10, 20, 30, 128));
    Write(root / "png", "wide.png", fixtures::Png(40, 1));
    Write(root / "png", "lying.png", fixtures::LyingPng(100000, 100000));
    // The folder structure is flattened to bare file names, so images of the same name in
    // different folders share one seed and the last one copied stays. Without overwrite_existing,
    // copy_file would throw on such a pair and on every second run.
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(AMBIENT_SOURCE_DIR) / "content"))
        if (entry.path().extension() == ".png")
            fs::copy_file(entry.path(), root / "png" / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    return 0;
}
