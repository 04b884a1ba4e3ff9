#pragma once
#include <cstdint>
#include <string>

#include "engine/data/Reflect.h"
#include "engine/scene/Component.h"
#include "radar/RawRadarData.h"

namespace ambient {

// A development component that would take radar frames over UDP. It only carries its settings here:
// frames reach the runtime through the host's messages.
class EvkRadarListener : public Component {
public:
    int32_t receiveBufferSize = 120000;
    int32_t listenPort = 10000;
    std::string host = "127.0.0.1";
    bool showDebug = false;
    RawRadarData rawRadarData;
};

AMBIENT_DECLARE_TYPE(EvkRadarListener);

}  // namespace ambient
