#include "engine/package/SceneDescription.h"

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

struct Parser {
    const std::string& file;
    const std::string& entry;
    std::vector<PackageError>& problems;

    void Problem(const std::string& what, const std::string& object = {}, const std::string& field = {}) {
        problems.emplace_back(file, entry, what, object, field);
    }

    bool ReadVector(const JsonValue& v, float* out, size_t minCount, size_t maxCount, const std::string& path,
                    const char* field) {
        if (!v.IsArray() || v.Size() < minCount || v.Size() > maxCount) {
            Problem(fmt::format("expected a list of {} numbers",
                                minCount == maxCount ? std::to_string(minCount)
                                                     : fmt::format("{} or {}", minCount, maxCount)),
                    path, field);
            return false;
        }
        bool ok = true;
        v.ForEachElement([&](size_t i, const JsonValue& e) {
            if (!e.IsNumber()) return ok = false;
            out[i] = float(e.GetDouble());
            return true;
        });
        if (!ok) Problem("expected numbers", path, field);
        return ok;
    }

    void ReadTransform(const JsonValue& t, Node& node) {
        if (!t.IsObject()) return Problem("'transform' must be an object", node.path, "transform");
        JsonValue v;
        float f[4] = {0, 0, 0, 0};
        if (t.Find("position", v) && ReadVector(v, f, 3, 3, node.path, "transform.position")) {
            node.position = Vector3(f[0], f[1], f[2]);
            node.hasPosition = true;
        }
        if (t.Find("rotation", v) && ReadVector(v, f, 3, 4, node.path, "transform.rotation")) {
            // Three numbers are Euler angles in degrees; four are a quaternion.
            node.rotation =
                v.Size() == 3 ? Quaternion::Euler(f[0], f[1], f[2]) : Quaternion(f[0], f[1], f[2], f[3]);
            node.hasRotation = true;
        }
        if (t.Find("scale", v)) {
            if (v.IsNumber()) {
                const float s = float(v.GetDouble());
                node.scale = Vector3(s, s, s);
                node.hasScale = true;
            } else if (ReadVector(v, f, 3, 3, node.path, "transform.scale")) {
                node.scale = Vector3(f[0], f[1], f[2]);
                node.hasScale = true;
            }
        }
    }

    void ReadComponent(const JsonValue& c, Node& node) {
        if (!c.IsObject()) return Problem("a component must be an object", node.path);
        SceneDescription::ComponentEntry e;
        JsonValue v;
        if (!c.Find("type", v) || !v.IsString())
            return Problem("a component needs its 'type' as text", node.path);
        e.type = std::string(v.GetString());
        e.componentType = ComponentRegistry::Instance().Find(e.type);
        if (!e.componentType || !e.componentType->create) {
            Problem("unknown component type '" + e.type + "'", node.path);
            return;
        }
        e.fieldsType = TypeRegistry::Get().Find(e.componentType->type);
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

    void ReadNode(const JsonValue& o, Node& node, const std::string& parentPath) {
        JsonValue v;
        if (o.Find("template", v)) {
            if (v.IsString())
                node.templateName = std::string(v.GetString());
            else
                Problem("'template' must name a template", parentPath);
        }
        if (o.Find("name", v) && v.IsString())
            node.name = std::string(v.GetString());
        else if (!node.templateName.empty())
            node.name = node.templateName;
        else
            Problem("an object needs its 'name' as text", parentPath);
        node.path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
        if (o.Find("active", v)) {
            if (v.IsBool())
                node.active = v.GetBool();
            else
                Problem("'active' must be true or false", node.path, "active");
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
            ReadNode(o, out.back(), parentPath);
            return true;
        });
    }
};

void IndexNodes(const std::vector<Node>& nodes, std::map<std::string, const Node*, std::less<>>& index,
                std::set<std::string, std::less<>>& ambiguous) {
    for (const Node& n : nodes) {
        if (!index.emplace(n.path, &n).second) ambiguous.insert(n.path);
        IndexNodes(n.children, index, ambiguous);
    }
}

struct Reference {
    bool isTemplate = false;
    std::string_view name;
    std::string_view component;
};

