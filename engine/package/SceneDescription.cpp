/*
 * Turns the JSON text of a scene or template into a tree of nodes, then makes live objects from
 * that tree. Parse builds the tree and appends problems as it goes. Build creates objects and
 * components first, checks field values and references against them, and writes values only if
 * nothing went wrong. The stages share a list of made components and a map from path to object, so
 * creation must finish before references are resolved. A dry run takes the same route but destroys
 * what it made.
 */
#include "engine/package/SceneDescription.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <set>

#include <fmt/format.h>

#include "engine/data/JsonError.h"
#include "engine/data/JsonMapper.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace ambient {

namespace {

using Node = SceneDescription::Node;

// Walks the JSON once and fills nodes. A bad value is reported and reading goes on, so one pass
// can gather several problems. It holds references only, so the description that owns the two
// strings must outlive it.
struct Parser {
    const std::string& file;
    const std::string& entry;
    std::vector<PackageError>& problems;

    void Problem(const std::string& what, const std::string& object = {}, const std::string& field = {}) {
        problems.emplace_back(file, entry, what, object, field);
    }

    // Reads minCount to maxCount numbers into out, which must have room for maxCount. On failure
    // some elements may already be written, so callers use out only after a true result.
    bool ReadVector(const JsonValue& v, double* out, size_t minCount, size_t maxCount,
                    const std::string& path, const char* field) {
        if (!v.IsArray() || v.Size() < minCount || v.Size() > maxCount) {
            Problem(fmt::format("expected a list of {} numbers",
                                minCount == maxCount ? std::to_string(minCount)
                                                     : fmt::format("{} or {}", minCount, maxCount)),
                    path, field);
            return false;
        }
        // ok is only ever cleared, so a single bad element fails the whole list and is reported
        // once, after the walk.
        bool ok = true;
        v.ForEachElement([&](size_t i, const JsonValue& e) {
            if (!e.IsNumber()) return ok = false;
            out[i] = e.GetDouble();
            return true;
        });
        if (!ok) Problem("expected numbers", path, field);
        return ok;
    }

    // A transform value outside the scene's range would compose to inf - inf = NaN in the world poses
    // handed to the renderer: the package is refused, naming the field, rather than run with it.
    bool InRange(const double* f, size_t count, double limit, const std::string& path, const char* field) {
        // The comparison is negated so that NaN, which fails any comparison, is refused along with
        // values that are too large. Only the first bad value is reported.
        for (size_t i = 0; i < count; ++i)
            if (!(std::fabs(f[i]) <= limit)) {
                Problem(fmt::format("{:g} is outside -{:g} to {:g}", f[i], limit, limit), path, field);
                return false;
            }
        return true;
    }

