/*
 * Turns a package's content into parsed scenes, built templates and shared records, and answers
 * lookups by name. Create and Check both run Prepare, which parses template descriptions and tests
 * records, then builds the templates, then parses and checks the scenes, so a scene can refer to
 * templates already made. Create throws the first problem found, whereas Check returns the whole
 * list. Assets, text and records are looked up through _view, which Unload sets to null.
 */
#include "engine/package/Package.h"

#include <algorithm>

#include "engine/data/JsonError.h"
#include "engine/data/JsonMapper.h"
#include "engine/data/TypeRegistry.h"
#include "engine/package/PackageManager.h"
#include "engine/scene/Runtime.h"

namespace ambient {

Package::~Package() = default;

bool Package::HasScene(std::string_view path) const {
    return std::find(_scenePaths.begin(), _scenePaths.end(), path) != _scenePaths.end();
}

const SceneDescription* Package::Scene(std::string_view path) const {
    auto it = _scenes.find(path);
    return it == _scenes.end() ? nullptr : it->second.get();
}

const SceneDescription* Package::TemplateDescription(std::string_view name) const {
    auto it = _templateDescriptions.find(name);
    return it == _templateDescriptions.end() ? nullptr : it->second.get();
}

SceneObject* Package::Template(std::string_view name) const {
    // A cached null marks a template that failed, so it is not built again. One that has been
    // destroyed since also gives null and is not rebuilt.
    if (auto it = _templates.find(name); it != _templates.end())
        return it->second && !it->second->IsDestroyed() ? it->second : nullptr;
    // Templates are made on first use, so one template may refer to another whatever their order.
    const SceneDescription* desc = TemplateDescription(name);
    if (!desc || !_runtime) return nullptr;
    // A name already on this stack means the build has come back to itself: if A needs B and B
    // needs A, the inner request for A gets null, and NoTemplate can then describe the cycle.
    if (std::find(_templatesBeingMade.begin(), _templatesBeingMade.end(), name) != _templatesBeingMade.end())
        return nullptr;
    _templatesBeingMade.emplace_back(name);
    SceneObject* root = nullptr;
    try {
        auto roots = desc->Instantiate(*_runtime, nullptr, const_cast<Package&>(*this));
        root = roots.empty() ? nullptr : roots.front();
    } catch (const PackageError& e) {
        // Kept aside because this call may be nested in another template's build, where no problem
        // list is at hand; Prepare collects them afterwards.
        _templateProblems.push_back(e);
    }
    // Reached after a PackageError as well, so the stack stays balanced and the null root is
    // cached as a failure.
    _templatesBeingMade.pop_back();
    _templates.emplace(std::string(name), root);
    return root;
}

std::string Package::NoTemplate(std::string_view name) const {
    auto making = std::find(_templatesBeingMade.begin(), _templatesBeingMade.end(), name);
    if (making != _templatesBeingMade.end()) {
        std::string cycle;
        // Starts at the first mention of the name: with A, B and C being made and B asked for
        // again, the text ends in "B -> C -> B".
        for (; making != _templatesBeingMade.end(); ++making) cycle += *making + " -> ";
        return "which needs this one to be made first: the templates form a cycle: " + cycle +
               std::string(name);
    }
    if (_templates.find(name) != _templates.end())
        return "which could not be made (its problem is listed for it)";
    return "which the package does not hold";
}

Object* Package::Asset(std::string_view name, std::string& error) const {
    const auto& hooks = PackageManager::RenderHooks();
    // The renderer is asked first; the manifest serves only to word the error, by whether it knows
    // the name.
    if (hooks.findAsset)
        if (Object* o = hooks.findAsset(*this, name)) return o;
    const AssetEntry* asset = _view ? _view->manifest.FindAsset(name) : nullptr;
    error = asset ? "the asset '" + std::string(name) + "' is a " + std::string(AssetKindName(asset->kind)) +
                        ", which this field cannot hold"
                  : "names the asset '" + std::string(name) + "', which the package does not hold";
    return nullptr;
}

std::optional<std::string_view> Package::Text(std::string_view name) const {
    const AssetEntry* asset = _view ? _view->manifest.FindAsset(name) : nullptr;
    if (!asset || asset->kind != AssetKind::Text) return std::nullopt;
    return _view->archive.Text(asset->entry);
}

bool Package::CheckRecord(std::string_view name, const TypeInfo& type, std::string& problem) const {
    const AssetEntry* asset = _view ? _view->manifest.FindAsset(name) : nullptr;
    if (!asset) {
        problem = "names the asset '" + std::string(name) + "', which the package does not hold";
        return false;
    }
    if (asset->kind != AssetKind::Record || asset->type != type.Name()) {
        problem = "the asset '" + std::string(name) + "' is " +
                  (asset->kind == AssetKind::Record ? "a " + asset->type + " record"
                                                    : "a " + std::string(AssetKindName(asset->kind))) +
                  ", not a " + type.Name() + " record";
        return false;
    }
    return true;
}

std::shared_ptr<void> Package::Record(std::string_view name, const TypeInfo& type,
                                      PackageReferenceResolver::RecordFactory create) {
    // The first request makes and fills the record; later ones share that object, so a change made
    // through one holder is seen by the others.
    if (auto it = _records.find(name); it != _records.end()) return it->second;
    std::string problem;
    // This also fails when _view is null or the name is unknown, so both pointers used below are
    // valid.
    if (!CheckRecord(name, type, problem)) return nullptr;
    const AssetEntry* asset = _view->manifest.FindAsset(name);
    std::shared_ptr<void> record = create();
    try {
        FromJsonOverwrite(_view->archive.Text(asset->entry), record.get(), type);
    } catch (const JsonError&) {
        return nullptr;  // checked when the package loaded; cannot happen for a loaded package
    }
    // Stored only once it is filled, so a record whose JSON failed is never cached.
    _records.emplace(std::string(name), record);
    return record;
}

void Package::Prepare(std::vector<PackageError>& problems) {
    const PackageContent& c = *_view;
    for (const AssetEntry& a : c.manifest.assets) {
        if (a.kind == AssetKind::Template) {
            if (auto d = SceneDescription::Parse(c.archive.Text(a.entry), _file, a.entry, true, problems))
                _templateDescriptions.emplace(a.name, std::move(d));
        } else if (a.kind == AssetKind::Record) {
            const TypeInfo* type = TypeRegistry::Get().Find(a.type);
            if (!type) {
                problems.emplace_back(_file, a.entry, "unknown record type '" + a.type + "'");
                continue;
            }
            JsonMapper mapper;
            try {
                JsonValue v = mapper.Parse(c.archive.Text(a.entry));
                MappingContext ctx;
                // Only a trial against the type: no record object is made here, as Record does
                // that on first request.
                if (!detail::CheckRecord(v, *type, ctx))
                    problems.emplace_back(_file, a.entry, ctx.ErrorText(), std::string(), ctx.ErrorPath());
            } catch (const JsonError& e) {
                problems.emplace_back(_file, a.entry, std::string("malformed JSON: ") + e.what());
            }
        }
    }
    // Every parsed description is in the map by now, so a build can reach templates listed after
    // it. One already made for another template comes from the cache.
    for (const AssetEntry& a : c.manifest.assets)
        if (a.kind == AssetKind::Template) Template(a.name);
    problems.insert(problems.end(), _templateProblems.begin(), _templateProblems.end());
    _templateProblems.clear();
    // Scene by scene, so each scene's problems are listed together.
    for (const std::string& path : _scenePaths)
        if (auto d = SceneDescription::Parse(c.archive.Text(path), _file, path, false, problems)) {
            d->Check(*_runtime, *this, problems);
            _scenes.emplace(path, std::move(d));
        }
}

std::vector<PackageError> Package::Check(const PackageContent& content, Runtime& runtime) {
    Package p;
    p._file = content.file;
    p._scenePaths = content.manifest.scenes;
    // Borrowed from the caller: _content stays null, and so does _manager.
    p._view = &content;
    p._runtime = &runtime;
    std::vector<PackageError> problems;
    p.Prepare(problems);
    // The destructor does not destroy templates, since the map holds plain pointers, so they must
    // go before p does.
    p.DestroyTemplates();
    return problems;
}

std::shared_ptr<Package> Package::Create(std::unique_ptr<PackageContent> content, Runtime& runtime,
                                         PackageManager* manager) {
    // std::make_shared could not reach the private constructor.
    std::shared_ptr<Package> p(new Package());
    p->_name = content->manifest.name;
    p->_file = content->file;
    p->_scenePaths = content->manifest.scenes;
    for (const AssetEntry& a : content->manifest.assets) p->_assetNames.push_back(a.name);
    p->_content = std::move(content);
    // Must follow the move into _content, which owns what _view points at from here on.
    p->_view = p->_content.get();
    p->_runtime = &runtime;
    p->_manager = manager;

    // The GPU assets come first: templates made while preparing keep references to them.
    if (manager && PackageManager::RenderHooks().createAssets) {
        try {
            p->_renderAssets = PackageManager::RenderHooks().createAssets(*p);
        } catch (const std::exception& e) {
            // A PackageError goes on as it is; another standard exception is wrapped, so the
            // message names the package file.
            if (auto* pe = dynamic_cast<const PackageError*>(&e)) throw *pe;
            throw PackageError(p->_file, {},
                               std::string("the renderer could not make its assets: ") + e.what());
        }
    }
    std::vector<PackageError> problems;
    p->Prepare(problems);
    if (!problems.empty()) {
        // Templates that did build are removed before the throw, as nothing else would destroy
        // them.
        p->DestroyTemplates();
        throw problems.front();
    }
    p->_loaded = true;
    return p;
}

void Package::DestroyTemplates() {
    if (_runtime)
        for (auto& [name, t] : _templates)
            if (t && !t->IsDestroyed()) _runtime->DestroyImmediate(t);
    _templates.clear();
}

void Package::Unload(bool unloadAllLoadedObjects) {
    if (!_loaded) return;
    // Cleared first, so a second call, even one made during the steps below, returns at once.
    _loaded = false;
    if (unloadAllLoadedObjects) {
        DestroyTemplates();
        _records.clear();
        _renderAssets.reset();
    } else if (_manager && _renderAssets) {
        // Objects made from the package may still use these GPU assets, so ownership passes to the
        // manager instead of ending here.
        _manager->Retain(std::move(_renderAssets));
    }
    _scenes.clear();
    _templateDescriptions.clear();
    // Nulled before the content it points into is freed.
    _view = nullptr;
    _content.reset();
    // Holds what Forget returns until the method ends, so the manager letting go cannot delete
    // this object while its own method runs.
    std::shared_ptr<Package> keepAlive = _manager ? _manager->Forget(*this) : nullptr;
}

}  // namespace ambient