bool ReadReference(const JsonValue& v, Reference& ref, std::string& problem) {
    JsonValue x;
    if (!v.IsObject()) {
        problem = "expected a reference ({\"object\": path}, {\"template\": name}) or null";
        return false;
    }
    if (v.Find("object", x) && x.IsString()) {
        ref.name = x.GetString();
    } else if (v.Find("template", x) && x.IsString()) {
        ref.isTemplate = true;
        ref.name = x.GetString();
    } else {
        problem = "expected a reference ({\"object\": path}, {\"template\": name}) or null";
        return false;
    }
    if (v.Find("component", x)) {
        if (!x.IsString()) {
            problem = "'component' must name a component type";
            return false;
        }
        ref.component = x.GetString();
    }
    return true;
}

// Resolves references of one description, either against the description (checking) or against
// the objects made from it (applying).
class Resolver final : public SceneReferenceResolver {
public:
    Resolver(const SceneDescription& desc, const SceneAssets& assets) : _desc(desc), _checkAssets(&assets) {
        IndexNodes(desc.Roots(), _nodes, _ambiguous);
    }
    Resolver(const SceneDescription& desc, SceneAssets& assets,
             std::map<std::string, SceneObject*, std::less<>>& objects)
        : _desc(desc), _checkAssets(&assets), _applyAssets(&assets), _objects(&objects) {
        IndexNodes(desc.Roots(), _nodes, _ambiguous);
    }

    const std::string& Problem() const { return _problem; }

    bool CheckReference(const JsonValue& value, ReferenceTarget target, ComponentTest test,
                        MappingContext& ctx) override {
        Reference ref;
        std::string problem;
        if (!ReadReference(value, ref, problem)) return ctx.Fail(problem);
        const Node* node = nullptr;
        const Node* templateRoot = nullptr;
        if (ref.isTemplate) {
            const SceneDescription* t = _checkAssets->TemplateDescription(ref.name);
            if (!t || t->Roots().empty())
                return ctx.Fail("names the template '" + std::string(ref.name) +
                                "', which the package does not hold");
            node = &t->Roots().front();
        } else {
            if (_ambiguous.count(ref.name))
                return ctx.Fail("the path '" + std::string(ref.name) + "' names more than one object");
            auto it = _nodes.find(ref.name);
            if (it == _nodes.end())
                return ctx.Fail("names the object '" + std::string(ref.name) + "', which is not in " +
                                _desc.Entry());
            node = it->second;
            if (!node->templateName.empty()) {
                const SceneDescription* t = _checkAssets->TemplateDescription(node->templateName);
                if (t && !t->Roots().empty()) templateRoot = &t->Roots().front();
            }
        }
        if (target == ReferenceTarget::SceneObject) return true;
        if (HasComponent(*node, ref.component, test) ||
            (templateRoot && HasComponent(*templateRoot, ref.component, test)))
            return true;
        return ctx.Fail(
            fmt::format("'{}' has no component {}of the field's type", ref.name,
                        ref.component.empty() ? std::string() : "'" + std::string(ref.component) + "' "));
    }

    Object* ResolveReference(const JsonValue& value, ReferenceTarget target, ComponentTest test) override {
        Reference ref;
        std::string problem;
        if (!ReadReference(value, ref, problem)) return Fail(problem);
        SceneObject* o = nullptr;
        if (ref.isTemplate) {
            o = _applyAssets->Template(ref.name);
        } else if (auto it = _objects->find(ref.name); it != _objects->end()) {
            o = it->second;
        }
        if (!o) return Fail("the reference to '" + std::string(ref.name) + "' names nothing");
        if (target == ReferenceTarget::SceneObject) return o;
        const ComponentRegistry& registry = ComponentRegistry::Instance();
        for (auto& c : o->Components()) {
            if (c->IsDestroyed()) continue;
            if (!ref.component.empty()) {
                const ComponentType* type = registry.Find(*c);
                if (!type || type->name != ref.component) continue;
            }
            if (test(*c)) return c.get();
        }
        return Fail("'" + std::string(ref.name) + "' has no component of the field's type");
    }

    bool CheckRecord(const JsonValue& value, const TypeInfo& type, MappingContext& ctx) override {
        JsonValue name;
        if (value.IsObject() && value.Find("asset", name)) {
            if (!name.IsString()) return ctx.Fail("'asset' must name an asset");
            std::string problem;
            return _checkAssets->CheckRecord(name.GetString(), type, problem) || ctx.Fail(problem);
        }
        if (!value.IsObject()) return ctx.Fail("expected {\"asset\": name}, the record's fields, or null");
        return detail::CheckRecord(value, type, ctx);
    }

