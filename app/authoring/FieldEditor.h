#pragma once
#include <optional>

#include <nlohmann/json.hpp>

namespace ambient {

class FieldInfo;
class TypeInfo;

// The inspector's widget for one registered field of one object, chosen by the field's kind:
// numbers drag, bools tick, enumerations pick by name, colours open a colour editor, vectors,
// records and lists open into their members, curves and gradients also show as a small plot,
// references show what they point at. An edit goes into the object through the same JSON filling
// that scene files use (Apply), so a value the field's codec refuses leaves the field as it was.
class FieldEditor {
public:
    // Draws the widget (inside an ImGui frame); the value the user gave when they changed it.
    static std::optional<nlohmann::ordered_json> Edit(const FieldInfo& field, void* object);

    // The field's value as a scene file holds it.
    static nlohmann::ordered_json Value(const FieldInfo& field, const void* object);
    // Writes `value` into the field (std::runtime_error when its codec refuses it; nothing changes then).
    static void Apply(const TypeInfo& type, const FieldInfo& field, void* object,
                      const nlohmann::ordered_json& value);
    // False for the kinds shown read-only (references).
    static bool Editable(const FieldInfo& field);
};

}  // namespace ambient
