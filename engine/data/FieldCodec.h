#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/data/EnumInfo.h"
#include "engine/data/JsonValue.h"
#include "engine/data/JsonWriter.h"
#include "engine/data/MappingContext.h"
#include "engine/data/Reflect.h"

namespace ambient {

enum class FieldKind : std::uint8_t {
    Number,
    Integer,
    Bool,
    Text,
    Enum,
    Value,
    Curve,
    Gradient,
    Reference,
    List,
    Record
};

// How one C++ type is read from and written to JSON. Check validates without changing anything
// and reports a mismatch through ctx.Fail; Apply runs only after the whole document checked, so
// it cannot fail. Higher layers add specialisations for their own types (handles, assets):
//
//   template <class T> struct FieldCodec<Handle<T>> {
//       static constexpr FieldKind KIND = FieldKind::Reference;
//       static bool Check(const JsonValue& v, MappingContext& ctx);
//       static void Apply(const JsonValue& v, Handle<T>& out, MappingContext& ctx);
//       static void Write(const Handle<T>& value, JsonWriter& w);
//   };
template <class T>
struct FieldCodec;

template <class T>
concept Reflected = requires {
    { DescribeType(TypeTag<T>{}) } -> std::same_as<const TypeInfo&>;
};

template <class T>
concept ReflectedEnum = std::is_enum_v<T> && requires {
    { DescribeEnum(TypeTag<T>{}) } -> std::same_as<const EnumInfo&>;
};

template <class T>
concept HasFieldCodec = requires {
    FieldCodec<T>::KIND;
};

// The registered description of T; referencing it keeps T's registration linked.
template <Reflected T>
const TypeInfo& TypeOf() {
    return DescribeType(TypeTag<T>{});
}

namespace detail {
bool CheckRecord(const JsonValue& value, const TypeInfo& type, MappingContext& ctx);
void ApplyRecord(const JsonValue& value, void* object, const TypeInfo& type, MappingContext& ctx);
void WriteRecord(const void* object, const TypeInfo& type, JsonWriter& w);
bool CheckEnum(const JsonValue& value, const EnumInfo& info, std::int64_t min, std::uint64_t max,
               MappingContext& ctx);
std::int64_t EnumValue(const JsonValue& value, const EnumInfo& info);
void WriteEnum(std::int64_t value, const EnumInfo& info, JsonWriter& w);
}  // namespace detail

template <std::floating_point T>
struct FieldCodec<T> {
    static constexpr FieldKind KIND = FieldKind::Number;
    static bool Check(const JsonValue& v, MappingContext& ctx) {
        if (!v.IsNumber()) return ctx.Fail("expected number");
        if (std::fabs(v.GetDouble()) > static_cast<double>(std::numeric_limits<T>::max()))
            return ctx.Fail("number out of range");
        return true;
    }
    static void Apply(const JsonValue& v, T& out, MappingContext&) { out = static_cast<T>(v.GetDouble()); }
    static void Write(const T& value, JsonWriter& w) { w.Number(value); }
};

template <class T>
requires(std::integral<T> && !std::same_as<T, bool>) struct FieldCodec<T> {
    static constexpr FieldKind KIND = FieldKind::Integer;
    static bool Check(const JsonValue& v, MappingContext& ctx) {
        if (!v.IsNumber()) return ctx.Fail("expected integer");
        if constexpr (std::is_signed_v<T>) {
            std::int64_t i;
            if (!v.GetInteger(i)) return ctx.Fail("expected integer");
            if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max())
                return OutOfRange(ctx);
        } else {
            std::uint64_t u;
            if (!v.GetUnsigned(u)) {
                std::int64_t i;
                return v.GetInteger(i) ? OutOfRange(ctx) : ctx.Fail("expected integer");
            }
            if (u > std::numeric_limits<T>::max()) return OutOfRange(ctx);
        }
        return true;
    }
    // Names the type's range: a bad 32-bit mask and a bad byte would read alike otherwise.
    static bool OutOfRange(MappingContext& ctx) {
        return ctx.Fail("integer out of range " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                        std::to_string(std::numeric_limits<T>::max()));
    }
    static void Apply(const JsonValue& v, T& out, MappingContext&) {
        if constexpr (std::is_signed_v<T>) {
            std::int64_t i = 0;
            v.GetInteger(i);
            out = static_cast<T>(i);
        } else {
            std::uint64_t u = 0;
            v.GetUnsigned(u);
            out = static_cast<T>(u);
        }
    }
    static void Write(const T& value, JsonWriter& w) {
        if constexpr (std::is_signed_v<T>)
            w.Integer(value);
        else
            w.Unsigned(value);
    }
};

template <>
struct FieldCodec<bool> {
    static constexpr FieldKind KIND = FieldKind::Bool;
    static bool Check(const JsonValue& v, MappingContext& ctx) {
        return v.IsBool() || ctx.Fail("expected true or false");
    }
    static void Apply(const JsonValue& v, bool& out, MappingContext&) { out = v.GetBool(); }
    static void Write(const bool& value, JsonWriter& w) { w.Bool(value); }
};

template <>
struct FieldCodec<std::string> {
    static constexpr FieldKind KIND = FieldKind::Text;
    static bool Check(const JsonValue& v, MappingContext& ctx) {
        return v.IsString() || ctx.Fail("expected string");
    }
    static void Apply(const JsonValue& v, std::string& out, MappingContext&) { out.assign(v.GetString()); }
    static void Write(const std::string& value, JsonWriter& w) { w.String(value); }
};