    // Reads position, rotation and scale independently: a bad one is reported and keeps its
    // default, while the others are still taken. The has flags are set only for accepted values,
    // and Create uses them to decide what overrides a template copy.
    void ReadTransform(const JsonValue& t, Node& node) {
        if (!t.IsObject()) return Problem("'transform' must be an object", node.path, "transform");
        JsonValue v;
        // Shared scratch space for the reads below. Four slots fit the longest list, a quaternion,
        // and each successful read overwrites the slots it goes on to use.
        double f[4] = {0, 0, 0, 0};
        if (t.Find("position", v) && ReadVector(v, f, 3, 3, node.path, "transform.position") &&
            InRange(f, 3, Transform::MAX_POSITION, node.path, "transform.position")) {
            node.position = Vector3(float(f[0]), float(f[1]), float(f[2]));
            node.hasPosition = true;
        }
        if (t.Find("rotation", v) && ReadVector(v, f, 3, 4, node.path, "transform.rotation")) {
            // Three numbers are Euler angles in degrees; four are a quaternion.
            if (v.Size() == 3) {
                if (InRange(f, 3, Transform::MAX_EULER_DEGREES, node.path, "transform.rotation")) {
                    node.rotation = Quaternion::Euler(float(f[0]), float(f[1]), float(f[2]));
                    node.hasRotation = true;
                }
            } else if (InRange(f, 4, 1.0e6, node.path, "transform.rotation")) {
                // The limit of 1.0e6 keeps the sum of squares at 4e12 or less, well within a
                // double. For example, 0, 0, 0, 2 has length 2 and becomes 0, 0, 0, 1.
                const double length = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2] + f[3] * f[3]);
                // Dividing by a length this small would give infinite or meaningless parts, so the
                // node keeps the identity rotation and the problem is recorded.
                if (length < 1e-6) {
                    Problem("a quaternion of length 0 is no rotation", node.path, "transform.rotation");
                } else {
                    // Authored unit quaternions are kept bit for bit; any other is made unit, the
                    // rotation the renderer expects.
                    const double d = std::fabs(length - 1.0) <= 1e-6 ? 1.0 : length;
                    node.rotation =
                        Quaternion(float(f[0] / d), float(f[1] / d), float(f[2] / d), float(f[3] / d));
                    node.hasRotation = true;
                }
            }
        }
        if (t.Find("scale", v)) {
            if (v.IsNumber()) {
                // A single number is a uniform scale: 2 becomes 2, 2, 2. The three slots are
                // equal, so checking the first is enough.
                f[0] = f[1] = f[2] = v.GetDouble();
                if (InRange(f, 1, Transform::MAX_SCALE, node.path, "transform.scale")) {
                    node.scale = Vector3(float(f[0]), float(f[0]), float(f[0]));
                    node.hasScale = true;
                }
            } else if (ReadVector(v, f, 3, 3, node.path, "transform.scale") &&
                       InRange(f, 3, Transform::MAX_SCALE, node.path, "transform.scale")) {
                node.scale = Vector3(float(f[0]), float(f[1]), float(f[2]));
                node.hasScale = true;
            }
        }
    }

    // Adds one component entry to the node. Without a usable type nothing is added, since the
    // fields could not be looked up; a bad 'enabled' or 'fields' is reported but the entry is
    // still added.
    void ReadComponent(const JsonValue& c, Node& node) {
        if (!c.IsObject()) return Problem("a component must be an object", node.path);
        SceneDescription::ComponentEntry e;
        JsonValue v;
        if (!c.Find("type", v) || !v.IsString())
            return Problem("a component needs its 'type' as text", node.path);
        e.type = std::string(v.GetString());
        e.componentType = ComponentRegistry::Instance().Find(e.type);
        // A registered type without a create function is refused here as well, because Create
        // calls it without testing it again.
        if (!e.componentType || !e.componentType->create) {
            Problem("unknown component type '" + e.type + "'", node.path);
            return;
        }
        // Field information given by the component type itself comes first, then the lookup by
        // type in the registry. When both give nothing, fieldsType is null and any key under
        // 'fields' is reported as unknown.
        e.fieldsType =
            e.componentType->info ? e.componentType->info : TypeRegistry::Get().Find(e.componentType->type);
        if (c.Find("enabled", v)) {
            if (v.IsBool())
                e.enabled = v.GetBool();
            else
                Problem("'enabled' must be true or false", node.path, e.type + ".enabled");
        }
        if (c.Find("fields", v)) {
            if (!v.IsObject()) {
                Problem("'fields' must be an object", node.path, e.type);
            } else {
                e.hasFields = true;
                // The value is kept as JSON because references in it can be resolved only once the
                // objects exist. Only the key names are checked at this stage.
                e.fields = v;
                v.ForEachMember([&](std::string_view key, const JsonValue&) {
                    if (!e.fieldsType || !e.fieldsType->FindField(key))
                        Problem("unknown field of " + e.type, node.path, std::string(key));
                    return true;
                });
            }
        }
        node.components.push_back(std::move(e));
    }

    // Fills one node and, through ReadNodes, its subtree. The path has to be settled before the
    // transform, components and children are read, since they use it in their problem reports and
    // the children build their own paths on it.
    void ReadNode(const JsonValue& o, Node& node, const std::string& parentPath) {
        JsonValue v;
        if (o.Find("template", v)) {
            if (v.IsString())
                node.templateName = std::string(v.GetString());
            else
                Problem("'template' must name a template", parentPath);
        }
        // A name that is not text counts as absent. An instance then takes its template's name; an
        // object with neither is reported under its parent's path, as it has none of its own yet.
        if (o.Find("name", v) && v.IsString())
            node.name = std::string(v.GetString());
        else if (!node.templateName.empty())
            node.name = node.templateName;
        else
            Problem("an object needs its 'name' as text", parentPath);
        // Under the parent "Hall", the name "Lamp" gives "Hall/Lamp"; a root's path is just its
        // name. References look objects up by this text.
        node.path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
        if (o.Find("active", v)) {
            if (v.IsBool())
                node.active = v.GetBool();
            else
                Problem("'active' must be true or false", node.path, "active");
        }
        if (o.Find("layer", v)) {
            std::int64_t layer = -1;
            // Starting from -1 and requiring GetInteger to succeed means the cast to int below
            // only sees values from 0 to MAX_LAYER.
            if (v.IsNumber() && v.GetInteger(layer) && layer >= 0 && layer <= SceneObject::MAX_LAYER) {
                node.layer = static_cast<int>(layer);
                node.hasLayer = true;
            } else {
                Problem(fmt::format("'layer' must be a whole number from 0 to {}", SceneObject::MAX_LAYER),
                        node.path, "layer");
            }
        }
        if (o.Find("transform", v)) ReadTransform(v, node);
        if (o.Find("components", v)) {
            if (!v.IsArray())
                Problem("'components' must be a list", node.path);
            else
                v.ForEachElement([&](size_t, const JsonValue& c) {
                    ReadComponent(c, node);
                    return true;
                });
        }
        if (o.Find("children", v)) {
            if (!v.IsArray())
                Problem("'children' must be a list", node.path);
            else
                ReadNodes(v, node.children, node.path);
        }
    }

    void ReadNodes(const JsonValue& list, std::vector<Node>& out, const std::string& parentPath) {
        list.ForEachElement([&](size_t, const JsonValue& o) {
            if (!o.IsObject()) {
                Problem("an object description must be a JSON object", parentPath);
                return true;
            }
            out.emplace_back();
            // The reference to out.back() stays valid during the recursion, because nested nodes
            // are appended to this node's own children and not to out.
            ReadNode(o, out.back(), parentPath);
            return true;
        });
    }
};

