/*
 * Builds the text of a type error: the field path, or "top-level value" when the path is empty,
 * then the reason.
 */
#include "engine/data/JsonError.h"

namespace ambient {

static std::string Describe(const std::string& path, const std::string& what) {
    if (path.empty()) return "top-level value: " + what;
    return "field '" + path + "': " + what;
}

// The base class is initialised first, so Describe still reads fieldPath before it is moved into
// the member.
JsonTypeError::JsonTypeError(std::string fieldPath, const std::string& what)
    : JsonError(Describe(fieldPath, what)), _fieldPath(std::move(fieldPath)) {}

}  // namespace ambient
