/*
 * Reads a source folder into the same PackageArchive that a zip file would give. List walks the
 * tree, refuses names and file types a package may not hold, sorts the entries and checks their
 * sizes against the limits. ReadEntry then loads one listed file and insists on the listed size,
 * and Read combines the two.
 */
#include "engine/package/PackageFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "engine/package/PackageError.h"

namespace ambient {

namespace fs = std::filesystem;

namespace {

// Compares whole path components, so /a/pack does not contain /a/package/x as a text prefix would
// suggest. Both paths must be canonical, or ".." and links would mislead it.
bool Inside(const fs::path& root, const fs::path& target) {
    auto r = root.begin(), t = target.begin();
    for (; r != root.end(); ++r, ++t)
        if (t == target.end() || *r != *t) return false;
    return true;
}

}  // namespace

std::vector<PackageFolder::Entry> PackageFolder::List(const fs::path& dir, const PackageLimits& limits) {
    const std::string file = dir.string();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw PackageError(file, {}, "is not a folder");
    const fs::path root = fs::canonical(dir, ec);
    if (ec) throw PackageError(file, {}, "cannot read the folder: " + ec.message());

    std::vector<Entry> entries;
    // Links to directories are not followed. They come up as entries and are refused below as not
    // being files, so a link cycle can't trap the walk.
    fs::recursive_directory_iterator it(dir, fs::directory_options::none, ec), end;
    if (ec) throw PackageError(file, {}, "cannot read the folder: " + ec.message());
    for (; it != end; it.increment(ec)) {
        if (ec) throw PackageError(file, {}, "cannot read the folder: " + ec.message());
        const fs::path& path = it->path();
        // Lexically: fs::relative would resolve a link and name its target instead.
        const std::string name = path.lexically_relative(dir).generic_string();
        // Runs before directories are skipped, so a folder's own name must pass too.
        if (auto problem = PackageArchive::CheckEntryName(name)) throw PackageError(file, name, *problem);
        // Describes the link itself rather than its target, which lets links be told apart from
        // files.
        const fs::file_status own = it->symlink_status(ec);
        if (own.type() == fs::file_type::directory) continue;
        if (fs::is_symlink(own)) {
            const fs::path target = fs::canonical(path, ec);
            if (ec) throw PackageError(file, name, "symbolic link leads nowhere");
            if (!Inside(root, target))
                throw PackageError(file, name, "symbolic link leads out of the folder");
            if (!fs::is_regular_file(target, ec))
                throw PackageError(file, name, "symbolic link leads to something other than a file");
        } else if (!fs::is_regular_file(own)) {
            throw PackageError(file, name, "is not a regular file");
        }
        entries.push_back({name, path, 0});
    }
    // Directory order is unspecified; sorting makes the listing repeatable.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });

    std::uint64_t total = 0;
    for (Entry& e : entries) {
        // Follows links, so a link counts with its target's size.
        e.size = fs::file_size(e.file, ec);
        if (ec) throw PackageError(file, e.name, "cannot read the file's size: " + ec.message());
        PackageArchive::CountEntry(file, e.name, e.size, total, limits);
    }
    return entries;
}

std::vector<std::uint8_t> PackageFolder::ReadEntry(const fs::path& dir, const Entry& entry) {
    // Judged by the descriptor, non-blocking: a file swapped for a FIFO after the listing cannot
    // hold the read.
    const int fd = ::open(entry.file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw PackageError(dir.string(), entry.name, "cannot open the file");
    // Closes the descriptor on every way out, including the throws below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        throw PackageError(dir.string(), entry.name, "is not a regular file");
    // One byte more than listed shows a file that grew while it was read (an editor still saving).
    std::vector<std::uint8_t> data(entry.size + 1);
    size_t got = 0;
    // A read may return fewer bytes than asked for, so it repeats until the buffer is full or the
    // file ends; an interrupted call is retried.
    while (got < data.size()) {
        const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw PackageError(dir.string(), entry.name, "cannot read the file");
        if (n == 0) break;
        got += size_t(n);
    }
    // For a file listed with 100 bytes the buffer holds 101: reading 101 means it grew, 99 that it
    // shrank, and both fail.
    if (got != entry.size)
        throw PackageError(dir.string(), entry.name, "file changed size while it was read");
    data.resize(entry.size);
    return data;
}

PackageArchive PackageFolder::Read(const fs::path& dir, const PackageLimits& limits) {
    PackageArchive archive;
    archive._path = dir.string();
    // All names and sizes are checked before the first file is loaded.
    for (const Entry& e : List(dir, limits)) {
        archive._entries.emplace(e.name, ReadEntry(dir, e));
        archive._order.push_back(e.name);
        // Matches the bytes held, since ReadEntry returns exactly the listed size.
        archive._total += e.size;
    }
    return archive;
}

}  // namespace ambient