// Collects the paths that occur more than once. With two roots named "Lamp", the first goes into
// seen and the second into ambiguous; if both have a child "Bulb", "Lamp/Bulb" becomes ambiguous
// too.
void IndexNodes(const std::vector<Node>& nodes, std::set<std::string, std::less<>>& seen,
                std::set<std::string, std::less<>>& ambiguous) {
    for (const Node& n : nodes) {
        if (!seen.insert(n.path).second) ambiguous.insert(n.path);
        IndexNodes(n.children, seen, ambiguous);
    }
}

using ObjectMap = std::map<std::string, SceneObject*, std::less<>>;

// References of one description, resolved against the objects made from it and the package.
class Resolver final : public PackageReferenceResolver {
public:
    // Keeps references to its arguments, so they must outlive it. Build constructs it after the
    // objects are created, when the map is complete.
    Resolver(const SceneDescription& desc, SceneAssets& assets, const ObjectMap& objects)
        : _desc(desc), _assets(assets), _objects(objects) {
        std::set<std::string, std::less<>> seen;
        IndexNodes(desc.Roots(), seen, _ambiguous);
    }

    // Turns a reference into an engine object, or returns nullptr with the reason in error. The
    // keys are tried in the order asset, template, object, and the first that holds text decides.
    // An asset is returned at once, while an object or template can be narrowed further to one of
    // its components.
    Object* Resolve(const JsonValue& v, std::string& error) override {
        JsonValue x;
        std::string_view path, component;
        SceneObject* o = nullptr;
        if (v.IsString()) {
            path = v.GetString();
        } else if (v.IsObject() && v.Find("asset", x) && x.IsString()) {
            return _assets.Asset(x.GetString(), error);
        } else if (v.IsObject() && v.Find("template", x) && x.IsString()) {
            o = _assets.Template(x.GetString());
            if (!o)
                return Fail(error, "names the template '" + std::string(x.GetString()) + "', " +
                                       _assets.NoTemplate(x.GetString()));
            // The object is already known here; the template name serves only as the path in the
            // error about a missing component.
            path = x.GetString();
        } else if (v.IsObject() && v.Find("object", x) && x.IsString()) {
            path = x.GetString();
        } else {
            return Fail(error,
                        "expected a reference: \"path\", {\"object\": path, \"component\": type}, "
                        "{\"template\": name} or {\"asset\": name}");
        }
        if (!o) {
            // Tested before the lookup because the map keeps just the first object made for a
            // path, and a repeated path would otherwise resolve silently to that one.
            if (_ambiguous.count(path))
                return Fail(error, "the path '" + std::string(path) + "' names more than one object");
            auto it = _objects.find(path);
            if (it == _objects.end())
                return Fail(error,
                            "names the object '" + std::string(path) + "', which is not in " + _desc.Entry());
            o = it->second;
        }
        if (!v.IsObject() || !v.Find("component", x)) return o;
        if (!x.IsString()) return Fail(error, "'component' must name a component type");
        component = x.GetString();
        const ComponentRegistry& registry = ComponentRegistry::Instance();
        // The first live component whose registered name matches is returned, so with two of the
        // same type the one listed earlier wins.
        for (auto& c : o->Components()) {
            if (c->IsDestroyed()) continue;
            const ComponentType* type = registry.Find(*c);
            if (type && type->name == component) return c.get();
        }
        return Fail(error, "'" + std::string(path) + "' has no component " + std::string(component));
    }

