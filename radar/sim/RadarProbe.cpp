#include "radar/sim/RadarProbe.h"

#include <fmt/format.h>
#include <ostream>

#include "engine/scene/Runtime.h"
#include "radar/RadarData.h"

namespace ambient {

namespace {

// Sits after the radar owner on its object, so its hooks see each step's results.
class ProbeWriter : public Component {
public:
    RadarData* radar = nullptr;
    std::ostream* out = nullptr;
    std::string line;

    void FixedUpdate() override {
        const RadarProcessed& p = radar->radarProcessed;
        const size_t cells =
            p.CellCount() > 0 ? static_cast<size_t>(p.CellCount()) : p.postSpatialAlpha.size();
        line.clear();
        auto it = std::back_inserter(line);
        fmt::format_to(it,
                       "{{\"event\": \"fixed\", \"gen\": {}, \"spacial\": [{}, {}], \"temporalSpacial\": "
                       "[{}, {}], \"smoothed\": [",
                       radar->radarGenerationId, radar->spacialSmoothTracking.x,
                       radar->spacialSmoothTracking.y, radar->temporalSpacialSmoothTracking.x,
                       radar->temporalSpacialSmoothTracking.y);
        for (size_t i = 0; i < cells && i < p.postSpatialAlpha.size(); ++i)
            fmt::format_to(it, "{}{}", i ? ", " : "", p.postSpatialAlpha[i]);
        fmt::format_to(it, "]}}\n");
        *out << line;
    }

    void Update() override {
        line.clear();
        fmt::format_to(
            std::back_inserter(line),
            "{{\"event\": \"frame\", \"gen\": {}, \"tracking\": [{}, {}], \"temporal\": [{}, {}]}}\n",
            radar->radarGenerationId, radar->tracking.x, radar->tracking.y, radar->temporalSmoothTracking.x,
            radar->temporalSmoothTracking.y);
        *out << line;
    }
};

}  // namespace

void RadarProbe::Run(RadarFeed& feed, double seconds, double fps, std::ostream& out) {
    Runtime runtime;
    SceneObject* object = runtime.CreateObject("RadarData");
    RadarData* radar = object->AddComponent<RadarData>();
    ProbeWriter* writer = object->AddComponent<ProbeWriter>();
    writer->radar = radar;
    writer->out = &out;

    const float dt = static_cast<float>(1.0 / fps);
    const int64_t frames = static_cast<int64_t>(seconds * fps + 1e-9);
    for (int64_t frame = 0; frame < frames; ++frame) {
        // Frames arrive between engine frames, as the host's messages do.
        const double now = static_cast<double>(frame) / fps;
        while (feed.Due(now)) {
            radar->UpdateData(feed.NextFrame());
            out << fmt::format("{{\"event\": \"radar\", \"gen\": {}}}\n", radar->radarGenerationId);
        }
        runtime.Frame(dt);
    }
}

}  // namespace ambient
