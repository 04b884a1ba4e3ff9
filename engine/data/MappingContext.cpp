/*
 * Tracks where in a document the mapping stands and turns the first failure into a path and a
 * text. Scopes push and pop segments, and the path string is built just when asked for, so
 * successful checks pay little.
 */
#include "engine/data/MappingContext.h"

#include <fmt/format.h>

#include <iterator>

namespace ambient {

void MappingContext::PushField(std::string_view name) {
    // Segments past MAX_DEPTH are counted but not stored, so that the matching Pop calls stay
    // balanced. The name is a view and must outlive its segment.
    if (_depth < MAX_DEPTH) _path[_depth] = {name, 0};
    ++_depth;
}

void MappingContext::PushIndex(std::size_t index) {
    if (_depth < MAX_DEPTH) _path[_depth] = {{}, index};
    ++_depth;
}

void MappingContext::Pop() {
    if (_depth > 0) --_depth;
}

// Field names are joined by dots and indexes are not: "wind", 3, "speed" gives "wind[3].speed".
std::string MappingContext::CurrentPath() const {
    std::string path;
    std::size_t n = _depth < MAX_DEPTH ? _depth : MAX_DEPTH;
    for (std::size_t i = 0; i < n; ++i) {
        const Segment& s = _path[i];
        if (s.name.empty()) {
            fmt::format_to(std::back_inserter(path), "[{}]", s.index);
        } else {
            if (!path.empty()) path.push_back('.');
            path.append(s.name);
        }
    }
    if (_depth > MAX_DEPTH) path.append("...");
    return path;
}

bool MappingContext::UnknownField(std::string_view key) {
    if (!_rejectUnknownFields) return true;
    // Pushes the key so that the error names the unknown field itself, not the record around it.
    PathScope scope(*this, key);
    return Fail("unknown field");
}

void NumberStage::DropLast() {
    if (_entries.empty()) return;
    const Entry& e = _entries.back();
    // The width tells which vector the entry used; cutting it back to the entry's offset removes
    // exactly the last numbers.
    if (e.width == sizeof(float))
        _floats.resize(e.offset);
    else
        _doubles.resize(e.offset);
    _entries.pop_back();
}

bool MappingContext::Fail(std::string_view what) {
    // Keeps the first failure, so later calls while unwinding cannot replace it with a vaguer one.
    if (!_failed) {
        _failed = true;
        _errorPath = CurrentPath();
        _errorText = what;
    }
    return false;
}

}  // namespace ambient
