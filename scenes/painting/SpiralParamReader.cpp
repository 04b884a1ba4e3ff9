/*
 * Eases two shader values, a hue shift and a time of day, toward targets worked out afresh on each
 * update that runs. Start sets a delay, and Update does nothing until the running clock has passed
 * it and the "DataObject" owner yields an environment. Both smoothed values live in fields, so
 * each frame carries on from the last.
 */
#include "scenes/painting/SpiralParamReader.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/LocalClock.h"
#include "engine/scene/ReferenceCodecs.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "scenes/painting/PaintingEnvironment.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(SpiralParamReader, [](auto& t) {
    using S = SpiralParamReader;
    t.Field("rend", &S::rend)
        .Field("nextActionTime", &S::nextActionTime)
        .Field("smoothHueValue", &S::smoothHueValue)
        .Field("smoothTimeValue", &S::smoothTimeValue)
        .Field("discreteSmoothingAlpha", &S::discreteSmoothingAlpha);
});

void SpiralParamReader::Start() {
    nextActionTime = 3;
}

void SpiralParamReader::Update() {
    if (!(Time::Now() > nextActionTime)) return;
    Runtime* runtime = Runtime::Current();
    SceneObject* owner = runtime ? runtime->Find("DataObject") : nullptr;
    PaintingEnvironment environment;
    if (!owner || !PaintingEnvironment::ReadFrom(*owner, environment)) return;
    // Without an authored renderer, the one on this object.
    Renderer* renderer = rend.Get() ? rend.Get() : GetSceneObject().GetComponent<Renderer>();
    Material* material = renderer ? renderer->GetMaterial() : nullptr;
    const float a = Mathf::Clamp01(discreteSmoothingAlpha);
    // The target grows with cold and darkness: coldness 1 with dayness 0 aims at 0.2, the reverse
    // at -0.2. The smoothed value moves even without a material.
    smoothHueValue += (0.2f * (environment.state.coldness - environment.state.dayness) - smoothHueValue) * a;
    if (material) material->SetFloat("_hueVal", smoothHueValue);
    const TimeOfDay now = LocalClock::Current().Read();
    const float f = static_cast<float>(now.hour * 3600 + now.minute * 60 + now.second) / 86400.0f;
    // Folds the day fraction into a triangle: 18:00 gives f = 0.75, x = 1.5 and then 0.5, the same
    // as 06:00.
    float x = 2 * f;
    if (x > 1) x = 2 - x;
    smoothTimeValue += (x - smoothTimeValue) * a;
    if (material) material->SetFloat("_dayTime", smoothTimeValue);
}

}  // namespace ambient
