/*
 * Builds the one-line message of a PackageError and keeps its parts for separate access. Empty
 * parts are left out, so a message can read "a.pkg: mesh.json: field 'uvs': is missing".
 */
#include "engine/package/PackageError.h"

namespace ambient {

namespace {
std::string Compose(const std::string& file, const std::string& entry, const std::string& problem,
                    const std::string& object, const std::string& field) {
    std::string s;
    // what() is read up to the first NUL; a path holding one is shown with it escaped.
    for (char c : file.empty() ? std::string("<package>") : file) {
        if (c == '\0')
            s += "\\0";
        else
            s += c;
    }
    if (!entry.empty()) s += ": " + entry;
    if (!object.empty()) s += ": object '" + object + "'";
    if (!field.empty()) s += ": field '" + field + "'";
    s += ": " + problem;
    return s;
}
}  // namespace

// The base class is initialised before the members, so Compose still sees the full strings that
// are moved from afterwards.
PackageError::PackageError(std::string file, std::string entry, std::string problem, std::string object,
                           std::string field)
    : std::runtime_error(Compose(file, entry, problem, object, field)),
      _file(std::move(file)),
      _entry(std::move(entry)),
      _problem(std::move(problem)),
      _object(std::move(object)),
      _field(std::move(field)) {}

}  // namespace ambient
