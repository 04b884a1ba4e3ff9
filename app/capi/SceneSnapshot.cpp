/*
 * Walks the runtime's objects and writes their state as one JSON document into a string.
 * SceneSnapshot opens the root object, adds the clock time and active scene, then emits one record
 * per object with its transform and components. Field values are not spelled out here: the
 * component registry supplies a type description, and WriteRecord turns it into JSON. Each Begin
 * call needs its matching End, in nested order, for the output to stay well formed.
 */
#include "app/capi/SceneSnapshot.h"

#include "engine/data/JsonWriter.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"

namespace ambient {

namespace {
void Floats(JsonWriter& w, std::initializer_list<float> values) {
    w.BeginArray();
    for (float v : values) w.Number(v);
    w.EndArray();
}
}  // namespace

std::string SceneSnapshot(const Runtime& runtime) {
    std::string json;
    JsonWriter w(json);
    w.BeginObject();
    w.Key("time");
    w.Number(runtime.GetClock().Now());
    w.Key("activeScene");
    if (const Scene* scene = runtime.ActiveScene())
        w.String(scene->Name());
    else
        w.Null();
    w.Key("objects");
    w.BeginArray();
    runtime.ForEachObject([&](SceneObject& o) {
        w.BeginObject();
        w.Key("name");
        w.String(o.Name());
        w.Key("path");
        w.String(o.Path());
        w.Key("scene");
        if (o.GetScene())
            w.String(o.GetScene()->Name());
        else
            w.Null();
        w.Key("active");
        w.Bool(o.ActiveSelf());
        w.Key("activeInHierarchy");
        w.Bool(o.ActiveInHierarchy());
        w.Key("layer");
        w.Integer(o.Layer());
        const Transform& t = o.GetTransform();
        const Vector3 p = t.Position(), s = t.LossyScale();
        const Quaternion q = t.Rotation();
        w.Key("position");
        Floats(w, {p.x, p.y, p.z});
        w.Key("rotation");
        Floats(w, {q.x, q.y, q.z, q.w});
        w.Key("scale");
        Floats(w, {s.x, s.y, s.z});
        w.Key("components");
        w.BeginArray();
        for (const auto& c : o.Components()) {
            // A destroyed component can still sit in the object's list, so it is skipped here to
            // keep it out of the output.
            if (c->IsDestroyed()) continue;
            const ComponentType* type = ComponentRegistry::Instance().Find(*c);
            w.BeginObject();
            w.Key("type");
            // Find can come back null; the component is then still listed, under a placeholder
            // name. Both branches are string_view so that the conditional has one type.
            w.String(type ? std::string_view(type->name) : std::string_view("(unregistered)"));
            w.Key("enabled");
            w.Bool(c->Enabled());
            // Without a type description there is nothing to read the fields by, so the "fields"
            // key is left out rather than written empty.
            if (type && type->info) {
                w.Key("fields");
                detail::WriteRecord(type->self(*c), *type->info, w);
            }
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    });
    w.EndArray();
    w.EndObject();
    return json;
}

}  // namespace ambient
