#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/package/PackageContent.h"
#include "engine/package/SceneDescription.h"

namespace ambient {

class PackageManager;
class Runtime;
class SceneObject;

// A loaded scene package: its name, its scenes in manifest order, its assets by name, and what was
// made from it on the main thread (templates, tuning records, the renderer's GPU assets). Every scene
// and template was parsed and checked when the package loaded, so loading a scene from it fails only
// when a component fails while being created.
class Package final : public SceneAssets {
public:
    ~Package() override;

    const std::string& Name() const { return _name; }
    const std::string& File() const override { return _file; }
    std::vector<std::string> GetAllScenePaths() const { return _scenePaths; }
    std::vector<std::string> GetAllAssetNames() const { return _assetNames; }
    bool IsLoaded() const { return _loaded; }
    bool HasScene(std::string_view path) const;
    // The runtime it was loaded into (or is checked against).
    Runtime& GetRuntime() const { return *_runtime; }

    // Forgets the package. With unloadAllLoadedObjects its templates are destroyed and its records and
    // GPU assets released (fields that hold a record keep their copy alive); without, whatever was
    // made from it stays usable.
    void Unload(bool unloadAllLoadedObjects);

    // Null once unloaded.
    const PackageContent* Content() const { return _view; }
    const SceneDescription* Scene(std::string_view path) const;
    const std::shared_ptr<void>& RenderAssets() const { return _renderAssets; }

    const SceneDescription* TemplateDescription(std::string_view name) const;
    // The text of a "text" asset; nullopt when the package holds no text asset of that name.
    std::optional<std::string_view> Text(std::string_view name) const;

    // SceneAssets
    SceneObject* Template(std::string_view name) const override;
    std::string NoTemplate(std::string_view name) const override;
    Object* Asset(std::string_view name, std::string& error) const override;
    bool CheckRecord(std::string_view name, const TypeInfo& type, std::string& problem) const override;
    std::shared_ptr<void> Record(std::string_view name, const TypeInfo& type,
                                 PackageReferenceResolver::RecordFactory create) override;

    // Every problem a load of `content` into `runtime` would meet. Templates and scenes are built
    // as a dry run, outside every scene, and destroyed again before any of their hooks ran.
    static std::vector<PackageError> Check(const PackageContent& content, Runtime& runtime);

private:
    friend class PackageManager;
    Package() = default;
    // Main-thread completion of a load. Throws PackageError; nothing it made is left behind.
    static std::shared_ptr<Package> Create(std::unique_ptr<PackageContent> content, Runtime& runtime,
                                           PackageManager* manager);
    void Prepare(std::vector<PackageError>& problems);
    void DestroyTemplates();

    std::string _name, _file;
    std::vector<std::string> _scenePaths, _assetNames;
    std::unique_ptr<PackageContent> _content;
    const PackageContent* _view = nullptr;  // _content, or borrowed while only checking
    std::map<std::string, std::unique_ptr<SceneDescription>, std::less<>> _scenes;
    std::map<std::string, std::unique_ptr<SceneDescription>, std::less<>> _templateDescriptions;
    mutable std::map<std::string, SceneObject*, std::less<>> _templates;  // nullptr: failed to build
    mutable std::vector<std::string> _templatesBeingMade;
    mutable std::vector<PackageError> _templateProblems;
    std::map<std::string, std::shared_ptr<void>, std::less<>> _records;
    std::shared_ptr<void> _renderAssets;
    Runtime* _runtime = nullptr;
    PackageManager* _manager = nullptr;
    bool _loaded = false;
};

}  // namespace ambient
