#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

class Camera;
class DrawList;
class Material;

// Base of everything the cameras draw. A renderer uses the shared material until it asks for
// its own copy with GetMaterial; from then on changes to it affect this renderer alone.
class Renderer : public Component {
public:
    AMBIENT_REFLECT(Renderer);

    Renderer() = default;
    ~Renderer() override;

    const std::shared_ptr<Material>& SharedMaterial() const { return _sharedMaterial; }
    // Also drops the renderer's own copy, as assigning a shared material does.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The renderer's own copy, made from the shared material on first use.
    Material* GetMaterial();
    void SetMaterial(std::shared_ptr<Material> ownMaterial);
    bool HasOwnMaterial() const { return _ownMaterial != nullptr; }
    // What is drawn with: the own copy if there is one, else the shared material.
    const Material* DrawMaterial() const { return _ownMaterial ? _ownMaterial.get() : _sharedMaterial.get(); }

    int SortingLayerID() const { return _sortingLayerID; }
    void SetSortingLayerID(int id) { _sortingLayerID = id; }
    const std::string& SortingLayerName() const;
    void SetSortingLayerName(std::string_view name);
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Adds this frame's geometry for `camera`.
    virtual void Collect(DrawList& list, const Camera& camera) = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Enabled renderers of every runtime, in the order they were enabled.
    static const std::vector<Renderer*>& EnabledRenderers();

protected:
    virtual std::shared_ptr<Material> DefaultMaterial() const { return nullptr; }

private:
    std::shared_ptr<Material> _sharedMaterial;
    std::shared_ptr<Material> _ownMaterial;
    int _sortingLayerID = 0;
    int _sortingOrder = 0;
};

}  // namespace ambient
