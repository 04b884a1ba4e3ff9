/*
 * Draws the inspector as four ImGui windows (scene tree, component fields, radar grid, frame
 * times) and writes edits into the running objects. The tree or a path sets the selected object,
 * which the field window reads on its next draw. An accepted edit is applied, validated and then
 * remembered by object path, component, field and member, and that list is what the JSON for
 * saving is made from. The Save button just raises a flag. Build belongs inside an ImGui frame and
 * is meant to run once in it, since the frame times are the gaps between its calls.
 */
#include "app/authoring/AuthoringPanels.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/authoring/FieldEditor.h"
#include "engine/data/TypeInfo.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "radar/RadarData.h"
#include "radar/RadarDataAccessor.h"

namespace ambient {

// The positions and sizes are first-use defaults that leave 8 pixel gaps: the tree spans 8 to 308
// and the inspector starts at 316. ImGui wants End after Begin even when Begin returns false for a
// collapsed window, so the End calls stand outside the ifs.
void AuthoringPanels::Build(Runtime& runtime) {
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(300, 420), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Scene")) BuildTree(runtime);
    ImGui::End();

    ImGui::SetNextWindowPos(ImVec2(316, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(380, 520), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Inspector")) {
        // Drawn ahead of the fields, so the first edit enables the button on the following frame.
        ImGui::BeginDisabled(_edits.empty());
        if (ImGui::Button("Save")) _saveRequested = true;
        ImGui::EndDisabled();
        ImGui::SameLine();
        ImGui::TextDisabled("%zu edited field(s)", _edits.size());
        BuildComponents();
    }
    ImGui::End();

    ImGui::SetNextWindowPos(ImVec2(8, 436), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(300, 420), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Radar")) BuildRadar();
    ImGui::End();

    ImGui::SetNextWindowPos(ImVec2(316, 536), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(380, 130), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Frames")) BuildFrames();
    ImGui::End();
}

// Keeps the latest times in a ring. After a write the next index is the oldest sample, and passing
// it to PlotLines as the offset draws the graph from oldest to newest.
void AuthoringPanels::BuildFrames() {
    const auto now = std::chrono::steady_clock::now();
    // A time point still at the clock's epoch means there was no earlier call to measure from.
    if (_lastFrame.time_since_epoch().count() != 0) {
        _frameMs[_frameNext] = std::chrono::duration<float, std::milli>(now - _lastFrame).count();
        _frameNext = (_frameNext + 1) % _frameMs.size();
    }
    _lastFrame = now;
    float sum = 0, worst = 0;
    for (float ms : _frameMs) sum += ms, worst = std::max(worst, ms);
    const float mean = sum / static_cast<float>(_frameMs.size());
    char title[64];
    std::snprintf(title, sizeof title, "mean %.1f ms (%.0f fps)  worst %.1f ms", mean,
                  mean > 0 ? 1000 / mean : 0.0f, worst);
    ImGui::TextUnformatted(title);
    const float width = std::max(ImGui::GetContentRegionAvail().x, 60.0f);
    // The scale reaches at least 20 ms, so small variations between fast frames do not fill the
    // graph's height.
    ImGui::PlotLines("##frames", _frameMs.data(), static_cast<int>(_frameMs.size()),
                     static_cast<int>(_frameNext), nullptr, 0.0f, std::max(worst, 20.0f), ImVec2(width, 60));
}

// "Root/Child/Leaf" splits into the root "Root" and the rest "Child/Leaf", which is looked up
// below that root. Several roots may share a name, so the search goes on when one lacks the rest,
// and the first full match wins. On failure the earlier selection stays.
bool AuthoringPanels::Select(Runtime& runtime, std::string_view path) {
    const std::string_view root = path.substr(0, path.find('/'));
    // Without a slash the root is the whole path, and a substr starting one past its end would
    // throw.
    const std::string_view rest =
        root.size() < path.size() ? path.substr(root.size() + 1) : std::string_view();
    std::vector<Scene*> scenes = runtime.LoadedScenes();
    // The list is a local copy, so adding the survivor scene does not change the runtime's own.
    scenes.push_back(&runtime.SurvivorScene());
    for (Scene* scene : scenes) {
        for (SceneObject* object : scene->RootObjects()) {
            if (!object || object->Name() != root) continue;
            Transform* t = rest.empty() ? &object->GetTransform() : object->GetTransform().Find(rest);
            if (!t) continue;
            _selected = &t->GetSceneObject();
            return true;
        }
    }
    return false;
}

void AuthoringPanels::BuildTree(Runtime& runtime) {
    std::vector<Scene*> scenes = runtime.LoadedScenes();
    scenes.push_back(&runtime.SurvivorScene());
    for (Scene* scene : scenes) {
        if (scene->RootObjects().empty()) continue;
        const std::string title = scene->Name().empty() ? std::string("(kept across loads)") : scene->Name();
        if (!ImGui::TreeNodeEx(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
        for (SceneObject* root : scene->RootObjects())
            if (root) BuildNode(root->GetTransform());
        // TreePop pairs with a node that reported itself open; the closed ones have left the loop
        // above.
        ImGui::TreePop();
    }
}

void AuthoringPanels::BuildNode(Transform& node) {
    SceneObject& object = node.GetSceneObject();
    // The object's address keeps siblings of the same name, and the checkboxes that share one
    // label, apart for ImGui.
    ImGui::PushID(&object);
    bool active = object.ActiveSelf();
    // The toggle changes the live object directly and adds nothing to the remembered edits.
    if (ImGui::Checkbox("##active", &active)) object.SetActive(active);
    ImGui::SameLine();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (node.ChildCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (_selected.Get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
    const bool open = ImGui::TreeNodeEx(object.Name().c_str(), flags);
    // Asks about the item drawn last, so it must follow the tree node before the children are
    // drawn. A click on the arrow opens the node without selecting it.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) _selected = &object;
    if (open) {
        for (Transform* child : node.Children())
            if (child) BuildNode(*child);
        ImGui::TreePop();
    }
    ImGui::PopID();
}

// Returns how many edits were accepted in this pass. A component without registered type
// information still gets a header, with its C++ type name if it is not registered, but no fields.
int AuthoringPanels::BuildComponents() {
    SceneObject* object = _selected.Get();
    if (!object) {
        ImGui::TextDisabled("Pick an object in the scene tree.");
        return 0;
    }
    int edited = 0;
    ImGui::TextUnformatted(object->Path().c_str());
    for (const auto& component : object->Components()) {
        const ComponentType* type = ComponentRegistry::Instance().Find(*component);
        const std::string name = type ? type->name : std::string(typeid(*component).name());
        ImGui::PushID(component.get());
        if (ImGui::CollapsingHeader(name.c_str(), ImGuiTreeNodeFlags_DefaultOpen) && type && type->info) {
            void* self = type->self(*component);
            // ImGui puts labels to the right of the inputs, so the inputs take 45% of the width
            // and leave the rest for names.
            ImGui::PushItemWidth(ImGui::GetWindowWidth() * 0.45f);
            for (const auto& field : type->info->Fields()) {
                // A field that holds a shared record is not edited as one value; its members are,
                // through SetSharedField.
                const SharedRecordView shared = field->Shared(self);
                if (!shared.record) {
                    if (auto value = FieldEditor::Edit(*field, self))
                        edited += SetField(*object, *component, *field, *value) ? 1 : 0;
                    continue;
                }
                // A package's tuning record: its fields open under the one that holds it.
                const std::string title = field->Name() + " (" + shared.type->Name() + ", shared)";
                if (!ImGui::TreeNode(title.c_str())) continue;
                for (const auto& member : shared.type->Fields())
                    if (auto value = FieldEditor::Edit(*member, shared.record))
                        edited += SetSharedField(*object, *component, *field, *member, *value) ? 1 : 0;
                ImGui::TreePop();
            }
            ImGui::PopItemWidth();
        }
        ImGui::PopID();
    }
    return edited;
}

void AuthoringPanels::BuildRadar() {
    RadarData* radar = RadarData::radarData.Get();
    if (!radar) {
        ImGui::TextDisabled("No radar owner in this scene.");
        return;
    }
    RadarProcessed& processed = radar->radarProcessed;
    // These must match the names ForEachArray passes, since the chosen array is found by comparing
    // text.
    static const char* const NAMES[] = {"energy",
                                        "depth",
                                        "velocity",
                                        "velocityCorrected",
                                        "depthVertical",
                                        "velocityVertical",
                                        "preSpatialAlpha",
                                        "postSpatialAlpha",
                                        "fastSpatialOutput",
                                        "inverted",
                                        "positiveVelocityData",
                                        "negativeVelocityData",
                                        "filteredVelocityPositive",
                                        "filteredVelocityNegative"};
    ImGui::Combo("array", &_radarArray, NAMES, IM_ARRAYSIZE(NAMES));
    const std::vector<float>* values = nullptr;
    processed.ForEachArray([&](const char* name, std::vector<float>& array) {
        if (std::string_view(name) == NAMES[_radarArray]) values = &array;
    });
    const int w = processed.Width(), h = processed.Height();
    // Guards the indexing below. The cast makes the product a size_t, so it is not worked out in
    // int.
    if (!values || w <= 0 || h <= 0 || values->size() < static_cast<std::size_t>(w) * h) {
        ImGui::TextDisabled("No frame yet.");
        return;
    }
    // Both ends start at 0, so the range includes 0: values from 2 to 5 are scaled over 0 to 5,
    // and 2 gets 0.4.
    float lo = 0, hi = 0;
    for (int i = 0; i < w * h; ++i) lo = std::min(lo, (*values)[i]), hi = std::max(hi, (*values)[i]);
    ImGui::Text("%d x %d  min %.3g  max %.3g", w, h, lo, hi);
    const float size = std::min(ImGui::GetContentRegionAvail().x, 280.0f);
    const float cw = size / static_cast<float>(w), ch = size / static_cast<float>(h);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // Row 0 is the bottom of the grid, as the maps read it.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float v = (*values)[y * w + x];
            // The range is empty when the values are all 0, and the test avoids dividing by it.
            // Colours run from blue at 0 to yellow at 1.
            const float t = hi > lo ? (v - lo) / (hi - lo) : 0.0f;
            const ImVec2 a(origin.x + x * cw, origin.y + (h - 1 - y) * ch);
            dl->AddRectFilled(a, ImVec2(a.x + cw - 1, a.y + ch - 1),
                              ImGui::ColorConvertFloat4ToU32(ImVec4(t, t * t, 0.25f + 0.5f * (1 - t), 1)));
        }
    }
    // The four tracking points (normalised, (0, 0) bottom left), from raw to fully smoothed.
    const struct {
        const Vector2* point;
        ImU32 colour;
        const char* name;
    } points[] = {{&radar->tracking, IM_COL32(255, 255, 255, 255), "tracking"},
                  {&radar->temporalSmoothTracking, IM_COL32(80, 220, 255, 255), "temporal"},
                  {&radar->spacialSmoothTracking, IM_COL32(120, 255, 120, 255), "spatial"},
                  {&radar->temporalSpacialSmoothTracking, IM_COL32(255, 120, 200, 255), "both"}};
    // The y axis is flipped as for the cells: at a size of 280, the point (0.25, 0.25) lands 70
    // right of and 210 below the top left corner.
    for (const auto& p : points)
        dl->AddCircle(ImVec2(origin.x + p.point->x * size, origin.y + (1 - p.point->y) * size), 5, p.colour,
                      12, 2);
    // Shapes put on the draw list take no room in the layout; this reserves the square so that the
    // text below does not cover it.
    ImGui::Dummy(ImVec2(size, size));
    for (const auto& p : points) {
        ImGui::TextColored(ImGui::ColorConvertU32ToFloat4(p.colour), "%s (%.2f, %.2f)", p.name, p.point->x,
                           p.point->y);
    }
}

// Applies the value, lets the component validate itself, then reads the field back, so what is
// remembered is the value that stands after OnValidate. A rejected value is neither validated nor
// remembered.
bool AuthoringPanels::SetField(SceneObject& object, Component& component, const FieldInfo& field,
                               const nlohmann::ordered_json& value, std::string* error) {
    const ComponentType* type = ComponentRegistry::Instance().Find(component);
    if (!type || !type->info) {
        if (error) *error = "the component has no registered fields";
        return false;
    }
    void* self = type->self(component);
    try {
        FieldEditor::Apply(*type->info, field, self, value);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    component.OnValidate();
    Remember({object.Path(), type->name, field.Name(), {}, FieldEditor::Value(field, self)});
    return true;
}

bool AuthoringPanels::SetSharedField(SceneObject& object, Component& component, const FieldInfo& field,
                                     const FieldInfo& member, const nlohmann::ordered_json& value,
                                     std::string* error) {
    const ComponentType* type = ComponentRegistry::Instance().Find(component);
    // A component without registered fields gives an empty view here, so the check below also
    // covers the later use of the type's name.
    const SharedRecordView shared =
        type && type->info ? field.Shared(type->self(component)) : SharedRecordView{};
    if (!shared.record) {
        if (error) *error = "the field holds no shared record";
        return false;
    }
    try {
        FieldEditor::Apply(*shared.type, member, shared.record, value);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    // The record's own hook is optional and runs before the component validates.
    if (shared.edited) shared.edited(shared.record);
    component.OnValidate();
    Remember(
        {object.Path(), type->name, field.Name(), member.Name(), FieldEditor::Value(member, shared.record)});
    return true;
}

// An edit becomes an object such as {"object":"Root/Child","component":"C","field":"f","value":2},
// with "member" added ahead of "value" for shared records. No edits give "[]", and the list is
// left as it is.
std::string AuthoringPanels::EditsJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const Edit& e : _edits) {
        nlohmann::ordered_json edit = {
            {"object", e.objectPath}, {"component", e.component}, {"field", e.field}};
        if (!e.member.empty()) edit["member"] = e.member;
        edit["value"] = e.value;
        out.push_back(std::move(edit));
    }
    return out.dump();
}

// Keeps one entry per edited field: dragging a value through 1, 2 and 3 leaves a single entry with
// 3, at the place of the first. Setting the starting value again does not remove the entry.
void AuthoringPanels::Remember(Edit edit) {
    auto same = [&](const Edit& e) {
        return e.objectPath == edit.objectPath && e.component == edit.component && e.field == edit.field &&
               e.member == edit.member;
    };
    auto it = std::find_if(_edits.begin(), _edits.end(), same);
    if (it != _edits.end())
        *it = std::move(edit);
    else
        _edits.push_back(std::move(edit));
}

}  // namespace ambient
