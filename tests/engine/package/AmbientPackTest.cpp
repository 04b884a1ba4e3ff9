/*
 * Runs the packaging command-line tool as a child process and judges it by its exit status and
 * printed text. The tests write archives or content folders below the build tree, then call check,
 * build or list on them. Status 0 means success, 1 a refused package or folder, and 2 a command
 * line that was not understood. Refusals are expected to start with the path of the file or folder
 * at fault.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "PackageFixtures.h"

namespace ambient {
namespace {

struct PackRun {
    // The exit code, or -1 when the tool could not be started or did not exit normally, for
    // instance when a signal ended it.
    int status;
    std::string output;
};

PackRun Pack(const std::string& args) {
    // The arguments pass through a shell as they stand, so spaces separate them. Redirecting the
    // error stream puts both kinds of output in one string.
    const std::string command = std::string(AMBIENT_PACK) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[512];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) out += buffer;
    // Closing the pipe also waits for the child and returns its raw wait status, which has to be
    // decoded before it can be compared with an exit code.
    const int raw = pipe ? pclose(pipe) : -1;
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
}

std::filesystem::path FixtureDir() {
    auto dir = std::filesystem::path(AMBIENT_BINARY_DIR) / "tests" / "bad-packages";
    std::filesystem::create_directories(dir);
    return dir;
}

// The bad fixtures are left in the build tree so they can be checked by hand too.
TEST(AmbientPack, CheckFailsEveryBadFixtureWithOneLineNamingIt) {
    for (const auto& bad : fixtures::BadArchives()) {
        SCOPED_TRACE(bad.name);
        const auto path = (FixtureDir() / (bad.name + ".ambpkg")).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the tool opens the file.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bad.bytes.data()), bad.bytes.size());
        const PackRun r = Pack("check " + path);
        EXPECT_EQ(r.status, 1) << r.output;
        // Finding the path at position 0 means that the output begins with it.
        EXPECT_EQ(r.output.rfind(path, 0), 0u) << r.output;
        EXPECT_NE(r.output.find(bad.expected), std::string::npos) << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
    EXPECT_EQ(Pack("check " + (FixtureDir() / "absent.ambpkg").string()).status, 1);
    // Not a package file at all: refused at once instead of waiting for a writer.
    const auto fifo = FixtureDir() / "fifo.ambpkg";
    // The folder outlives the run, and mkfifo fails if the name already exists.
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const PackRun r = Pack("check " + fifo.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("is not a regular file"), std::string::npos) << r.output;
}

// What only a load or a run shows is refused too, each with the loader's own words.
TEST(AmbientPack, CheckRefusesWhatTheLoaderRefuses) {
    struct Case {
        const char* name;
        std::vector<fixtures::RawEntry> entries;
        const char* expected;
    };
    // Both archives are readable zips whose fault lies in their content. In the second, A contains
    // B and B contains A, and the message spells out the chain back to its start.
    const Case cases[] = {
        {"no-scenes",
         {{"manifest.json", R"({"name": "empty", "scenes": []})"}},
         "No scenes found in sceneId 1 path "},
        {"template-cycle",
         {{"manifest.json", R"({"name": "cycle", "scenes": ["scenes/S.json"], "assets": [
              {"name": "A", "kind": "template", "entry": "templates/a.json"},
              {"name": "B", "kind": "template", "entry": "templates/b.json"}]})"},
          {"scenes/S.json", R"({"objects": [{"template": "A", "name": "a"}]})"},
          {"templates/a.json", R"({"name": "A", "children": [{"template": "B", "name": "b"}]})"},
          {"templates/b.json", R"({"name": "B", "children": [{"template": "A", "name": "a"}]})"}},
         "the templates form a cycle: A -> B -> A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = (FixtureDir() / (std::string(c.name) + ".ambpkg")).string();
        const auto bytes = fixtures::RawZip(c.entries);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        const PackRun r = Pack("check " + path);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_EQ(r.output.rfind(path, 0), 0u) << r.output;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
    }
}

TEST(AmbientPack, BuildListAndCheckAContentFolder) {
    const auto dir = FixtureDir() / "content-src";
    // Leftovers of an earlier run would otherwise be packed along with the new files.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    // Scene B is listed before A on purpose: the output of list below must keep the manifest's
    // order and not sort the names.
    std::ofstream(dir / "manifest.json") << R"({"name": "tiny", "scenes": ["scenes/B.json", "scenes/A.json"],
        "assets": [{"name": "Dot", "kind": "texture", "entry": "dot.png"}]})";
    std::ofstream(dir / "scenes/A.json") << R"({"objects": [{"name": "A"}]})";
    std::ofstream(dir / "scenes/B.json") << R"({"objects": [{"name": "B"}]})";
    const auto png = fixtures::Png(1, 1);
    std::ofstream(dir / "dot.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), png.size());
    const auto out = (FixtureDir() / "tiny.ambpkg").string();

    PackRun r = Pack("build " + dir.string() + " -o " + out);
    ASSERT_EQ(r.status, 0) << r.output;
    r = Pack("list " + out);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "package tiny\nscene scenes/B.json\nscene scenes/A.json\nasset Dot (texture)\n");
    EXPECT_EQ(Pack("check " + out).status, 0);

    // A folder whose package would not load is not written.
    std::ofstream(dir / "scenes/A.json")
        << R"({"objects": [{"name": "A", "components": [{"type": "Missing"}]}]})";
    // The successful build above left this file behind. Without removing it, the check that
    // nothing was written would find the old package.
    std::filesystem::remove(out);
    r = Pack("build " + dir.string() + " -o " + out);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(
        r.output.rfind(dir.string() + ": scenes/A.json: object 'A': unknown component type 'Missing'", 0), 0u)
        << "the folder's file is at fault, not the package never written: " << r.output;
    EXPECT_FALSE(std::filesystem::exists(out));

    // A folder without a manifest is named, whatever it holds.
    std::filesystem::remove(dir / "manifest.json");
    r = Pack("build " + dir.string() + " -o " + out);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output.rfind(dir.string() + ": no manifest.json in this folder", 0), 0u) << r.output;
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(AmbientPack, MistypedCommandsNameTheNearestOne) {
    for (const auto& [args, hint] : std::vector<std::pair<std::string, std::string>>{
             {"chek x.ambpkg", "did you mean 'check'?"}, {"build . --ouput x", "did you mean --output?"}}) {
        const PackRun r = Pack(args);
        // Status 2 keeps a mistyped command apart from a package that was examined and refused.
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.output.find(hint), std::string::npos) << args << "\n" << r.output;
    }
}

}  // namespace
}  // namespace ambient
