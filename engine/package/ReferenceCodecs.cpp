/*
 * Writes a reference as its scene object's path, plus the type name if it points to a component,
 * or as null when there is no living object.
 */
#include "engine/package/ReferenceCodecs.h"

#include "engine/data/JsonWriter.h"

namespace ambient::detail {

void WriteReference(const Object* target, JsonWriter& w) {
    const SceneObject* object = dynamic_cast<const SceneObject*>(target);
    const Component* component = object ? nullptr : dynamic_cast<const Component*>(target);
    // A component is judged by its owner: if that object is destroyed, null is written.
    if (component) object = &component->GetSceneObject();
    if (!object || object->IsDestroyed()) {
        w.Null();
        return;
    }
    w.BeginObject();
    w.Key("object");
    w.String(object->Path());
    if (component) {
        w.Key("component");
        w.String(component->TypeName());
    }
    w.EndObject();
}

}  // namespace ambient::detail