    std::shared_ptr<void> ResolveRecord(const JsonValue& value, const TypeInfo& type,
                                        RecordFactory create) override {
        JsonValue name;
        if (value.Find("asset", name)) {
            auto record = _applyAssets->Record(name.GetString(), type, create);
            if (!record) Fail("the record '" + std::string(name.GetString()) + "' cannot be made");
            return record;
        }
        auto record = create();
        MappingContext ctx(this);
        detail::ApplyRecord(value, record.get(), type, ctx);
        return record;
    }

private:
    Object* Fail(const std::string& problem) {
        if (_problem.empty()) _problem = problem;
        return nullptr;
    }

    bool HasComponent(const Node& node, std::string_view name, ComponentTest test) {
        for (const auto& c : node.components) {
            if (!c.componentType) continue;
            if (!name.empty() && c.type != name) continue;
            if (const Component* probe = Probe(c.componentType); probe && test(*probe)) return true;
        }
        return false;
    }

    // A detached instance of the type answers "is it a T" without a scene.
    const Component* Probe(const ComponentType* type) {
        auto it = _probes.find(type);
        if (it != _probes.end()) return it->second.get();
        std::unique_ptr<Component> probe;
        try {
            probe = type->create();
        } catch (...) {
        }
        return _probes.emplace(type, std::move(probe)).first->second.get();
    }

    const SceneDescription& _desc;
    const SceneAssets* _checkAssets;
    SceneAssets* _applyAssets = nullptr;
    std::map<std::string, SceneObject*, std::less<>>* _objects = nullptr;
    std::map<std::string, const Node*, std::less<>> _nodes;
    std::set<std::string, std::less<>> _ambiguous;
    std::map<const ComponentType*, std::unique_ptr<Component>> _probes;
    std::string _problem;
};

void CheckNode(const Node& node, const SceneDescription& desc, const SceneAssets& assets, Resolver& resolver,
               std::vector<PackageError>& problems) {
    if (!node.templateName.empty() && !assets.TemplateDescription(node.templateName))
        problems.emplace_back(
            desc.File(), desc.Entry(),
            "is an instance of the template '" + node.templateName + "', which the package does not hold",
            node.path);
    for (const auto& c : node.components) {
        if (!c.hasFields || !c.fieldsType) continue;
        c.fields.ForEachMember([&](std::string_view key, const JsonValue& value) {
            const FieldInfo* field = c.fieldsType->FindField(key);
            if (!field) return true;  // reported while parsing
            MappingContext ctx(&resolver);
            PathScope scope(ctx, key);
            if (!field->Check(value, ctx))
                problems.emplace_back(desc.File(), desc.Entry(), ctx.ErrorText(), node.path,
                                      ctx.ErrorPath().empty() ? std::string(key) : ctx.ErrorPath());
            return true;
        });
    }
    for (const Node& child : node.children) CheckNode(child, desc, assets, resolver, problems);
}

struct Made {
    const SceneDescription::ComponentEntry* entry;
    Component* component;
    const Node* node;
};

