#pragma once
#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Object.h"

namespace ambient {

class Component;
class FieldInfo;
class Runtime;
class SceneObject;
class Transform;

// The authoring panels over a running scene: the scene tree (objects and their active state), the
// selected object's components with a widget for every registered field, and the radar's grids.
// An edit writes the field and runs the component's edit hook, as a tuning change from a scene
// file does; every edit is kept (object path, component, field, value) for the author to take home.
class AuthoringPanels {
public:
    struct Edit {
        std::string objectPath;
        std::string component;
        std::string field;
        std::string member;  // a field of the shared record `field` points at; empty otherwise
        nlohmann::ordered_json value;
    };

    // Draws the panels for `runtime` (inside an ImGui frame; the runtime current).
    void Build(Runtime& runtime);

    void Select(SceneObject* object) { _selected = object; }
    // Selects the object at `path` ("Root/Child"); false (selection unchanged) when none is there.
    bool Select(Runtime& runtime, std::string_view path);
    SceneObject* Selected() const { return _selected.Get(); }
    // The edits made so far, the latest value of each field once.
    const std::vector<Edit>& Edits() const { return _edits; }

    // Draws the selected object's components; the number of fields edited this call.
    int BuildComponents();

    // Sets one field of a component on `object` as the panel does: through the scene-file filling,
    // then the component's edit hook, and remembered for Save. False (nothing changed) when the
    // value is refused; the reason in `error`.
    bool SetField(SceneObject& object, Component& component, const FieldInfo& field,
                  const nlohmann::ordered_json& value, std::string* error = nullptr);
    // The same for `member` of the shared record that `field` points at (every holder of that record
    // sees the change): the record's edit hook, then the component's.
    bool SetSharedField(SceneObject& object, Component& component, const FieldInfo& field,
                        const FieldInfo& member, const nlohmann::ordered_json& value,
                        std::string* error = nullptr);

    // "Save" pressed: the host takes the edits (as JSON, see EditsJson) and clears the request.
    bool SaveRequested() const { return _saveRequested; }
    void ClearSaveRequest() { _saveRequested = false; }
    std::string EditsJson() const;

private:
    void BuildTree(Runtime& runtime);
    void BuildNode(Transform& node);
    void BuildRadar();
    void BuildFrames();
    void Remember(Edit edit);

    Handle<SceneObject> _selected;
    std::vector<Edit> _edits;
    int _radarArray = 0;
    // Milliseconds between the panels' last frames, oldest first from `_frameNext`.
    std::array<float, 120> _frameMs{};
    std::size_t _frameNext = 0;
    std::chrono::steady_clock::time_point _lastFrame;
    bool _saveRequested = false;
};

}  // namespace ambient