    // Checks a record field without making anything. A value with an 'asset' key is judged by the
    // package's record of that name; any other object is checked field by field as an inline
    // record.
    bool CheckRecord(const JsonValue& value, const TypeInfo& type, MappingContext& ctx) override {
        JsonValue name;
        if (value.IsObject() && value.Find("asset", name)) {
            if (!name.IsString()) return ctx.Fail("'asset' must name an asset");
            std::string problem;
            return _assets.CheckRecord(name.GetString(), type, problem) || ctx.Fail(problem);
        }
        if (!value.IsObject()) return ctx.Fail("expected {\"asset\": name}, the record's fields, or null");
        return detail::CheckRecord(value, type, ctx);
    }

    // Relies on CheckRecord having accepted the value: it does not test again that the value is an
    // object or that 'asset' is text. Build guarantees this by applying fields only after its
    // checks found nothing.
    std::shared_ptr<void> ResolveRecord(const JsonValue& value, const TypeInfo& type,
                                        RecordFactory create) override {
        JsonValue name;
        if (value.Find("asset", name)) return _assets.Record(name.GetString(), type, create);
        auto record = create();
        // The new context carries this resolver, so references nested inside the inline record are
        // resolved against the same objects and package.
        MappingContext ctx(this);
        detail::ApplyRecord(value, record.get(), type, ctx);
        return record;
    }

private:
    static Object* Fail(std::string& error, std::string problem) {
        error = std::move(problem);
        return nullptr;
    }

    const SceneDescription& _desc;
    SceneAssets& _assets;
    const ObjectMap& _objects;
    std::set<std::string, std::less<>> _ambiguous;
};