// An enumeration is given by a registered name or by its number.
template <ReflectedEnum E>
struct FieldCodec<E> {
    static constexpr FieldKind KIND = FieldKind::Enum;
    using U = std::underlying_type_t<E>;
    static bool Check(const JsonValue& v, MappingContext& ctx) {
        return detail::CheckEnum(v, DescribeEnum(TypeTag<E>{}),
                                 static_cast<std::int64_t>(std::numeric_limits<U>::min()),
                                 static_cast<std::uint64_t>(std::numeric_limits<U>::max()), ctx);
    }
    static void Apply(const JsonValue& v, E& out, MappingContext&) {
        out = static_cast<E>(detail::EnumValue(v, DescribeEnum(TypeTag<E>{})));
    }
    static void Write(const E& value, JsonWriter& w) {
        detail::WriteEnum(static_cast<std::int64_t>(value), DescribeEnum(TypeTag<E>{}), w);
    }
};

// A record's edit hook keeps its values in their ranges; it runs after every fill of the record, so
// values from a scene file or a package cannot bypass it.
template <class T>
void RunEditHook(T& record) {
    if constexpr (requires { record.OnValidate(); }) record.OnValidate();
}

// A nested registered record is filled field by field, like the top level.
template <Reflected T>
struct FieldCodec<T> {
    static constexpr FieldKind KIND = FieldKind::Record;
    static bool Check(const JsonValue& v, MappingContext& ctx) {
        return detail::CheckRecord(v, TypeOf<T>(), ctx);
    }
    static void Apply(const JsonValue& v, T& out, MappingContext& ctx) {
        detail::ApplyRecord(v, &out, TypeOf<T>(), ctx);
        RunEditHook(out);
    }
    static void Write(const T& value, JsonWriter& w) { detail::WriteRecord(&value, TypeOf<T>(), w); }
};

// A list is replaced by the JSON array. Its storage is reused, so refilling with the same number
// of elements allocates nothing; elements that are not plain numbers start from a fresh value.
template <class T, class A>
struct FieldCodec<std::vector<T, A>> {
    static constexpr FieldKind KIND = FieldKind::List;
    static bool Check(const JsonValue& v, MappingContext& ctx) {
        if (!v.IsArray()) return ctx.Fail("expected array");
        if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
            // Float arrays (radar frames) are checked in one pass that also reads them for the
            // apply; only a bad element is revisited for its message.
            const double max = static_cast<double>(std::numeric_limits<T>::max());
            const std::size_t n = v.Size();
            if (NumberStage* stage = ctx.Stage()) {
                if (v.CollectNumbers(max, stage->template Add<T>(v, n)) == n) return true;
                stage->DropLast();
            } else if (v.FindNonNumber(max) == n) {
                return true;
            }
        }
        return v.ForEachElement([&](std::size_t i, const JsonValue& e) {
            PathScope scope(ctx, i);
            return FieldCodec<T>::Check(e, ctx);
        });
    }
    static void Apply(const JsonValue& v, std::vector<T, A>& out, MappingContext& ctx) {
        out.resize(v.Size());
        if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
            const T* staged = ctx.Stage() ? ctx.Stage()->template Take<T>(v, out.size()) : nullptr;
            if (!staged) {
                v.ReadNumbers(out.data(), out.size());
                return;
            }
            std::copy(staged, staged + out.size(), out.data());
            return;
        }
        v.ForEachElement([&](std::size_t i, const JsonValue& e) {
            if constexpr (std::is_same_v<T, bool>) {
                bool b = false;
                FieldCodec<bool>::Apply(e, b, ctx);
                out[i] = b;
            } else {
                if constexpr (!std::is_arithmetic_v<T>) out[i] = T{};
                FieldCodec<T>::Apply(e, out[i], ctx);
            }
            return true;
        });
    }
    static void Write(const std::vector<T, A>& value, JsonWriter& w) {
        w.BeginArray();
        for (const auto& e : value) FieldCodec<T>::Write(static_cast<const T&>(e), w);
        w.EndArray();
    }
};

// A fixed-length array keeps its length: a JSON array of another length is an error, so a message
// cannot shrink a table that code indexes by a fixed count.
template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
    static constexpr FieldKind KIND = FieldKind::List;
    static bool Check(const JsonValue& v, MappingContext& ctx) {
        if (!v.IsArray()) return ctx.Fail("expected array");
        if (v.Size() != N)
            return ctx.Fail("expected an array of " + std::to_string(N) + " elements, got " +
                            std::to_string(v.Size()));
        return v.ForEachElement([&](std::size_t i, const JsonValue& e) {
            PathScope scope(ctx, i);
            return FieldCodec<T>::Check(e, ctx);
        });
    }
    static void Apply(const JsonValue& v, std::array<T, N>& out, MappingContext& ctx) {
        v.ForEachElement([&](std::size_t i, const JsonValue& e) {
            FieldCodec<T>::Apply(e, out[i], ctx);
            return true;
        });
    }
    static void Write(const std::array<T, N>& value, JsonWriter& w) {
        w.BeginArray();
        for (const auto& e : value) FieldCodec<T>::Write(e, w);
        w.EndArray();
    }
};

}  // namespace ambient
