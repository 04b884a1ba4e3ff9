#pragma once
#include <iosfwd>

#include "radar/sim/RadarFeed.h"

namespace ambient {

// What the runtime makes of a radar feed: runs a scene holding only a radar owner with its defaults and
// writes one JSON line per event, in the order the events happen:
//   {"event": "radar", "gen": N}                     a frame was delivered
//   {"event": "fixed", "gen": N, "spacial": [x, y], "temporalSpacial": [x, y], "smoothed": [...]}
//   {"event": "frame", "gen": N, "tracking": [x, y], "temporal": [x, y]}
// Numbers are written with the shortest text that reads back as the same float.
class RadarProbe {
public:
    static void Run(RadarFeed& feed, double seconds, double fps, std::ostream& out);
};

}  // namespace ambient
