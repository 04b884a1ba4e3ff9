/*
 * Creates, finds and removes one named object that carries the overlay components. No pointer to
 * it is kept here: its name is the link between the calls.
 */
#include "host/DiagnosticsOverlay.h"

#include "engine/scene/Runtime.h"
#include "host/FPSDisplay.h"
#include "host/LogTextToDisplay.h"
#include "host/MemoryProfiler.h"

namespace ambient {

void DiagnosticsOverlay::Show(Runtime& runtime) {
    // Inactive objects count as shown too, so a repeated call does not add a second overlay
    // object.
    if (IsShown(runtime)) return;
    Runtime::CurrentScope scope(runtime);
    SceneObject* object = runtime.CreateObject(OBJECT_NAME);
    runtime.DontDestroyOnLoad(object);
    object->AddComponent<LogTextToDisplay>();
    object->AddComponent<MemoryProfiler>();
    object->AddComponent<FPSDisplay>();
}

void DiagnosticsOverlay::Hide(Runtime& runtime) {
    Runtime::CurrentScope scope(runtime);
    if (SceneObject* object = runtime.FindIncludingInactive(OBJECT_NAME)) runtime.Destroy(object);
}

bool DiagnosticsOverlay::IsShown(const Runtime& runtime) {
    return runtime.FindIncludingInactive(OBJECT_NAME) != nullptr;
}

}  // namespace ambient
