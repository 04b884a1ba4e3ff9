#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/data/EnumInfo.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"

namespace ambient {

class Camera;
class Material;
class RenderTexture;

// A full-screen material pass that every camera (or the one camera named) runs over its colour
// target at a fixed point of its frame: the colour target is drawn through the material into a temporary
// target, which is then copied back.
class FullScreenPass : public Component {
public:
    AMBIENT_REFLECT(FullScreenPass);

    enum class InsertionPoint { BeforeImageEffects, AfterRendering };

    FullScreenPass() = default;
    ~FullScreenPass() override;

    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    InsertionPoint WhenToInsert() const { return _whenToInsert; }
    void SetWhenToInsert(InsertionPoint point) { _whenToInsert = point; }
    bool IsEnabled() const { return _isEnabled; }
    void SetIsEnabled(bool enabled) { _isEnabled = enabled; }
    const std::string& ProfilerTag() const { return _profilerTag; }
    void SetProfilerTag(std::string tag) { _profilerTag = std::move(tag); }

    // With a camera set, only that camera runs the pass: a pass meant for the frame stays out of
    // cameras that draw into textures.
    Camera* GetCamera() const { return _camera.Get(); }
    void SetCamera(Camera* camera);
    bool RunsFor(const Camera& camera) const { return !_camera.LifeToken() || _camera.Get() == &camera; }

    // A pass whose material changes only parts of the image can be kept to them: rectangles in
    // fractions of the target (origin bottom left), the rest of the target left as drawn. Limited to
    // no rectangle, the pass costs nothing. Kept apart from the pass's settings: it is per frame.
    // The pass keeps room for as many rectangles as `regions` has room for.
    void LimitTo(const std::vector<Rect>& regions);
    void Unlimit() { _limited = false; }
    bool IsLimited() const { return _limited; }

    // Whether Execute draws: enabled, with a material, and not kept to no regions at all.
    bool DrawsAnything() const { return _isEnabled && _material && !(_limited && _regions.empty()); }
    // Runs the pass over `cameraColor` (nothing without a material or when not enabled).
    void Execute(RenderTexture& cameraColor) const;

    void OnEnable() override;
    void OnDisable() override;

    static const std::vector<FullScreenPass*>& EnabledPasses();

private:
    std::shared_ptr<Material> _material;
    InsertionPoint _whenToInsert = InsertionPoint::AfterRendering;
    bool _isEnabled = true;
    std::string _profilerTag = "FullScreenPass";
    Handle<Camera> _camera;
    bool _limited = false;
    std::vector<Rect> _regions;
};

AMBIENT_ENUM_NAMED(FullScreenPass::InsertionPoint, "InsertionPoint",
                   {"BeforeImageEffects", FullScreenPass::InsertionPoint::BeforeImageEffects},
                   {"AfterRendering", FullScreenPass::InsertionPoint::AfterRendering})

}  // namespace ambient
