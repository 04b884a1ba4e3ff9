/*
 * Turns object references into the JSON that names them, and keeps a process-wide table, keyed by
 * field type, of the functions that remap or list the handles in a field. A mutex guards the
 * table.
 */
#include "engine/scene/HandleCodec.h"

#include <mutex>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ambient {

void WriteReference(const Object* target, JsonWriter& w) {
    if (!target) {
        w.Null();
        return;
    }
    if (auto* o = dynamic_cast<const SceneObject*>(target)) {
        // Only the root of a template is written by its name; an object below it is written as a
        // path, like any scene object.
        if (o->IsTemplate() && !o->GetTransform().Parent()) {
            w.BeginObject();
            w.Key("template");
            w.String(o->Name());
            w.EndObject();
        } else {
            w.String(o->Path());
        }
        return;
    }
    if (auto* c = dynamic_cast<const Component*>(target)) {
        w.BeginObject();
        w.Key("object");
        w.String(c->GetSceneObject().Path());
        w.Key("component");
        w.String(c->TypeName());
        w.EndObject();
        return;
    }
    // An object that is neither a scene object nor a component has no text form.
    w.Null();
}

namespace {
// The mutex and the table are built on first use, because Add is called from static initializers,
// whose order across source files is not fixed.
std::mutex& TypesMutex() {
    static std::mutex m;
    return m;
}
struct HandleFieldType {
    HandleFieldTypes::Remap remap;
    HandleFieldTypes::Targets targets;
};
std::unordered_map<std::type_index, HandleFieldType>& Types() {
    static std::unordered_map<std::type_index, HandleFieldType> types;
    return types;
}
}  // namespace

void HandleFieldTypes::Add(std::type_index type, Remap remap, Targets targets) {
    std::lock_guard lock(TypesMutex());
    Types()[type] = {remap, targets};
}

HandleFieldTypes::Remap HandleFieldTypes::Find(std::type_index type) {
    std::lock_guard lock(TypesMutex());
    auto it = Types().find(type);
    return it == Types().end() ? nullptr : it->second.remap;
}

HandleFieldTypes::Targets HandleFieldTypes::FindTargets(std::type_index type) {
    std::lock_guard lock(TypesMutex());
    auto it = Types().find(type);
    return it == Types().end() ? nullptr : it->second.targets;
}

}  // namespace ambient
