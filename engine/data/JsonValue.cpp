/*
 * Implements JsonValue on top of a simdjson DOM element kept as raw bytes. Wrap and Unwrap copy
 * the element in and out, and the accessors work on such a copy, so a view is cheap to pass around
 * but still points into the parser's document. A default-constructed view holds no element, which
 * is why the accessors test _valid before unwrapping. Arrays of numbers have a faster route,
 * ScanNumbers, that reads simdjson's tape directly and serves both the check and the staging of
 * values.
 */
#include "engine/data/JsonValue.h"

#include <simdjson.h>

#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/data/JsonValueAccess.h"

namespace ambient {

namespace dom = simdjson::dom;

// JsonValue reserves 16 bytes aligned to 8 for the element; a simdjson build with a larger one
// must stop here rather than overrun the storage.
static_assert(sizeof(dom::element) <= 16 && alignof(dom::element) <= 8);
// Needed because Wrap and Unwrap move the element with memcpy.
static_assert(std::is_trivially_copyable_v<dom::element>);

JsonValue JsonValueAccess::Wrap(const dom::element& e) {
    JsonValue v;
    std::memcpy(v._element, &e, sizeof(dom::element));
    v._valid = true;
    return v;
}

dom::element JsonValueAccess::Unwrap(const JsonValue& v) {
    dom::element e;
    std::memcpy(static_cast<void*>(&e), v._element, sizeof(dom::element));
    return e;
}

JsonKind JsonValue::Kind() const {
    // A view without an element reports Null, so IsNull cannot tell it from a JSON null.
    if (!_valid) return JsonKind::Null;
    switch (JsonValueAccess::Unwrap(*this).type()) {
        case dom::element_type::ARRAY:
            return JsonKind::Array;
        case dom::element_type::OBJECT:
            return JsonKind::Object;
        case dom::element_type::INT64:
            return JsonKind::Integer;
        case dom::element_type::UINT64:
            return JsonKind::Unsigned;
        case dom::element_type::DOUBLE:
            return JsonKind::Double;
        case dom::element_type::STRING:
            return JsonKind::String;
        case dom::element_type::BOOL:
            return JsonKind::Bool;
        case dom::element_type::NULL_VALUE:
            return JsonKind::Null;
    }
    return JsonKind::Null;
}

bool JsonValue::IsNumber() const {
    JsonKind k = Kind();
    return k == JsonKind::Integer || k == JsonKind::Unsigned || k == JsonKind::Double;
}

bool JsonValue::GetBool() const {
    bool b = false;
    // simdjson's get returns an error code, where nonzero means failure; a value of another kind
    // therefore gives false.
    if (_valid && JsonValueAccess::Unwrap(*this).get_bool().get(b)) return false;
    return b;
}

double JsonValue::GetDouble() const {
    double d = 0.0;
    // get_double also converts both integer types, so large integers may be rounded to the nearest
    // double.
    if (_valid && JsonValueAccess::Unwrap(*this).get_double().get(d)) return 0.0;
    return d;
}

std::string_view JsonValue::GetString() const {
    std::string_view s;
    // The view points into the parser's string storage, so it ends with the document; copy it to
    // keep the text.
    if (_valid && JsonValueAccess::Unwrap(*this).get_string().get(s)) return {};
    return s;
}

// Leaves out untouched when it returns false.
bool JsonValue::GetInteger(std::int64_t& out) const {
    if (!_valid) return false;
    dom::element e = JsonValueAccess::Unwrap(*this);
    switch (e.type()) {
        case dom::element_type::INT64:
            out = int64_t(e);
            return true;
        case dom::element_type::UINT64:
            return false;  // only parsed as unsigned when above int64
        case dom::element_type::DOUBLE: {
            double d = double(e);
            // The upper bound is exclusive because 2^63 itself does not fit and the largest int64
            // has no exact double. The negated range test also refuses NaN, and the test comes
            // before the cast, which is undefined out of range. Thus 5.0 gives 5, while 5.5
            // truncates to 5, differs and is refused.
            if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0) || std::trunc(d) != d)
                return false;
            out = static_cast<std::int64_t>(d);
            return true;
        }
        default:
            return false;
    }
}

bool JsonValue::GetUnsigned(std::uint64_t& out) const {
    if (!_valid) return false;
    dom::element e = JsonValueAccess::Unwrap(*this);
    switch (e.type()) {
        case dom::element_type::INT64: {
            int64_t i = int64_t(e);
            // A negative value would otherwise wrap to a huge unsigned one.
            if (i < 0) return false;
            out = static_cast<std::uint64_t>(i);
            return true;
        }
        case dom::element_type::UINT64:
            out = uint64_t(e);
            return true;
        case dom::element_type::DOUBLE: {
            double d = double(e);
            // Same scheme as GetInteger with 2^64 as the exclusive bound; -0.0 passes and becomes
            // 0.
            if (!(d >= 0.0 && d < 18446744073709551616.0) || std::trunc(d) != d) return false;
            out = static_cast<std::uint64_t>(d);
            return true;
        }
        default:
            return false;
    }
}

std::size_t JsonValue::Size() const {
    if (!_valid) return 0;
    dom::element e = JsonValueAccess::Unwrap(*this);
    std::size_t n = 0;
    dom::array a;
    dom::object o;
    // The getters return an error code, so the negation means that the element is an array.
    if (!e.get_array().get(a)) {
        n = a.size();
        if (n < 0xFFFFFF) return n;
        n = 0;  // the tape saturates its count; count by walking
        for ([[maybe_unused]] dom::element x : a) ++n;
    } else if (!e.get_object().get(o)) {
        n = o.size();
        if (n < 0xFFFFFF) return n;
        // The member count saturates in the same way, so large objects are walked too.
        n = 0;
        for ([[maybe_unused]] auto x : o) ++n;
    }
    return n;
}

