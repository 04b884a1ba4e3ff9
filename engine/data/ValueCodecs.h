/*
 * Teaches the field mapping to read, check and write the engine's value types. Types whose
 * components share one C++ type only need a ValueComponents table of names and member pointers; a
 * single constrained FieldCodec template walks that table for Check, Apply and Write.
 * GradientColorKey, Curve and Gradient don't fit such a table and have codecs of their own,
 * defined in the .cpp. Check is meant to run before Apply, because Apply relies on the shape that
 * Check has established.
 */
#pragma once
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Color32.h"
#include "engine/core/Curve.h"
#include "engine/core/Gradient.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector2Int.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/data/FieldCodec.h"

namespace ambient {

// These spellings are what a gradient's "mode" is read from and written as, so renaming one
// affects saved data.
AMBIENT_ENUM(GradientMode, {"Blend", GradientMode::Blend}, {"Fixed", GradientMode::Fixed})

// Engine value types are objects of named components ({"x": 1, "y": 2}; a missing component keeps
// its value) or arrays of all components in order ([1, 2]). They are written as objects.
template <class T>
struct ValueComponents;

// The array's element type and length are deduced from the entries, which works only if they all
// have the same type. That is why each entry spells out its std::pair in full, and why one table
// cannot mix component types.
#define AMBIENT_VALUE_COMPONENTS(T, C, ...)               \
    template <>                                           \
    struct ValueComponents<T> {                           \
        using Component = C;                              \
        static constexpr std::array MEMBERS{__VA_ARGS__}; \
    }

// Entry order is the order of the array form and of the written object: [3, 4] sets x to 3 and y
// to 4. Reordering a table changes the meaning of existing arrays.
AMBIENT_VALUE_COMPONENTS(Vector2, float, std::pair<std::string_view, float Vector2::*>{"x", &Vector2::x},
                         std::pair<std::string_view, float Vector2::*>{"y", &Vector2::y});
AMBIENT_VALUE_COMPONENTS(Vector3, float, std::pair<std::string_view, float Vector3::*>{"x", &Vector3::x},
                         std::pair<std::string_view, float Vector3::*>{"y", &Vector3::y},
                         std::pair<std::string_view, float Vector3::*>{"z", &Vector3::z});
AMBIENT_VALUE_COMPONENTS(Vector4, float, std::pair<std::string_view, float Vector4::*>{"x", &Vector4::x},
                         std::pair<std::string_view, float Vector4::*>{"y", &Vector4::y},
                         std::pair<std::string_view, float Vector4::*>{"z", &Vector4::z},
                         std::pair<std::string_view, float Vector4::*>{"w", &Vector4::w});
// The array form puts w last, so [0, 0, 0, 1] sets w to 1.
AMBIENT_VALUE_COMPONENTS(Quaternion, float,
                         std::pair<std::string_view, float Quaternion::*>{"x", &Quaternion::x},
                         std::pair<std::string_view, float Quaternion::*>{"y", &Quaternion::y},
                         std::pair<std::string_view, float Quaternion::*>{"z", &Quaternion::z},
                         std::pair<std::string_view, float Quaternion::*>{"w", &Quaternion::w});
AMBIENT_VALUE_COMPONENTS(Color, float, std::pair<std::string_view, float Color::*>{"r", &Color::r},
                         std::pair<std::string_view, float Color::*>{"g", &Color::g},
                         std::pair<std::string_view, float Color::*>{"b", &Color::b},
                         std::pair<std::string_view, float Color::*>{"a", &Color::a});
// The last two numbers are a size, not a corner: [10, 20, 30, 40] starts at x 10, y 20 and is 30
// wide.
AMBIENT_VALUE_COMPONENTS(Rect, float, std::pair<std::string_view, float Rect::*>{"x", &Rect::x},
                         std::pair<std::string_view, float Rect::*>{"y", &Rect::y},
                         std::pair<std::string_view, float Rect::*>{"width", &Rect::width},
                         std::pair<std::string_view, float Rect::*>{"height", &Rect::height});
AMBIENT_VALUE_COMPONENTS(Vector2Int, std::int32_t,
                         std::pair<std::string_view, std::int32_t Vector2Int::*>{"x", &Vector2Int::x},
                         std::pair<std::string_view, std::int32_t Vector2Int::*>{"y", &Vector2Int::y});
// Components are bytes here and floats in Color, so the two types check their numbers through
// different component codecs.
AMBIENT_VALUE_COMPONENTS(Color32, std::uint8_t,
                         std::pair<std::string_view, std::uint8_t Color32::*>{"r", &Color32::r},
                         std::pair<std::string_view, std::uint8_t Color32::*>{"g", &Color32::g},
                         std::pair<std::string_view, std::uint8_t Color32::*>{"b", &Color32::b},
                         std::pair<std::string_view, std::uint8_t Color32::*>{"a", &Color32::a});
// With this table a keyframe has a codec of its own, which the key list of a Curve builds on. The
// array form needs all four numbers, tangents included; the object form may leave some out.
AMBIENT_VALUE_COMPONENTS(Keyframe, float,
                         std::pair<std::string_view, float Keyframe::*>{"time", &Keyframe::time},
                         std::pair<std::string_view, float Keyframe::*>{"value", &Keyframe::value},
                         std::pair<std::string_view, float Keyframe::*>{"inTangent", &Keyframe::inTangent},
                         std::pair<std::string_view, float Keyframe::*>{"outTangent", &Keyframe::outTangent});
// Alpha comes before time, so [1, 0.5] means alpha 1 at time 0.5.
AMBIENT_VALUE_COMPONENTS(GradientAlphaKey, float,
                         std::pair<std::string_view, float GradientAlphaKey::*>{"alpha",
                                                                                &GradientAlphaKey::alpha},
                         std::pair<std::string_view, float GradientAlphaKey::*>{"time",
                                                                                &GradientAlphaKey::time});

#undef AMBIENT_VALUE_COMPONENTS

// Chosen for a type exactly when it has a ValueComponents table. A type with its own FieldCodec
// below must therefore have no table.
template <class T>
requires requires {
    ValueComponents<T>::MEMBERS;
}
struct FieldCodec<T> {
    static constexpr FieldKind KIND = FieldKind::Value;
    using C = typename ValueComponents<T>::Component;
    static constexpr auto& MEMBERS = ValueComponents<T>::MEMBERS;

