#include "host/HostTypes.h"

#include "engine/data/TypeInfo.h"
#include "host/GameManager.h"
#include "host/LoadingQueueManager.h"
#include "host/RadarWatchdog.h"
#include "host/SceneData.h"
#include "host/UnityShim.h"

namespace ambient {

void RegisterHostTypes() {
    // Naming each type links its registration into the program.
    TypeOf<SceneData>();
    TypeOf<UnityShim>();
    TypeOf<GameManager>();
    TypeOf<LoadingQueueManager>();
    TypeOf<RadarWatchdog>();
}

}  // namespace ambient
