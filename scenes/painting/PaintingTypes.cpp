/*
 * Keeps the painterly scenes' types in the linked program. A component that no other code refers
 * to can be dropped by the linker when it sits in a static library, and its registration would go
 * with it. A new registered type of these scenes needs its header included and its own TypeOf line
 * here.
 */
#include "scenes/painting/PaintingTypes.h"

#include "engine/data/TypeInfo.h"
#include "scenes/painting/BrushwaveDataToShader.h"
#include "scenes/painting/ContoursParamReader.h"
#include "scenes/painting/DataObject.h"
#include "scenes/painting/DistortWindThermal.h"
#include "scenes/painting/GoldenHourWhiteBalance.h"
#include "scenes/painting/NoonToFinalSaturation.h"
#include "scenes/painting/ProximityVector.h"
#include "scenes/painting/RollingState.h"
#include "scenes/painting/SpiralParamReader.h"
#include "scenes/painting/TempToFinalSaturation.h"
#include "scenes/painting/TextureCarousel.h"
#include "scenes/painting/TextureParameterBundle.h"
#include "scenes/painting/TriangleFieldSceneController.h"
#include "scenes/painting/VectorProximityTextureCarousel.h"

namespace ambient {

void RegisterPaintingTypes() {
    // Naming each type links its registration into the program.
    TypeOf<DataObject>();
    // GradingComponent, the base of these grading types, has no entry: it is abstract and declares
    // no reflected type of its own.
    TypeOf<GoldenHourWhiteBalance>();
    TypeOf<NoonToFinalSaturation>();
    TypeOf<TempToFinalSaturation>();
    TypeOf<DistortWindThermal>();
    TypeOf<BrushwaveDataToShader>();
    TypeOf<ProximityVector>();
    TypeOf<TextureParameterBundle>();
    TypeOf<RollingState>();
    TypeOf<TextureCarousel>();
    TypeOf<VectorProximityTextureCarousel>();
    TypeOf<ContoursParamReader>();
    TypeOf<SpiralParamReader>();
    TypeOf<TriangleFieldSceneController>();
}

}  // namespace ambient
