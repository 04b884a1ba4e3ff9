/*
 * Appends JSON text straight to the caller's string, which must outlive the writer. Each value or
 * opening bracket first passes through BeforeValue, which decides on a comma from two pieces of
 * state: a stack with one flag per open container, and a flag set by Key. The caller must pair
 * each Begin with its End and follow each Key with one value, as nothing here verifies the order.
 */
#include "engine/data/JsonWriter.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>

namespace ambient {

// For {"a":1,"b":2}, key "a" marks the object as having an item, and the 1 clears _afterKey and
// adds no comma. Key "b" then finds the mark and writes the comma.
void JsonWriter::BeforeValue() {
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    // At the top level no container is open, so no separator is written.
    if (!_hasItem.empty()) {
        if (_hasItem.back()) _out.push_back(',');
        _hasItem.back() = true;
    }
}

void JsonWriter::BeginObject() {
    BeforeValue();
    _out.push_back('{');
    _hasItem.push_back(false);
}

void JsonWriter::EndObject() {
    _out.push_back('}');
    // Drops this container's flag so the parent's applies again; without a matching Begin the
    // stack would be empty and pop_back undefined.
    _hasItem.pop_back();
}

void JsonWriter::BeginArray() {
    BeforeValue();
    _out.push_back('[');
    _hasItem.push_back(false);
}

void JsonWriter::EndArray() {
    _out.push_back(']');
    _hasItem.pop_back();
}

void JsonWriter::Key(std::string_view name) {
    // The key goes through String to get its comma and escaping, so _afterKey may be set only
    // afterwards.
    String(name);
    _out.push_back(':');
    _afterKey = true;
}

void JsonWriter::Null() {
    BeforeValue();
    _out.append("null");
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    _out.append(value ? "true" : "false");
}

void JsonWriter::Number(double value) {
    // Comes before BeforeValue because Null calls it itself; calling it twice would put a stray
    // comma into the output.
    if (!std::isfinite(value)) return Null();
    BeforeValue();
    // "-0" would read back as the integer 0 and lose the sign.
    if (value == 0 && std::signbit(value)) return (void)_out.append("-0.0");
    fmt::format_to(std::back_inserter(_out), "{}", value);
}

// A separate overload because widening to double first would print 0.1f as 0.10000000149011612.
void JsonWriter::Number(float value) {
    if (!std::isfinite(value)) return Null();
    BeforeValue();
    if (value == 0 && std::signbit(value)) return (void)_out.append("-0.0");
    fmt::format_to(std::back_inserter(_out), "{}", value);
}

void JsonWriter::Integer(std::int64_t value) {
    BeforeValue();
    fmt::format_to(std::back_inserter(_out), "{}", value);
}

void JsonWriter::Unsigned(std::uint64_t value) {
    BeforeValue();
    fmt::format_to(std::back_inserter(_out), "{}", value);
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    _out.push_back('"');
    for (char c : value) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass the control
        // character test below.
        auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                _out.append("\\\"");
                break;
            case '\\':
                _out.append("\\\\");
                break;
            case '\n':
                _out.append("\\n");
                break;
            case '\r':
                _out.append("\\r");
                break;
            case '\t':
                _out.append("\\t");
                break;
            case '\b':
                _out.append("\\b");
                break;
            case '\f':
                _out.append("\\f");
                break;
            default:
                if (u < 0x20)
                    fmt::format_to(std::back_inserter(_out), "\\u{:04x}", u);
                else
                    _out.push_back(c);
        }
    }
    _out.push_back('"');
}

}  // namespace ambient