// Ties a created component to the description it came from. Nothing is owned: entry and node point
// into the description's tree, which stays unchanged during Build, and component belongs to its
// object, so the entries are useless after DestroyAll.
struct Made {
    const SceneDescription::ComponentEntry* entry;
    Component* component;
    const Node* node;
};

// The working state of one Build call. Create fills made, objects and roots; the later steps read
// them, in the order CheckFields, ApplyFields, CheckComponents.
struct Builder {
    Runtime& runtime;
    // Null both when making templates and in a dry run, which is why Create also looks at dryRun
    // to tell the two apart.
    Scene* scene;
    SceneAssets& assets;
    const SceneDescription& desc;
    bool dryRun;
    std::vector<PackageError>& problems;
    std::vector<Made> made;
    ObjectMap objects;
    std::vector<SceneObject*> roots;  // everything to destroy on failure

    void Problem(const std::string& what, const std::string& object, const std::string& field = {}) {
        problems.emplace_back(desc.File(), desc.Entry(), what, object, field);
    }

    // A template copy's own children can be referred to by path too.
    void MapCopy(SceneObject& o, const std::string& path) {
        objects.emplace(path, &o);
        for (Transform* child : o.GetTransform().Children())
            MapCopy(child->GetSceneObject(), path + "/" + child->GetSceneObject().Name());
    }

    // Makes the object for a node, then its components, then its children. A refused node returns
    // nullptr before its children are made, so references to anything below it are reported as
    // missing by CheckFields too.
    SceneObject* Create(const Node& node, SceneObject* parent) {
        SceneObject* o = nullptr;
        if (!node.templateName.empty()) {
            SceneObject* t = assets.Template(node.templateName);
            if (!t) {
                Problem("is an instance of the template '" + node.templateName + "', " +
                            assets.NoTemplate(node.templateName),
                        node.path);
                return nullptr;
            }
            if (!scene && !dryRun) {
                Problem("a template cannot hold an instance of another template", node.path);
                return nullptr;
            }
            if (!parent && dryRun) {
                // Outside every scene: the copy hangs under a template of its own for the check.
                parent = runtime.CreateTemplate(node.name);
                roots.push_back(parent);
            }
            // Root copies go to the active scene, which the scene manager made the new scene first.
            o = runtime.Instantiate(*t, parent);
            if (!o || (!parent && o->GetScene() != scene)) {
                Problem("the template copy did not land in the scene", node.path);
                // The copy is not in roots yet, so DestroyAll would not reach it and it has to be
                // destroyed here.
                if (o) runtime.DestroyImmediate(o);
                return nullptr;
            }
            o->SetName(node.name);
            // Registers the copy and its inner objects. For a node "Hall/Lamp" whose template has
            // a child "Bulb", this adds "Hall/Lamp" and "Hall/Lamp/Bulb". The new name is set
            // first so that the live object agrees with its path.
            MapCopy(*o, node.path);
        } else if (parent) {
            o = runtime.CreateObject(node.name, parent);
        } else if (scene && !dryRun) {
            o = runtime.CreateObjectInScene(node.name, *scene);
        } else {
            o = runtime.CreateTemplate(node.name);
        }
        // Only top objects are listed, since children go with their parent. In a dry run the
        // parent made above for a root copy is already listed in the copy's place.
        if (!parent) roots.push_back(o);
        // For a template copy MapCopy has already added this path, and emplace leaves the existing
        // entry alone.
        objects.emplace(node.path, o);
        Transform& t = o->GetTransform();
        // A plain object takes the node's values, defaults included. A template copy keeps the
        // template's own value for whatever the node leaves out: with only a position given, its
        // rotation, scale and layer stay as they were copied.
        if (node.templateName.empty() || node.hasPosition) t.SetLocalPosition(node.position);
        if (node.templateName.empty() || node.hasRotation) t.SetLocalRotation(node.rotation);
        if (node.templateName.empty() || node.hasScale) t.SetLocalScale(node.scale);
        if (node.templateName.empty() || node.hasLayer) o->SetLayer(node.layer);
        // Active has no flag of its own, so a copy also takes the node's value, which is true when
        // the description leaves it out.
        o->SetActive(node.active);
        for (const auto& c : node.components) {
            std::unique_ptr<Component> component;
            // A component that throws is reported and skipped, so the remaining ones are still
            // tried. The second handler covers exceptions that do not derive from std::exception.
            try {
                component = c.componentType->create();
            } catch (const std::exception& e) {
                Problem("component " + c.type + " failed while being created: " + e.what(), node.path);
                continue;
            } catch (...) {
                Problem("component " + c.type + " failed while being created", node.path);
                continue;
            }
            // The object takes ownership here; the raw pointer is kept for the checking and
            // filling steps.
            Component* raw = o->AddComponent(std::move(component));
            if (!c.enabled) raw->SetEnabled(false);
            made.push_back({&c, raw, &node});
        }
        for (const Node& child : node.children) Create(child, o);
        return o;
    }

