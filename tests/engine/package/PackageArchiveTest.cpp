/*
 * Tests reading and building packages, as zip bytes in memory, as files on disk and as plain
 * folders. PackageBuilder turns entries into bytes, PackageArchive reads entries from bytes or a
 * path and enforces the name, size and checksum rules, and PackageContent interprets the manifest
 * and decodes assets under the texture limit. Failures surface as a PackageError that carries the
 * file and, where one is to blame, the entry. Limits are tested at their exact boundary, and the
 * folder tests hold the folder reader to the same results as the zip built from that folder.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>

#include "PackageFixtures.h"
#include "engine/package/PackageArchive.h"
#include "engine/package/PackageBuilder.h"
#include "engine/package/PackageContent.h"
#include "engine/package/PackageError.h"
#include "engine/package/PackageFolder.h"

namespace ambient {
namespace {

using fixtures::BadArchives;
using fixtures::RawZip;

TEST(PackageArchive, BuilderOutputReadsBackEntryForEntry) {
    PackageBuilder b;
    b.AddText("manifest.json", R"({"name":"p","scenes":["scenes/A.json"]})");
    b.AddText("scenes/A.json", R"({"objects":[]})");
    std::vector<std::uint8_t> blob(70000);
    // The pattern repeats only every 251 bytes and starts 0, 138, so shifted or swapped data would
    // show. At 70000 bytes the entry's size also does not fit in 16 bits.
    for (size_t i = 0; i < blob.size(); ++i) blob[i] = std::uint8_t(i * 7919 % 251);
    b.Add("data/blob.bin", blob);
    const auto bytes = b.Build();
    EXPECT_EQ(bytes, b.Build()) << "packing is deterministic";

    const PackageArchive a = PackageArchive::FromBytes(bytes, "p.ambpkg");
    // Names come back sorted, although the manifest was added first.
    EXPECT_EQ(a.EntryNames(), (std::vector<std::string>{"data/blob.bin", "manifest.json", "scenes/A.json"}));
    EXPECT_EQ(a.Bytes("data/blob.bin"), blob);
    EXPECT_EQ(a.Text("scenes/A.json"), R"({"objects":[]})");
    // An absent entry throws instead of reading as empty.
    EXPECT_THROW(a.Bytes("nope"), PackageError);
}

TEST(PackageArchive, EntryNameRules) {
    struct Case {
        std::string name;
        bool ok;
    };
    // Two dots are refused only as a whole path segment, so "a..b/c" passes and "a/.." does not. A
    // single trailing slash is allowed, but an empty segment inside the name is not. The NUL case
    // passes its length explicitly, since the string would otherwise end after "a" and be a valid
    // name.
    const Case cases[] = {
        {"manifest.json", true}, {"a/b/c.png", true},  {"dir/", true},
        {"a..b/c", true},        {"", false},          {"/abs", false},
        {"../x", false},         {"a/../../x", false}, {"a/..", false},
        {"C:/x", false},         {"c:x", false},       {"a\\b", false},
        {"a//b", false},         {"./a", false},       {std::string("a\0b", 3), false},
        {"a\nb", false},
    };
    // CheckEntryName returns a description of the problem, so an empty result means the name is
    // acceptable.
    for (const Case& c : cases)
        EXPECT_EQ(!PackageArchive::CheckEntryName(c.name).has_value(), c.ok) << "'" << c.name << "'";
}

TEST(PackageArchive, BuilderRefusesNamesThatCannotBeRead) {
    PackageBuilder b;
    b.AddText("a.txt", "x");
    // A repeated name is an error and does not replace the first entry.
    EXPECT_THROW(b.AddText("a.txt", "y"), std::invalid_argument);
    EXPECT_THROW(b.AddText("../a.txt", "y"), std::invalid_argument);
}

TEST(PackageArchive, EveryBadArchiveFailsNamingFileAndEntry) {
    for (const auto& bad : BadArchives()) {
        SCOPED_TRACE(bad.name);
        const std::string file = bad.name + ".ambpkg";
        try {
            // Some archives may fail while their bytes are read and others only when their content
            // is interpreted. Running both steps in one try block holds them to the same form of
            // error.
            PackageContent::FromArchive(PackageArchive::FromBytes(bad.bytes, file));
            ADD_FAILURE() << "loaded";
        } catch (const PackageError& e) {
            const std::string what = e.what();
            EXPECT_EQ(e.File(), file);
            EXPECT_EQ(what.rfind(file, 0), 0u) << what;
            EXPECT_NE(what.find(bad.expected), std::string::npos) << what;
            EXPECT_EQ(e.Entry(), bad.entry) << what;
        }
    }
}

TEST(PackageArchive, PackageLimitCountsEveryEntry) {
    const auto bytes = RawZip({{"a.bin", std::string(600, 'a')}, {"b.bin", std::string(600, 'b')}});
    PackageLimits limits;
    // The first entry brings the total to 600, which fits. The second brings it to 1200, so b.bin
    // is the one named.
    limits.maxPackageBytes = 1000;
    try {
        PackageArchive::FromBytes(bytes, "big.ambpkg", limits);
        FAIL();
    } catch (const PackageError& e) {
        EXPECT_EQ(e.Entry(), "b.bin");
        EXPECT_NE(std::string(e.what()).find("package limit"), std::string::npos) << e.what();
    }
    // The limit is inclusive: a total of exactly 1200 bytes is accepted.
    limits.maxPackageBytes = 1200;
    EXPECT_EQ(PackageArchive::FromBytes(bytes, "big.ambpkg", limits).TotalBytes(), 1200u);
}

TEST(PackageArchive, TextureLimitCountsEveryDecodedImage) {
    const std::string manifest = R"({"name": "t", "scenes": [], "assets": [
        {"name": "A", "kind": "texture", "entry": "a.png"}, {"name": "B", "kind": "texture", "entry": "b.png"}]})";
    const auto bytes = RawZip({{"manifest.json", manifest},
                               {"a.png", fixtures::ToString(fixtures::Png(4, 4))},
                               {"b.png", fixtures::ToString(fixtures::Png(4, 4))}});
    PackageLimits limits;
    limits.maxTextureBytes = 100;  // one 4 x 4 image is 64 bytes
    try {
        // The limits go to the content step alone, because the texture limit concerns decoded
        // pixels and not the bytes stored in the archive. After a.png the total is 64, and b.png
        // would raise it to 128, above 100.
        PackageContent::FromArchive(PackageArchive::FromBytes(bytes, "t.ambpkg"), limits);
        FAIL();
    } catch (const PackageError& e) {
        EXPECT_EQ(e.Entry(), "b.png") << e.what();
    }
    // Two images of 64 bytes fill this limit exactly.
    limits.maxTextureBytes = 128;
    EXPECT_EQ(
        PackageContent::FromArchive(PackageArchive::FromBytes(bytes, "t.ambpkg"), limits)->textures.size(),
        2u);
}

// A texture that keeps a CPU copy is held twice, so it counts twice toward the limit.
TEST(PackageArchive, TextureLimitCountsAReadableImageTwice) {
    const std::string manifest = R"({"name": "t", "scenes": [], "assets": [
        {"name": "A", "kind": "texture", "entry": "a.png", "readable": true},
        {"name": "B", "kind": "texture", "entry": "b.png"}]})";
    const auto bytes = RawZip({{"manifest.json", manifest},
                               {"a.png", fixtures::ToString(fixtures::Png(4, 4))},
                               {"b.png", fixtures::ToString(fixtures::Png(4, 4))}});
    PackageLimits limits;
    limits.maxTextureBytes = 128;  // A alone fills it
    try {
        PackageContent::FromArchive(PackageArchive::FromBytes(bytes, "t.ambpkg"), limits);
        FAIL();
    } catch (const PackageError& e) {
        EXPECT_EQ(e.Entry(), "b.png") << e.what();
    }
    // Twice 64 for A plus 64 for B makes 192, the smallest limit that admits both.
    limits.maxTextureBytes = 192;
    const auto content = PackageContent::FromArchive(PackageArchive::FromBytes(bytes, "t.ambpkg"), limits);
    ASSERT_EQ(content->textures.size(), 2u);
    EXPECT_TRUE(content->textures[0].readable);
    EXPECT_FALSE(content->textures[1].readable);
}

TEST(PackageArchive, MipmappedTexturesCountTheirWholeChainAgainstTheTextureLimit) {
    // 4 x 4 with its chain is 64 + 16 + 4 bytes; the flag and the wrap mode reach the content.
    const auto pack = [](const std::string& flags) {
        // The flags are spliced in directly after the entry's value, so a non-empty string has to
        // begin with a comma to keep the manifest valid JSON.
        return RawZip({{"manifest.json", R"({"name": "t", "scenes": [], "assets": [
            {"name": "A", "kind": "texture", "entry": "a.png")" +
                                             flags + "}]}"},
                       {"a.png", fixtures::ToString(fixtures::Png(4, 4))}});
    };
    PackageLimits limits;
    // One byte less than the whole chain needs, which shows that the smallest level is counted
    // too.
    limits.maxTextureBytes = 83;
    EXPECT_THROW(PackageContent::FromArchive(
                     PackageArchive::FromBytes(pack(R"(, "mipmaps": true)"), "t.ambpkg"), limits),
                 PackageError);
    limits.maxTextureBytes = 84;
    auto content = PackageContent::FromArchive(
        PackageArchive::FromBytes(pack(R"(, "mipmaps": true, "wrap": "repeat")"), "t.ambpkg"), limits);
    ASSERT_EQ(content->textures.size(), 1u);
    EXPECT_TRUE(content->textures[0].mipmaps);
    EXPECT_TRUE(content->textures[0].repeat);
    // Without the flag only the 64 bytes of the full-size image count, so the same picture fits a
    // lower limit.
    limits.maxTextureBytes = 64;
    EXPECT_FALSE(PackageContent::FromArchive(PackageArchive::FromBytes(pack(""), "t.ambpkg"), limits)
                     ->textures[0]
                     .mipmaps);

    // One value has the wrong type and the other is an unknown word. The default limits are used
    // here, so the manifest is the only thing to blame, and the message must name the asset in it.
    for (const char* bad : {R"(, "mipmaps": "yes")", R"(, "wrap": "mirror")"}) {
        try {
            PackageContent::FromArchive(PackageArchive::FromBytes(pack(bad), "t.ambpkg"));
            ADD_FAILURE() << bad;
        } catch (const PackageError& e) {
            EXPECT_EQ(e.Entry(), "manifest.json");
            EXPECT_NE(std::string(e.what()).find("asset 'A'"), std::string::npos) << e.what();
        }
    }
}

TEST(PackageArchive, CorruptedEntryDataFailsItsCrc) {
    auto bytes = RawZip({{"a.txt", std::string(100, 'a')}});
    // A zip local header takes 30 bytes and the name "a.txt" 5, so this flips one bit at offset
    // 85, halfway into the 100 bytes of data. The length and the headers stay valid, which leaves
    // the checksum to notice the change.
    bytes[30 + 5 + 50] ^= 0x01;  // inside the stored data of the only entry
    try {
        PackageArchive::FromBytes(bytes, "crc.ambpkg");
        FAIL();
    } catch (const PackageError& e) {
        EXPECT_EQ(e.Entry(), "a.txt");
    }
}

// Opens `file` on a thread of its own, so that an open that blocks (a FIFO without a writer) fails the
// test instead of hanging it: after a few seconds a writer is attached, which lets the open return.
std::string OpenProblem(const std::string& file) {
    // The async policy is needed because a deferred task would not start until get is called, on
    // the calling thread. The path is captured by value, so the thread has its own copy.
    auto open = std::async(std::launch::async, [file]() -> std::string {
        try {
            PackageArchive::Open(file);
            return "opened";
        } catch (const PackageError& e) {
            EXPECT_EQ(e.File(), file);
            return e.what();
        }
    });
    if (open.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return open.get();
    // Without O_NONBLOCK this open could itself block when nothing is reading the FIFO; with it,
    // the call fails at once and returns -1.
    const int writer = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
    const std::string what = open.get();
    if (writer >= 0) ::close(writer);
    return "blocked in open, then: " + what;
}

TEST(PackageArchive, FilesOnDisk) {
    const auto dir = std::filesystem::temp_directory_path() / "ambient-archive-test";
    // Remains of an interrupted run have to go first, since creating a FIFO or link under an
    // existing name fails.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    struct Case {
        std::string file;
        std::string expected;
    };
    PackageBuilder b;
    b.AddText("x.txt", "x");
    b.Write(dir / "good.ambpkg");
    std::ofstream(dir / "text.ambpkg") << "hello";
    std::filesystem::create_directories(dir / "folder.ambpkg");
    ASSERT_EQ(::mkfifo((dir / "fifo.ambpkg").c_str(), 0600), 0);
    // The target is never created, so the link exists but leads to nothing.
    std::filesystem::create_symlink(dir / "nowhere.ambpkg", dir / "dangling.ambpkg");
    // A link is judged by what it points to, so this one must be refused just like the FIFO.
    std::filesystem::create_symlink(dir / "fifo.ambpkg", dir / "to-fifo.ambpkg");
    using namespace std::string_literals;
    // The s suffix on the last path makes a std::string that keeps the NUL and the text behind it.
    // A plain literal would add nothing, and the case would open the good package.
    const Case cases[] = {
        {(dir / "missing.ambpkg").string(), "file not found"},
        {(dir / "text.ambpkg").string(), "not a zip archive"},
        {(dir / "folder.ambpkg").string(), "is a directory"},
        {(dir / "fifo.ambpkg").string(), "is not a regular file"},
        {(dir / "to-fifo.ambpkg").string(), "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {(dir / "dangling.ambpkg").string(), "file not found"},
        // Cut at the NUL, the path would name good.ambpkg.
        {(dir / "good.ambpkg").string() + "\0garbage"s, "file not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string what = OpenProblem(c.file);
        EXPECT_NE(what.find(c.expected), std::string::npos) << what;
        // The loader's quick look agrees: only the text file is a file to try.
        EXPECT_EQ(PackageArchive::IsRegularFile(c.file), c.expected == "not a zip archive");
        // The empty folder does not count as a package path, whereas PackageFolderTest shows that
        // a folder with a manifest does.
        EXPECT_EQ(PackageArchive::IsPackagePath(c.file), c.expected == "not a zip archive");
    }
    EXPECT_EQ(PackageArchive::Open((dir / "good.ambpkg").string()).Text("x.txt"), "x");
    // Links are not refused as such: one that leads to a regular package opens normally.
    std::filesystem::create_symlink(dir / "good.ambpkg", dir / "link.ambpkg");
    EXPECT_EQ(PackageArchive::Open((dir / "link.ambpkg").string()).Text("x.txt"), "x");
    EXPECT_TRUE(PackageArchive::IsRegularFile((dir / "link.ambpkg").string()));
    // Write must leave no temporary file next to the finished package.
    EXPECT_FALSE(std::filesystem::exists(dir / "good.ambpkg.tmp"));
    std::filesystem::remove_all(dir);
}

// A fresh folder holding a manifest and whatever a case adds.
class PackageFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("ambient-folder-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "pkg");
        // The scene named here is not created. A test that needs it writes it, and opening a
        // folder does not depend on it.
        Write("pkg/manifest.json", R"({"name":"p","scenes":["scenes/A.json"]})");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Names are relative to the outer folder, not to pkg, so a test can also place files outside
    // the package for links to point at. Missing parent folders are created, because opening an
    // output stream does not do so.
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((dir / name).parent_path());
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    std::string Pkg() const { return (dir / "pkg").string(); }
    std::filesystem::path dir;
};

TEST_F(PackageFolderTest, ReadsEntryForEntryAsTheZipBuiltFromIt) {
    Write("pkg/scenes/A.json", R"({"objects":[]})");
    Write("pkg/generate.py", "print('x')\n");
    // The explicit length is needed because the data begins with a NUL and would otherwise be an
    // empty string.
    Write("pkg/textures/deep/b.bin", std::string("\0\1\2\3", 4));
    // A link to a file of the folder is packed under its own name.
    std::filesystem::create_symlink("../scenes/A.json", dir / "pkg/textures/alias.json");
    // An empty folder yields no entry, as the list of names below shows.
    std::filesystem::create_directories(dir / "pkg/empty");

    PackageBuilder b;
    b.AddDirectory(Pkg());
    const PackageArchive zip = PackageArchive::FromBytes(b.Build(), "p.ambpkg");
    EXPECT_TRUE(PackageArchive::IsPackagePath(Pkg()));
    // Open takes a folder as well as a zip file, and the rest of the interface then works the same
    // on both.
    const PackageArchive folder = PackageArchive::Open(Pkg());
    EXPECT_EQ(folder.Path(), Pkg());
    EXPECT_EQ(folder.EntryNames(), (std::vector<std::string>{"generate.py", "manifest.json", "scenes/A.json",
                                                             "textures/alias.json", "textures/deep/b.bin"}));
    EXPECT_EQ(folder.EntryNames(), zip.EntryNames());
    for (const std::string& name : zip.EntryNames()) EXPECT_EQ(folder.Bytes(name), zip.Bytes(name)) << name;
    EXPECT_EQ(folder.TotalBytes(), zip.TotalBytes());
}

// What a folder may not hold fails its load and its build alike, naming the folder and the entry.
TEST_F(PackageFolderTest, RefusesWhatAPackageCannotHold) {
    struct Case {
        std::string name;
        // Creates the offending entry. It runs inside the loop, after the folder has been reset,
        // and not when the table is built.
        std::function<void()> make;
        std::string entry, expected;
        // Left at the defaults unless the case is about size.
        PackageLimits limits = {};
    };
    // An entry of 1001 bytes is one over the entry limit. Two of 800 each pass that limit but
    // total 1600, over the 1500 for the package, so the second is named.
    PackageLimits small;
    small.maxEntryBytes = 1000;
    small.maxPackageBytes = 1500;
    // The lambdas refer to the fixture itself and read dir when they are called. Its path is the
    // same after each reset, so they write into the fresh folder.
    const Case cases[] = {
        {"link out",
         [&] {
             Write("secret.txt", "s");
             std::filesystem::create_symlink(dir / "secret.txt", dir / "pkg/secret.txt");
         },
         "secret.txt", "leads out of the folder"},
        {"link climbing out",
         [&] {
             Write("other/x.json", "{}");
             std::filesystem::create_symlink("../other/x.json", dir / "pkg/x.json");
         },
         "x.json", "leads out of the folder"},
        {"dangling link", [&] { std::filesystem::create_symlink("nowhere.json", dir / "pkg/gone.json"); },
         "gone.json", "leads nowhere"},
        {"linked folder",
         [&] {
             std::filesystem::create_directories(dir / "pkg/real");
             // This is refused although the target lies inside the package: a link may stand for a
             // file, as the alias in the previous test does, but not for a folder.
             std::filesystem::create_directory_symlink("real", dir / "pkg/linked");
         },
         "linked", "other than a file"},
        {"fifo", [&] { ASSERT_EQ(::mkfifo((dir / "pkg/pipe").c_str(), 0600), 0); }, "pipe",
         "not a regular file"},
        {"backslash", [&] { Write("pkg/a\\b.json", "{}"); }, "a\\b.json", "backslash"},
        {"entry too big", [&] { Write("pkg/big.bin", std::string(1001, 'x')); }, "big.bin",
         "over the entry limit", small},
        {"package too big",
         [&] {
             Write("pkg/a.bin", std::string(800, 'x'));
             Write("pkg/b.bin", std::string(800, 'x'));
         },
         "b.bin", "more than the package limit", small},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture resets the folder once per test, not once per case. Doing it by hand here
        // keeps one case's bad entry from causing the failure expected of the next.
        TearDown();
        SetUp();
        c.make();
        try {
            PackageArchive::Open(Pkg(), c.limits);
            ADD_FAILURE() << "loads";
        } catch (const PackageError& e) {
            EXPECT_EQ(e.File(), Pkg());
            EXPECT_EQ(e.Entry(), c.entry);
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
        // AddDirectory is called without limits, so the cases that rely on the small ones are
        // checked for loading only.
        if (c.limits.maxEntryBytes == PackageLimits{}.maxEntryBytes) {
            PackageBuilder b;
            EXPECT_THROW(b.AddDirectory(Pkg()), PackageError);
        }
    }
}

TEST_F(PackageFolderTest, AFolderWithoutAManifestIsNoPackage) {
    std::filesystem::remove(dir / "pkg/manifest.json");
    Write("pkg/scenes/A.json", "{}");
    try {
        // Reading the content of such a folder has to fail with the folder's own path and say
        // which file it lacks.
        PackageContent::Read(Pkg());
        ADD_FAILURE() << "loads";
    } catch (const PackageError& e) {
        EXPECT_EQ(e.File(), Pkg());
        EXPECT_NE(std::string(e.what()).find("without manifest.json"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace ambient
