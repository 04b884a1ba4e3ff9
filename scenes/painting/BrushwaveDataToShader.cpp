/*
 * Turns the smoothed temperature and dayness into parameters of the brush-wave material, each by a
 * fixed linear formula.
 */
#include "scenes/painting/BrushwaveDataToShader.h"

#include "engine/render/Material.h"
#include "engine/scene/ComponentRegistry.h"
#include "scenes/painting/DataObject.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(BrushwaveDataToShader, [](auto&) {});

void BrushwaveDataToShader::Grade(const DataObject& environment, Material& material) {
    // Static, so the names are looked up on the first call only.
    static const int DISTORT_X_AMP = Shader::PropertyToID("_Distort_X_Amp");
    static const int SATURATION_1 = Shader::PropertyToID("_Color_Saturation_1");
    static const int SATURATION_2 = Shader::PropertyToID("_Color_Saturation_2");
    static const int SATURATION_3 = Shader::PropertyToID("_Color_Saturation_3");
    const float dayness = environment.smoothDayness;
    material.SetFloat(DISTORT_X_AMP, environment.smoothTemperatureValue / 200.0f);
    // Dayness from 0 to 1 takes the three saturations from 0.1 to 3.1, 0.6 to 2.0 and 0.3 to 2.8.
    material.SetFloat(SATURATION_1, 0.1f + 3.0f * dayness);
    material.SetFloat(SATURATION_2, 0.6f + 1.4f * dayness);
    material.SetFloat(SATURATION_3, 0.3f + 2.5f * dayness);
}

}  // namespace ambient