    // Checks field values against the finished object map and writes nothing to the components. A
    // new context for each field keeps one field's error out of the next one's report.
    void CheckFields(Resolver& resolver) {
        for (const Made& m : made) {
            if (!m.entry->hasFields || !m.entry->fieldsType) continue;
            m.entry->fields.ForEachMember([&](std::string_view key, const JsonValue& value) {
                const FieldInfo* field = m.entry->fieldsType->FindField(key);
                if (!field) return true;  // reported while parsing
                MappingContext ctx(&resolver);
                PathScope scope(ctx, key);
                if (!field->Check(value, ctx))
                    Problem(ctx.ErrorText(), m.node->path,
                            ctx.ErrorPath().empty() ? std::string(key) : ctx.ErrorPath());
                return true;
            });
        }
    }

    // A dry run fills only the components that check their own fields.
    void ApplyFields(Resolver& resolver, bool checkedOnly) {
        // Writes values without checking them first, so it may run only after CheckFields added no
        // problem. A reference may point to a component later in the list that is not filled yet.
        for (const Made& m : made) {
            if (!m.entry->hasFields || !m.entry->fieldsType) continue;
            if (checkedOnly && !m.entry->componentType->check) continue;
            // Fields are written through an untyped pointer, so the component type itself supplies
            // the address that its field information applies to.
            void* self = m.entry->componentType->self(*m.component);
            m.entry->fields.ForEachMember([&](std::string_view key, const JsonValue& value) {
                if (const FieldInfo* field = m.entry->fieldsType->FindField(key)) {
                    MappingContext ctx(&resolver);
                    PathScope scope(ctx, key);
                    field->Apply(value, self, ctx);
                }
                return true;
            });
            // The edit hook's clamps hold for loaded values as they do for edited ones.
            m.component->OnValidate();
        }
    }

    // Runs the components' own checks on their filled values, so it must follow ApplyFields. In a
    // dry run both steps select by the same check function, so no component is checked while its
    // fields are still unwritten.
    void CheckComponents() {
        ComponentType::FieldProblems found;
        for (const Made& m : made) {
            if (!m.entry->componentType->check) continue;
            found.clear();
            m.entry->componentType->check(*m.component, found);
            for (auto& [field, what] : found) Problem(what, m.node->path, field);
        }
    }

    // Goes through the roots newest first and skips any that are already destroyed. Afterwards the
    // pointers in made and objects must not be used.
    void DestroyAll() {
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            if (!(*it)->IsDestroyed()) runtime.DestroyImmediate(*it);
    }
};

}  // namespace

SceneDescription::SceneDescription(std::string file, std::string entry)
    : _file(std::move(file)), _entry(std::move(entry)), _mapper(std::make_unique<JsonMapper>()) {}

// Defined here because the header only declares JsonMapper, and the unique_ptr needs the complete
// type to delete it.
SceneDescription::~SceneDescription() = default;