SceneObject* CreateNode(const Node& node, SceneObject* parent, Runtime& runtime, Scene* scene,
                        SceneAssets& assets, const SceneDescription& desc, std::vector<Made>& made,
                        std::map<std::string, SceneObject*, std::less<>>& objects) {
    SceneObject* o = nullptr;
    if (!node.templateName.empty()) {
        SceneObject* t = assets.Template(node.templateName);
        if (!t)
            throw PackageError(
                desc.File(), desc.Entry(),
                "is an instance of the template '" + node.templateName + "', which the package does not hold",
                node.path);
        if (!scene)
            throw PackageError(desc.File(), desc.Entry(),
                               "a template cannot hold an instance of another template", node.path);
        // Root copies go to the active scene, which the scene manager makes the new scene first.
        o = runtime.Instantiate(*t, parent);
        if (!o || o->GetScene() != scene)
            throw PackageError(desc.File(), desc.Entry(), "the template copy did not land in the scene",
                               node.path);
        o->SetName(node.name);
    } else if (parent) {
        o = runtime.CreateObject(node.name, parent);
    } else if (scene) {
        o = runtime.CreateObjectInScene(node.name, *scene);
    } else {
        o = runtime.CreateTemplate(node.name);
    }
    objects.emplace(node.path, o);
    Transform& t = o->GetTransform();
    if (node.templateName.empty() || node.hasPosition) t.SetLocalPosition(node.position);
    if (node.templateName.empty() || node.hasRotation) t.SetLocalRotation(node.rotation);
    if (node.templateName.empty() || node.hasScale) t.SetLocalScale(node.scale);
    o->SetActive(node.active);
    for (const auto& c : node.components) {
        std::unique_ptr<Component> component;
        try {
            component = c.componentType->create();
        } catch (const std::exception& e) {
            throw PackageError(desc.File(), desc.Entry(),
                               "component " + c.type + " failed while being created: " + e.what(), node.path);
        } catch (...) {
            throw PackageError(desc.File(), desc.Entry(),
                               "component " + c.type + " failed while being created", node.path);
        }
        Component* raw = o->AddComponent(std::move(component));
        if (!c.enabled) raw->SetEnabled(false);
        made.push_back({&c, raw, &node});
    }
    for (const Node& child : node.children) CreateNode(child, o, runtime, scene, assets, desc, made, objects);
    return o;
}

}  // namespace

SceneDescription::SceneDescription(std::string file, std::string entry)
    : _file(std::move(file)), _entry(std::move(entry)), _mapper(std::make_unique<JsonMapper>()) {}

SceneDescription::~SceneDescription() = default;

std::unique_ptr<SceneDescription> SceneDescription::Parse(std::string_view text, std::string file,
                                                          std::string entry, bool isTemplate,
                                                          std::vector<PackageError>& problems) {
    auto desc = std::make_unique<SceneDescription>(std::move(file), std::move(entry));
    JsonValue root;
    try {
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

const SceneDescription::Node* SceneDescription::FindNode(std::string_view path) const {
    std::map<std::string, const Node*, std::less<>> index;
    std::set<std::string, std::less<>> ambiguous;
    IndexNodes(_roots, index, ambiguous);
    auto it = index.find(path);
    return it == index.end() ? nullptr : it->second;
}

void SceneDescription::Check(const SceneAssets& assets, std::vector<PackageError>& problems) const {
    Resolver resolver(*this, assets);
    for (const Node& n : _roots) CheckNode(n, *this, assets, resolver, problems);
}

std::vector<SceneObject*> SceneDescription::Instantiate(Runtime& runtime, Scene* scene,
                                                        SceneAssets& assets) const {
    std::vector<SceneObject*> roots;
    std::vector<Made> made;
    std::map<std::string, SceneObject*, std::less<>> objects;
    runtime.BeginAwakeBatch();
    try {
        for (const Node& n : _roots)
            roots.push_back(CreateNode(n, nullptr, runtime, scene, assets, *this, made, objects));
        Resolver resolver(*this, assets, objects);
        for (const Made& m : made) {
            if (!m.entry->hasFields || !m.entry->fieldsType) continue;
            void* self = m.entry->componentType->self(*m.component);
            std::string failedField;
            m.entry->fields.ForEachMember([&](std::string_view key, const JsonValue& value) {
                const FieldInfo* field = m.entry->fieldsType->FindField(key);
                if (!field) return true;
                MappingContext ctx(&resolver);
                PathScope scope(ctx, key);
                field->Apply(value, self, ctx);
                if (!resolver.Problem().empty()) {
                    failedField = std::string(key);
                    return false;
                }
                return true;
            });
            if (!failedField.empty())
                throw PackageError(_file, _entry, resolver.Problem(), m.node->path, failedField);
        }
    } catch (...) {
        for (SceneObject* r : roots) runtime.DestroyImmediate(r);
        // Objects made before the failing one but not yet under a root.
        for (auto& [path, o] : objects)
            if (!o->IsDestroyed() && !o->GetTransform().Parent()) runtime.DestroyImmediate(o);
        runtime.EndAwakeBatch();
        throw;
    }
    runtime.EndAwakeBatch();
    return roots;
}

}  // namespace ambient
