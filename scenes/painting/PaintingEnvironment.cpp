/*
 * Copies the environment owner's smoothed signals into a plain snapshot, taking the owner either
 * from the static slot or from a given object.
 */
#include "scenes/painting/PaintingEnvironment.h"

#include "engine/scene/SceneObject.h"
#include "scenes/painting/DataObject.h"

namespace ambient {

namespace {

PaintingEnvironment Of(const DataObject& d) {
    PaintingEnvironment e;
    // The leading 1 is the fixed unknownness; widgetsState below is copied without clamping.
    e.state = ProximityVector::Clamp(
        ProximityVector(1, d.smoothDayness, d.smoothCloudiness, d.smoothDrippiness, d.smoothColdness,
                        d.smoothClearness, d.smoothNooniness, d.smoothNightiness, d.smoothDayProgress),
        0, 1);
    e.widgetsState = d.smoothWidgetsState;
    return e;
}

}  // namespace

PaintingEnvironment PaintingEnvironment::Read() {
    const DataObject* owner = DataObject::dataObject.Get();
    return owner ? Of(*owner) : PaintingEnvironment{};
}

bool PaintingEnvironment::ReadFrom(const SceneObject& object, PaintingEnvironment& out) {
    const DataObject* owner = object.GetComponent<DataObject>();
    // Leaves out untouched, so the caller's earlier values stay.
    if (!owner) return false;
    out = Of(*owner);
    return true;
}

}  // namespace ambient