// Returns nullptr only if the text is malformed or the outer shape is wrong. Otherwise the
// description comes back even when problems were added, so callers must look at the list as well
// as the pointer.
std::unique_ptr<SceneDescription> SceneDescription::Parse(std::string_view text, std::string file,
                                                          std::string entry, bool isTemplate,
                                                          std::vector<PackageError>& problems) {
    auto desc = std::make_unique<SceneDescription>(std::move(file), std::move(entry));
    JsonValue root;
    try {
        // Parsed by the description's own mapper, because the nodes keep JSON values that must
        // stay valid as long as the description does.
        root = desc->_mapper->Parse(text);
    } catch (const JsonError& e) {
        problems.emplace_back(desc->_file, desc->_entry, std::string("malformed JSON: ") + e.what());
        return nullptr;
    }
    Parser p{desc->_file, desc->_entry, problems};
    if (isTemplate) {
        if (!root.IsObject()) {
            p.Problem("a template is one object description");
            return nullptr;
        }
        desc->_roots.emplace_back();
        p.ReadNode(root, desc->_roots.back(), "");
        return desc;
    }
    JsonValue objects;
    if (!root.IsObject() || !root.Find("objects", objects) || !objects.IsArray()) {
        p.Problem("a scene is an object with an 'objects' list");
        return nullptr;
    }
    p.ReadNodes(objects, desc->_roots, "");
    return desc;
}

// Shared by Instantiate and Check. Returns the new roots, or an empty list after a dry run or any
// new problem.
std::vector<SceneObject*> SceneDescription::Build(Runtime& runtime, Scene* scene, SceneAssets& assets,
                                                  bool dryRun, std::vector<PackageError>& problems) const {
    // The caller's list may already hold problems, so success is judged by growth: with 3 on
    // entry, 3 after CheckFields lets the values be applied, and 4 skips that step.
    const size_t before = problems.size();
    Builder b{runtime, scene, assets, *this, dryRun, problems, {}, {}, {}};
    std::vector<SceneObject*> roots;
    // Nothing wakes until every field is filled; a failed build is destroyed before anything woke.
    runtime.BeginAwakeBatch();
    try {
        // This list holds the objects to return, while b.roots holds those to destroy. They differ
        // in a dry run, where a root template copy hangs under an extra parent.
        for (const Node& n : _roots)
            if (SceneObject* o = b.Create(n, nullptr)) roots.push_back(o);
        Resolver resolver(*this, assets, b.objects);
        b.CheckFields(resolver);
        if (problems.size() == before) {
            b.ApplyFields(resolver, dryRun);
            b.CheckComponents();
        }
    } catch (const PackageError& e) {
        // Kept whole, with the file, entry and field it already names; other exceptions are
        // recorded with only this description's file and entry.
        problems.push_back(e);
    } catch (const std::exception& e) {
        problems.emplace_back(_file, _entry, e.what());
    }
    // Must come before EndAwakeBatch: destroying the objects while the batch is open is what keeps
    // them from waking.
    if (dryRun || problems.size() != before) {
        b.DestroyAll();
        roots.clear();
    }
    runtime.EndAwakeBatch();
    return roots;
}

std::vector<SceneObject*> SceneDescription::Instantiate(Runtime& runtime, Scene* scene,
                                                        SceneAssets& assets) const {
    std::vector<PackageError> problems;
    auto roots = Build(runtime, scene, assets, false, problems);
    // The list started empty, so anything in it comes from this build, whose objects are already
    // destroyed by now.
    if (!problems.empty()) throw problems.front();
    return roots;
}

void SceneDescription::Check(Runtime& runtime, SceneAssets& assets,
                             std::vector<PackageError>& problems) const {
    // The null scene keeps the objects out of any scene, and the result can be ignored because a
    // dry run returns an empty list.
    Build(runtime, nullptr, assets, true, problems);
}

}  // namespace ambient