// True when e is a number of any kind, with its value in d.
static inline bool NumberOf(const dom::element& e, double& d) {
    return !e.get_double().get(d);
}

// An element is one tape reference; arrays of numbers are walked on the tape directly, two words a
// number, which skips the per-element dispatch of the array iterator.
static_assert(sizeof(dom::element) == sizeof(simdjson::internal::tape_ref));

// out may be null when only the check is wanted.
template <class T>
static std::size_t ScanNumbers(const JsonValue& v, double maxMagnitude, T* out) {
    using simdjson::internal::tape_ref;
    using simdjson::internal::tape_type;
    // Returns the index at which the walk stopped, which is the element count when every element
    // passed. For [1, 2.5, "x"] it reads two numbers and returns 2 at the string. Numbers before
    // the stop have already been written to out.
    dom::element e = JsonValueAccess::Unwrap(v);
    tape_ref array;
    // Takes the document pointer and tape index out of the element bytes; the size assertion above
    // guards this copy.
    std::memcpy(static_cast<void*>(&array), &e, sizeof(array));
    if (array.tape_ref_type() != tape_type::START_ARRAY) return 0;
    // after_element is one past the closing bracket's word, so end is the index of that bracket.
    const std::size_t end = array.after_element() - 1;
    std::size_t i = 0;
    // Starts just after the opening word. A number is a type word followed by a value word, hence
    // the step of 2; a nested array or string ends the scan before that step could misread it.
    for (tape_ref t(array.doc, array.json_index + 1); t.json_index < end; t.json_index += 2, ++i) {
        double d;
        switch (t.tape_ref_type()) {
            case tape_type::DOUBLE:
                d = t.next_tape_value<double>();
                break;
            case tape_type::INT64:
                d = static_cast<double>(t.next_tape_value<std::int64_t>());
                break;
            case tape_type::UINT64:
                d = static_cast<double>(t.next_tape_value<std::uint64_t>());
                break;
            default:
                return i;
        }
        // Tested before the cast, because converting a double beyond float's range to float is
        // undefined. A caller filling floats must pass a limit that float can hold.
        if (std::fabs(d) > maxMagnitude) return i;
        if (out) out[i] = static_cast<T>(d);
    }
    return i;
}

std::size_t JsonValue::FindNonNumber(double maxMagnitude) const {
    // With no output pointer to deduce T from, the type is named; an invalid view gives 0, which
    // equals its Size().
    return _valid ? ScanNumbers<double>(*this, maxMagnitude, nullptr) : 0;
}

std::size_t JsonValue::CollectNumbers(double maxMagnitude, float* out) const {
    return _valid ? ScanNumbers(*this, maxMagnitude, out) : 0;
}

std::size_t JsonValue::CollectNumbers(double maxMagnitude, double* out) const {
    return _valid ? ScanNumbers(*this, maxMagnitude, out) : 0;
}

bool JsonValue::SameValue(const JsonValue& other) const {
    // Compares document pointer and tape index, not content: two equal numbers at different places
    // in a text are not the same value. Two invalid views do not match either.
    return _valid && other._valid && std::memcmp(_element, other._element, sizeof(dom::element)) == 0;
}

// Writes at most n values; a shorter array leaves the rest of out untouched. It checks no
// magnitudes, so FindNonNumber should have passed with a limit that fits T.
template <class T>
static void ReadNumbersAs(const JsonValue& v, T* out, std::size_t n) {
    dom::array a;
    if (JsonValueAccess::Unwrap(v).get_array().get(a)) return;
    std::size_t i = 0;
    for (dom::element x : a) {
        if (i == n) break;
        // Reset for each element, so one that is not a number cannot repeat its predecessor's
        // value.
        double d = 0.0;
        NumberOf(x, d);
        out[i++] = static_cast<T>(d);
    }
}

void JsonValue::ReadNumbers(float* out, std::size_t n) const {
    if (_valid) ReadNumbersAs(*this, out, n);
}

void JsonValue::ReadNumbers(double* out, std::size_t n) const {
    if (_valid) ReadNumbersAs(*this, out, n);
}

// Returns false just when the callback stopped the walk; a value that is not an array counts as
// finished without calls. The JsonValue handed over is a temporary, so a callback must copy it to
// keep it.
bool JsonValue::IterateArray(void* fn, ElementFn cb) const {
    if (!_valid) return true;
    dom::element e = JsonValueAccess::Unwrap(*this);
    dom::array a;
    if (e.get_array().get(a)) return true;
    std::size_t i = 0;
    for (dom::element x : a)
        if (!cb(fn, i++, JsonValueAccess::Wrap(x))) return false;
    return true;
}

bool JsonValue::IterateObject(void* fn, MemberFn cb) const {
    if (!_valid) return true;
    dom::element e = JsonValueAccess::Unwrap(*this);
    dom::object o;
    // As for arrays, another kind of value means no calls and true, so callers that need an object
    // must check the kind first.
    if (e.get_object().get(o)) return true;
    for (dom::key_value_pair kv : o)
        if (!cb(fn, kv.key, JsonValueAccess::Wrap(kv.value))) return false;
    return true;
}

bool JsonValue::Find(std::string_view key, JsonValue& out) const {
    if (!_valid) return false;
    dom::element e = JsonValueAccess::Unwrap(*this);
    dom::object o;
    if (e.get_object().get(o)) return false;
    // A linear search on every call. With duplicate keys the first wins, and out stays unchanged
    // when none matches.
    for (dom::key_value_pair kv : o) {
        if (kv.key == key) {
            out = JsonValueAccess::Wrap(kv.value);
            return true;
        }
    }
    return false;
}

}  // namespace ambient
