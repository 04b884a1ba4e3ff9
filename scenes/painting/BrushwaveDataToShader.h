#pragma once
#include "engine/data/Reflect.h"
#include "scenes/painting/GradingComponent.h"

namespace ambient {

// The brush-wave scene's distortion by temperature and its three colour layers' saturation by
// daylight.
class BrushwaveDataToShader : public GradingComponent {
public:
protected:
    void Grade(const DataObject& environment, Material& material) override;
};
AMBIENT_DECLARE_TYPE(BrushwaveDataToShader);

}  // namespace ambient
