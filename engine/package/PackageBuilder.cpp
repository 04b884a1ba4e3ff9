/*
 * Packs named byte blobs into a zip archive with libzip. Text and folder files go through the same
 * Add, so one set of name checks covers them, and the sorted map they land in fixes the order in
 * the archive. Build writes the zip into a memory buffer and reads it back as bytes; Write puts
 * those bytes on disk.
 */
#include "engine/package/PackageBuilder.h"

#include <zip.h>

#include <fstream>
#include <stdexcept>

#include "engine/package/PackageArchive.h"
#include "engine/package/PackageFolder.h"

namespace ambient {

namespace {
// 1980-01-01, the earliest time a zip entry can carry.
constexpr time_t FIXED_MTIME = 315532800;

// The message is composed first because zip_error_strerror's text belongs to `error`, which is
// then released. Callers must not release it again.
std::runtime_error ZipFailure(const std::string& what, zip_error_t* error) {
    std::runtime_error e(what + ": " + zip_error_strerror(error));
    zip_error_fini(error);
    return e;
}
}  // namespace

void PackageBuilder::Add(std::string entryName, std::vector<std::uint8_t> data) {
    if (auto problem = PackageArchive::CheckEntryName(entryName))
        throw std::invalid_argument("'" + entryName + "': " + *problem);
    if (entryName.back() == '/')
        throw std::invalid_argument("'" + entryName + "': directory entries are not packed");
    // The name is copied, not moved, so the message below can still show it. A refused duplicate
    // leaves the first entry's data in place.
    if (!_entries.emplace(entryName, std::move(data)).second)
        throw std::invalid_argument("'" + entryName + "': added twice");
}

void PackageBuilder::AddText(std::string entryName, std::string_view text) {
    Add(std::move(entryName), std::vector<std::uint8_t>(text.begin(), text.end()));
}

void PackageBuilder::AddDirectory(const std::filesystem::path& dir) {
    // The listing is complete before the first Add, so a folder it refuses adds nothing. A file
    // that fails later leaves those before it in the builder.
    if (!std::filesystem::is_directory(dir))
        throw std::invalid_argument(dir.string() + " is not a directory");
    // The loader reads a folder through the same listing, so a folder and its package hold the same.
    for (const PackageFolder::Entry& e : PackageFolder::List(dir, PackageLimits{}))
        Add(e.name, PackageFolder::ReadEntry(dir, e));
}

std::vector<std::uint8_t> PackageBuilder::Build() const {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target) throw ZipFailure("cannot create the archive", &error);
    zip_t* zip = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!zip) {
        zip_source_free(target);
        throw ZipFailure("cannot create the archive", &error);
    }
    // The open archive owns `target` and drops it on close or discard. This extra reference keeps
    // the buffer alive for reading back.
    zip_source_keep(target);
    // Takes the message before zip_discard, which frees its text, then gives up both references to
    // `target`.
    auto fail = [&](const std::string& what) {
        std::runtime_error e(what + ": " + zip_strerror(zip));
        zip_discard(zip);
        zip_source_free(target);
        zip_error_fini(&error);
        return e;
    };
    for (auto& [name, data] : _entries) {
        // libzip borrows the data (last argument 0) and reads it at zip_close, so `_entries` must
        // stay unchanged until then.
        zip_source_t* s = zip_source_buffer(zip, data.data(), data.size(), 0);
        if (!s) throw fail("cannot add " + name);
        const zip_int64_t index = zip_file_add(zip, name.c_str(), s, ZIP_FL_ENC_UTF_8);
        // zip_file_add takes over the source only when it succeeds.
        if (index < 0) {
            zip_source_free(s);
            throw fail("cannot add " + name);
        }
        zip_file_set_mtime(zip, zip_uint64_t(index), FIXED_MTIME, 0);
    }
    if (zip_close(zip) != 0) throw fail("cannot write the archive");

    std::vector<std::uint8_t> out;
    if (zip_source_open(target) == 0) {
        zip_source_seek(target, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(target);
        zip_source_seek(target, 0, SEEK_SET);
        // A failed tell gives a negative size and is treated as empty, so read-back failures all
        // end in the one throw below.
        out.resize(size > 0 ? size_t(size) : 0);
        if (!out.empty() && zip_source_read(target, out.data(), out.size()) != zip_int64_t(out.size()))
            out.clear();
        zip_source_close(target);
    }
    zip_source_free(target);
    zip_error_fini(&error);
    if (out.empty()) throw std::runtime_error("cannot read back the written archive");
    return out;
}

void PackageBuilder::Write(const std::filesystem::path& path) const {
    // Packing comes first, so a failure there touches no file.
    const std::vector<std::uint8_t> bytes = Build();
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write " + temp.string());
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Flushing brings out write errors still held in the stream's buffer, before the rename
        // can replace the old package.
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(temp);
            throw std::runtime_error("cannot write " + temp.string());
        }
    }
    std::filesystem::rename(temp, path);
}

}  // namespace ambient
