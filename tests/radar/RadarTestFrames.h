/*
 * Builds radar frames as the JSON text a host would send, and sets up a runtime with one radar
 * component for tests to feed. FrameJson writes out whatever arrays a FrameArrays holds, and
 * Filled makes such a set with one value per array. The fixture registers the radar types before
 * it adds the component, and attaches a host that keeps the names of the calls it receives.
 */
#pragma once
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/scene/Runtime.h"
#include "host/facade/AmbientCallbackInterface.h"
#include "radar/RadarData.h"
#include "radar/RadarProcessed.h"
#include "radar/RadarTypes.h"

namespace ambient::test {

struct FrameArrays {
    std::vector<float> energy, depth, velocity;
};

// A frame as the host sends it; arrays left empty are omitted from the text.
inline std::string FrameJson(int width, int height, const FrameArrays& a) {
    std::string json = "{";
    auto array = [&](const char* name, const std::vector<float>& values) {
        if (values.empty()) return;
        // The trailing comma is valid JSON here because the bin counts follow it in every frame.
        json += fmt::format("\"{}\":[{}],", name, fmt::join(values, ","));
    };
    array("energy", a.energy);
    array("depth", a.depth);
    array("velocity", a.velocity);
    json += fmt::format("\"elevationBinCount\":{},\"azimuthBinCount\":{},\"binSize\":30,\"unknownKey\":[1]}}",
                        height, width);
    return json;
}

inline FrameArrays Filled(int cells, float energy, float depth, float velocity) {
    return {std::vector<float>(cells, energy), std::vector<float>(cells, depth),
            std::vector<float>(cells, velocity)};
}

struct RecordingHost : IHostConnection {
    std::vector<std::string> calls;
    void Call(std::string_view method, std::string_view) override { calls.emplace_back(method); }
};

// A fresh runtime (so a fresh static slot) with one object carrying a radar owner.
class RadarFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRadarTypes();
        AmbientCallbackInterface::AttachHost(runtime, &host);
        object = runtime.CreateObject("RadarData");
        radar = object->AddComponent<RadarData>();
    }

    // Declared before runtime and so destroyed after it: the pointer given to AttachHost stays
    // good while the runtime is torn down.
    RecordingHost host;
    Runtime runtime;
    SceneObject* object = nullptr;
    RadarData* radar = nullptr;
};

}  // namespace ambient::test
