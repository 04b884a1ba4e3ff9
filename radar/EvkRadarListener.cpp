/*
 * Registers EvkRadarListener with its socket and debug settings as fields; rawRadarData is not
 * among them.
 */
#include "radar/EvkRadarListener.h"

#include "engine/scene/ComponentRegistry.h"

namespace ambient {

AMBIENT_REGISTER_COMPONENT(EvkRadarListener, [](auto& t) {
    t.Field("receiveBufferSize", &EvkRadarListener::receiveBufferSize)
        .Field("listenPort", &EvkRadarListener::listenPort)
        .Field("host", &EvkRadarListener::host)
        .Field("showDebug", &EvkRadarListener::showDebug);
});

}  // namespace ambient
