#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace ambient {

enum class JsonKind : std::uint8_t { Null, Bool, Integer, Unsigned, Double, String, Array, Object };

// A read-only view of one value of a parsed document, valid until its parser parses again.
// It wraps the parser's element in place so that codecs never see the parser's heavy header.
class JsonValue {
public:
    JsonValue() = default;

    JsonKind Kind() const;
    bool IsNull() const { return Kind() == JsonKind::Null; }
    bool IsBool() const { return Kind() == JsonKind::Bool; }
    bool IsNumber() const;
    bool IsString() const { return Kind() == JsonKind::String; }
    bool IsArray() const { return Kind() == JsonKind::Array; }
    bool IsObject() const { return Kind() == JsonKind::Object; }

    // Preconditions: the matching kind.
    bool GetBool() const;
    double GetDouble() const;  // any number
    std::string_view GetString() const;

    // An integer-valued number (also 5.0) that fits; false otherwise.
    bool GetInteger(std::int64_t& out) const;
    bool GetUnsigned(std::uint64_t& out) const;

    // Number of array elements or object members; 0 for other kinds.
    std::size_t Size() const;

    // Calls f(index, value) for each array element until f returns false; returns false if it did.
    template <class F>
    bool ForEachElement(F&& f) const {
        return IterateArray(&f, [](void* fn, std::size_t i, const JsonValue& v) {
            return static_cast<bool>((*static_cast<std::remove_reference_t<F>*>(fn))(i, v));
        });
    }
    // Calls f(key, value) for each object member in text order until f returns false.
    template <class F>
    bool ForEachMember(F&& f) const {
        return IterateObject(&f, [](void* fn, std::string_view key, const JsonValue& v) {
            return static_cast<bool>((*static_cast<std::remove_reference_t<F>*>(fn))(key, v));
        });
    }
    // Bulk access for arrays of numbers (radar frames): the index of the first element that is not
    // a number or whose magnitude exceeds maxMagnitude, Size() when there is none.
    std::size_t FindNonNumber(double maxMagnitude) const;
    // Writes the first n elements (all numbers) converted to the element type.
    void ReadNumbers(float* out, std::size_t n) const;
    void ReadNumbers(double* out, std::size_t n) const;
    // FindNonNumber that also writes each number read into out (room for Size() values), so that a
    // fill can check and read an array in one walk.
    std::size_t CollectNumbers(double maxMagnitude, float* out) const;
    std::size_t CollectNumbers(double maxMagnitude, double* out) const;

    // True when both view the same value of the same parsed document.
    bool SameValue(const JsonValue& other) const;

    // The first member named key, if this is an object that has one.
    bool Find(std::string_view key, JsonValue& out) const;

private:
    friend struct JsonValueAccess;
    using ElementFn = bool (*)(void*, std::size_t, const JsonValue&);
    using MemberFn = bool (*)(void*, std::string_view, const JsonValue&);
    bool IterateArray(void* fn, ElementFn cb) const;
    bool IterateObject(void* fn, MemberFn cb) const;

    // The parser's element (a document pointer and a tape index).
    alignas(8) unsigned char _element[16] = {};
    bool _valid = false;
};

}  // namespace ambient
