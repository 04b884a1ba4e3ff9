#include "scenes/painting/PaintingTypes.h"

#include "engine/data/TypeInfo.h"
#include "scenes/painting/BrushwaveDataToShader.h"
#include "scenes/painting/DataObject.h"
#include "scenes/painting/DistortWindThermal.h"
#include "scenes/painting/GoldenHourWhiteBalance.h"
#include "scenes/painting/NoonToFinalSaturation.h"
#include "scenes/painting/TempToFinalSaturation.h"

namespace ambient {

void RegisterPaintingTypes() {
    // Naming each type links its registration into the program.
    TypeOf<DataObject>();
    TypeOf<GoldenHourWhiteBalance>();
    TypeOf<NoonToFinalSaturation>();
    TypeOf<TempToFinalSaturation>();
    TypeOf<DistortWindThermal>();
    TypeOf<BrushwaveDataToShader>();
}

}  // namespace ambient