    static bool Check(const JsonValue& v, MappingContext& ctx) {
        if (v.IsArray()) {
            // The length must match exactly, since Apply uses each element's index directly on
            // MEMBERS. For a Vector3, [1, 2] fails with "expected 3 numbers".
            if (v.Size() != MEMBERS.size()) return ctx.Fail(ArrayMessage());
            return v.ForEachElement([&](std::size_t i, const JsonValue& e) {
                PathScope scope(ctx, i);
                return FieldCodec<C>::Check(e, ctx);
            });
        }
        if (!v.IsObject()) return ctx.Fail("expected object or array");
        return v.ForEachMember([&](std::string_view key, const JsonValue& e) {
            for (const auto& m : MEMBERS) {
                // A linear search is enough for tables of two to four names. Falling out of the
                // loop means that no name matched.
                if (m.first != key) continue;
                PathScope scope(ctx, key);
                return FieldCodec<C>::Check(e, ctx);
            }
            return ctx.UnknownField(key);
        });
    }
    // Expects a value that passed Check: an array longer than MEMBERS would index past the table.
    // Members are assigned one at a time, so {"y": 5} on a Vector2 holding (1, 2) gives (1, 5).
    static void Apply(const JsonValue& v, T& out, MappingContext& ctx) {
        if (v.IsArray()) {
            v.ForEachElement([&](std::size_t i, const JsonValue& e) {
                FieldCodec<C>::Apply(e, out.*(MEMBERS[i].second), ctx);
                return true;
            });
            return;
        }
        v.ForEachMember([&](std::string_view key, const JsonValue& e) {
            // A key that matches no entry sets nothing here; reporting it is left to Check.
            for (const auto& m : MEMBERS)
                if (m.first == key) FieldCodec<C>::Apply(e, out.*(m.second), ctx);
            return true;
        });
    }
    // Writes every component, even those at their defaults, in table order. A Vector2 of (1, 2)
    // becomes {"x": 1, "y": 2}, a form that Check and Apply accept.
    static void Write(const T& value, JsonWriter& w) {
        w.BeginObject();
        for (const auto& m : MEMBERS) {
            w.Key(m.first);
            FieldCodec<C>::Write(value.*(m.second), w);
        }
        w.EndObject();
    }

private:
    static const char* ArrayMessage() {
        // Indexed by the number of components, so the empty entry only fills position 0. A table
        // of five or more gets the general message instead of reading past the end.
        static constexpr const char* TEXT[] = {"", "expected 1 number", "expected 2 numbers",
                                               "expected 3 numbers", "expected 4 numbers"};
        return MEMBERS.size() < 5 ? TEXT[MEMBERS.size()] : "wrong number of components";
    }
};

// {"color": colour, "time": t}
template <>
struct FieldCodec<GradientColorKey> {
    // Written by hand because a colour and a float cannot share one Component type. Unlike the
    // table-driven types, it accepts no array form.
    static constexpr FieldKind KIND = FieldKind::Value;
    static bool Check(const JsonValue& v, MappingContext& ctx);
    static void Apply(const JsonValue& v, GradientColorKey& out, MappingContext& ctx);
    static void Write(const GradientColorKey& value, JsonWriter& w);
};

// {"keys": [keyframe, ...]} or just the array of keyframes; the keys are kept in time order.
template <>
struct FieldCodec<Curve> {
    static constexpr FieldKind KIND = FieldKind::Curve;
    static bool Check(const JsonValue& v, MappingContext& ctx);
    // Replaces the whole key list when keys are given; single keys cannot be patched.
    static void Apply(const JsonValue& v, Curve& out, MappingContext& ctx);
    static void Write(const Curve& value, JsonWriter& w);
};

// {"colorKeys": [...], "alphaKeys": [...], "mode": "Blend" | "Fixed"}; absent members keep theirs.
template <>
struct FieldCodec<Gradient> {
    static constexpr FieldKind KIND = FieldKind::Gradient;
    static bool Check(const JsonValue& v, MappingContext& ctx);
    // Reads the gradient's current keys and mode first, so out must already hold a valid gradient.
    static void Apply(const JsonValue& v, Gradient& out, MappingContext& ctx);
    static void Write(const Gradient& value, JsonWriter& w);
};

}  // namespace ambient
