#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/data/JsonValue.h"
#include "engine/data/TypeInfo.h"
#include "engine/package/PackageError.h"
#include "engine/scene/ReferenceCodecs.h"

namespace ambient {

class JsonMapper;
class Runtime;
class Scene;
class SceneObject;
struct ComponentType;

// What a scene description may refer to outside itself: the package's templates and assets.
class SceneAssets {
public:
    virtual ~SceneAssets() = default;
    virtual const std::string& File() const = 0;
    // The template's root object, made on first use; nullptr when the package has no such template.
    virtual SceneObject* Template(std::string_view name) const = 0;
    // Why Template(name) gave none, as the end of "the template 'name', ...".
    virtual std::string NoTemplate(std::string_view name) const { return "which the package does not hold"; }
    // An asset that is an engine object (made by the renderer), for Handle fields.
    virtual Object* Asset(std::string_view name, std::string& error) const = 0;
    virtual bool CheckRecord(std::string_view name, const TypeInfo& type, std::string& problem) const = 0;
    virtual std::shared_ptr<void> Record(std::string_view name, const TypeInfo& type,
                                         PackageReferenceResolver::RecordFactory create) = 0;
};

// A scene or template entry parsed into objects, components and their field values (still JSON).
// Instantiate creates every object and component first, then checks every field and reference against
// what it made, fills them, and only then lets the components wake, so Awake sees a complete scene and
// a scene with any problem wakes nothing.
class SceneDescription {
public:
    struct ComponentEntry {
        std::string type;
        const ComponentType* componentType = nullptr;
        const TypeInfo* fieldsType = nullptr;  // nullptr for a component without registered fields
        bool enabled = true;
        bool hasFields = false;
        JsonValue fields;
    };
    struct Node {
        std::string name;
        std::string path;          // "Root/Child", unique in the description unless sibling names repeat
        std::string templateName;  // an instance of a package template
        bool active = true;
        int layer = 0;
        bool hasLayer = false;
        Vector3 position{0, 0, 0};
        Quaternion rotation = Quaternion::Identity();
        Vector3 scale{1, 1, 1};
        bool hasPosition = false, hasRotation = false, hasScale = false;
        std::vector<ComponentEntry> components;
        std::vector<Node> children;
    };

    SceneDescription(std::string file, std::string entry);
    ~SceneDescription();
    SceneDescription(const SceneDescription&) = delete;
    SceneDescription& operator=(const SceneDescription&) = delete;

    // A scene is {"objects": [...]}; a template is one object. Problems of shape, unknown component
    // types and unknown fields are appended; returns nullptr when the text cannot be used at all.
    static std::unique_ptr<SceneDescription> Parse(std::string_view text, std::string file, std::string entry,
                                                   bool isTemplate, std::vector<PackageError>& problems);

    const std::string& File() const { return _file; }
    const std::string& Entry() const { return _entry; }
    const std::vector<Node>& Roots() const { return _roots; }

    // Creates the objects in `scene`, or as templates when `scene` is nullptr, and returns the roots.
    // On any problem (a field or reference that does not fit, a component that throws while being
    // created) everything created here is destroyed again, before any hook ran, and the first
    // problem is thrown as PackageError.
    std::vector<SceneObject*> Instantiate(Runtime& runtime, Scene* scene, SceneAssets& assets) const;
    // The same as a dry run, outside every scene: appends every problem and leaves nothing behind.
    void Check(Runtime& runtime, SceneAssets& assets, std::vector<PackageError>& problems) const;

private:
    std::vector<SceneObject*> Build(Runtime& runtime, Scene* scene, SceneAssets& assets, bool dryRun,
                                    std::vector<PackageError>& problems) const;

    std::string _file, _entry;
    std::unique_ptr<JsonMapper> _mapper;  // owns the document the field values point into
    std::vector<Node> _roots;
};

}  // namespace ambient
