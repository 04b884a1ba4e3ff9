/*
 * Refers to each host component type by name through TypeOf and ignores the results, since the
 * reference itself is what counts.
 */
#include "host/HostTypes.h"

#include "engine/data/TypeInfo.h"
#include "host/FPSDisplay.h"
#include "host/FpsView.h"
#include "host/FrameRateLimiter.h"
#include "host/GameManager.h"
#include "host/Indestructable.h"
#include "host/LoadingQueueManager.h"
#include "host/LogTextToDisplay.h"
#include "host/MainTVStart.h"
#include "host/MemoryProfiler.h"
#include "host/RadarWatchdog.h"
#include "host/SceneData.h"
#include "host/UnityShim.h"
#include "host/VulkanCheck.h"

namespace ambient {

// A linker may leave out a library's object file that nothing refers to, and its static
// registration with it. A new host component therefore needs its header and a line here.
void RegisterHostTypes() {
    // Naming each type links its registration into the program.
    TypeOf<SceneData>();
    TypeOf<UnityShim>();
    TypeOf<GameManager>();
    TypeOf<LoadingQueueManager>();
    TypeOf<RadarWatchdog>();
    TypeOf<LogTextToDisplay>();
    TypeOf<MemoryProfiler>();
    TypeOf<FPSDisplay>();
    TypeOf<FpsView>();
    TypeOf<FrameRateLimiter>();
    TypeOf<VulkanCheck>();
    TypeOf<MainTVStart>();
    TypeOf<Indestructable>();
}

}  // namespace ambient
