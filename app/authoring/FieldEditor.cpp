/*
 * Edits one registered field in an ImGui panel by working on a JSON copy of it. Edit turns the
 * field into JSON through Value, draws a widget chosen by the field's kind or by the shape of the
 * JSON, and returns the altered copy; the object stays untouched until a caller passes that copy
 * to Apply. Nothing is kept here between frames, so each call starts again from the field's
 * present value.
 */
#include "app/authoring/FieldEditor.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Curve.h"
#include "engine/core/Gradient.h"
#include "engine/data/EnumInfo.h"
#include "engine/data/JsonMapper.h"
#include "engine/data/JsonWriter.h"
#include "engine/data/TypeInfo.h"
#include "engine/data/TypeRegistry.h"

namespace ambient {

namespace {

using Json = nlohmann::ordered_json;

// The size test keeps an object with r, g, b, a and a further member out of the colour editor,
// which would hide the extra one; such an object opens as a tree instead.
bool IsColour(const Json& v) {
    return v.is_object() && v.size() == 4 && v.contains("r") && v.contains("g") && v.contains("b") &&
           v.contains("a");
}

// One per cent of the magnitude, with a floor so that a zero can still be dragged away from: 250
// gives 2.5, 0 gives 0.001.
float DragSpeed(double value) {
    return static_cast<float>(std::max(std::abs(value) * 0.01, 0.001));
}

// Edits any JSON value in place; true when it changed.
bool EditJson(const char* label, Json& v) {
    ImGui::PushID(label);
    bool changed = false;
    // Integers are tested before is_number, which is true of them as well; in the other order a
    // whole number would come back as a double.
    if (v.is_boolean()) {
        bool b = v.get<bool>();
        if (ImGui::Checkbox(label, &b)) v = b, changed = true;
    } else if (v.is_number_integer() || v.is_number_unsigned()) {
        std::int64_t i = v.get<std::int64_t>();
        if (ImGui::DragScalar(label, ImGuiDataType_S64, &i, DragSpeed(static_cast<double>(i))))
            v = i, changed = true;
    } else if (v.is_number()) {
        double d = v.get<double>();
        if (ImGui::DragScalar(label, ImGuiDataType_Double, &d, DragSpeed(d), nullptr, nullptr, "%.4g"))
            v = d, changed = true;
    } else if (v.is_string()) {
        char buffer[256];
        const std::string s = v.get<std::string>();
        std::snprintf(buffer, sizeof buffer, "%s", s.c_str());
        if (ImGui::InputText(label, buffer, sizeof buffer, ImGuiInputTextFlags_EnterReturnsTrue))
            v = std::string(buffer), changed = true;
    } else if (IsColour(v)) {
        float c[4] = {v["r"].get<float>(), v["g"].get<float>(), v["b"].get<float>(), v["a"].get<float>()};
        if (ImGui::ColorEdit4(label, c, ImGuiColorEditFlags_Float)) {
            v["r"] = c[0], v["g"] = c[1], v["b"] = c[2], v["a"] = c[3];
            changed = true;
        }
    } else if (v.is_object()) {
        if (ImGui::TreeNode(label)) {
            // The |= does not short-circuit, so the members after a changed one are still drawn in
            // that frame.
            for (auto& [key, member] : v.items()) changed |= EditJson(key.c_str(), member);
            ImGui::TreePop();
        }
    } else if (v.is_array()) {
        const std::string title = std::string(label) + " [" + std::to_string(v.size()) + "]";
        if (ImGui::TreeNode(title.c_str())) {
            for (std::size_t i = 0; i < v.size(); ++i) changed |= EditJson(std::to_string(i).c_str(), v[i]);
            ImGui::TreePop();
        }
    } else {
        ImGui::TextDisabled("%s: none", label);
    }
    ImGui::PopID();
    return changed;
}

// Reads the value as a name or as a number, but stores a pick as the name. A value that matches no
// entry shows as "?" and stays as it is until the user picks one.
bool EditEnum(const char* label, const EnumInfo& info, Json& v) {
    const std::string* current = nullptr;
    if (v.is_string()) {
        for (const auto& e : info.Entries())
            if (e.name == v.get<std::string>()) current = &e.name;
    } else if (v.is_number_integer()) {
        current = info.FindName(v.get<std::int64_t>());
    }
    bool changed = false;
    if (ImGui::BeginCombo(label, current ? current->c_str() : "?")) {
        for (const auto& e : info.Entries()) {
            if (ImGui::Selectable(e.name.c_str(), current && *current == e.name)) {
                v = e.name;
                changed = true;
            }
        }
        ImGui::EndCombo();
    }
    return changed;
}

void PlotCurve(const char* label, const Curve& curve) {
    if (curve.Length() == 0) return;
    const float t0 = curve.Keys().front().time, t1 = curve.Keys().back().time;
    float samples[48];
    // Dividing by 47 rather than 48 puts the last sample on the last key: i = 0 gives t0, i = 47
    // gives t1. A curve with one key gives a flat line.
    for (int i = 0; i < 48; ++i) samples[i] = curve.Evaluate(t0 + (t1 - t0) * static_cast<float>(i) / 47.0f);
    ImGui::PlotLines(label, samples, 48, 0, nullptr, FLT_MAX, FLT_MAX, ImVec2(0, 40));
}

void PlotGradient(const Gradient& gradient) {
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float width = std::max(ImGui::CalcItemWidth(), 32.0f), height = 14.0f;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    for (int i = 0; i < 32; ++i) {
        // Each strip takes the colour at its middle, from 0.5/32 for the first to 31.5/32 for the
        // last; the extra pixel of width below covers seams between strips.
        const Color c = gradient.Evaluate((static_cast<float>(i) + 0.5f) / 32.0f);
        const float x = origin.x + width * static_cast<float>(i) / 32.0f;
        dl->AddRectFilled(ImVec2(x, origin.y), ImVec2(x + width / 32.0f + 1, origin.y + height),
                          ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)));
    }
    // Drawing through the draw list does not move the layout cursor, so this reserves the space;
    // without it the next widget would land on the strip.
    ImGui::Dummy(ImVec2(width, height));
}

}  // namespace

