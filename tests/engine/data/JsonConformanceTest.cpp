/*
 * Runs the JSON parser over a directory of test texts sorted by file name prefix: y_ must parse,
 * n_ must raise JsonParseError, and i_ may do either. Cases collects the paths for one prefix and
 * Read loads each text unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/JsonMapper.h"

namespace ambient {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Cases(char prefix) {
    std::vector<fs::path> paths;
    fs::path dir = fs::path(AMBIENT_SOURCE_DIR) / "../shared/testdata/json-test-suite/test_parsing";
    // Used when the path relative to the source tree does not exist. If this one is missing too,
    // the directory iterator throws and the test fails.
    if (!fs::exists(dir)) dir = "/work/shared/testdata/json-test-suite/test_parsing";
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.size() > 2 && name[0] == prefix && name[1] == '_') paths.push_back(e.path());
    }
    return paths;
}

std::string Read(const fs::path& p) {
    // Binary mode keeps every byte as stored, so line ends are not translated before parsing.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(JsonConformance, AcceptsEveryValidText) {
    JsonMapper mapper;
    auto cases = Cases('y');
    // Without a minimum count, an empty or incomplete directory would let the loop pass without
    // testing anything.
    ASSERT_GT(cases.size(), 90u);
    for (const auto& p : cases) {
        SCOPED_TRACE(p.filename().string());
        EXPECT_NO_THROW(mapper.Parse(Read(p)));
    }
}

TEST(JsonConformance, RejectsEveryInvalidText) {
    JsonMapper mapper;
    auto cases = Cases('n');
    ASSERT_GT(cases.size(), 150u);
    for (const auto& p : cases) {
        SCOPED_TRACE(p.filename().string());
        EXPECT_THROW(mapper.Parse(Read(p)), JsonParseError);
    }
}

TEST(JsonConformance, ImplementationDefinedTextsEitherParseOrFailCleanly) {
    JsonMapper mapper;
    for (const auto& p : Cases('i')) {
        SCOPED_TRACE(p.filename().string());
        try {
            // Any other exception type escapes the handler and fails the test.
            JsonValue v = mapper.Parse(Read(p));
            (void)v.Size();
        } catch (const JsonParseError&) {
        }
    }
}

}  // namespace
}  // namespace ambient