Json FieldEditor::Value(const FieldInfo& field, const void* object) {
    std::string text;
    JsonWriter w(text);
    field.Write(object, w);
    return Json::parse(text);
}

void FieldEditor::Apply(const TypeInfo& type, const FieldInfo& field, void* object, const Json& value) {
    Json record = Json::object();
    record[field.Name()] = value;
    FromJsonOverwrite(record.dump(), object, type);
}

bool FieldEditor::Editable(const FieldInfo& field) {
    return field.Kind() != FieldKind::Reference;
}

std::optional<Json> FieldEditor::Edit(const FieldInfo& field, void* object) {
    Json value = Value(field, object);
    const char* label = field.Name().c_str();
    if (!Editable(field)) {
        ImGui::Text("%s: %s", label, value.is_null() ? "none" : value.dump().c_str());
        return std::nullopt;
    }
    bool changed = false;
    if (field.Kind() == FieldKind::Enum) {
        if (const EnumInfo* info = TypeRegistry::Get().FindEnum(field.Type()))
            changed = EditEnum(label, *info, value);
        else
            changed = EditJson(label, value);
    } else {
        // The plots read the object, not the JSON copy, so they show the curve or gradient as it
        // was before an edit made in this call.
        if (field.Kind() == FieldKind::Curve)
            if (const Curve* curve = field.Get<Curve>(object)) PlotCurve(label, *curve);
        if (field.Kind() == FieldKind::Gradient)
            if (const Gradient* gradient = field.Get<Gradient>(object)) PlotGradient(*gradient);
        changed = EditJson(label, value);
    }
    if (!changed) return std::nullopt;
    return value;
}

}  // namespace ambient
