#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ambient::fuzz {

// A real scene package whose numbers can be changed one by one: every number the package's scenes,
// templates and records hold (fields, curve keys, list items, vectors, transforms), every
// registered number or integer field a component leaves at its default, then every number of its
// animator controllers (clip curves, thresholds, speeds). The changed package is
// loaded through the host bridge and run under the radar simulator; the run reports what went wrong.
class SceneValues {
public:
    struct Field {
        std::string entry;    // "scenes/Koi.json"
        std::string pointer;  // JSON pointer to the number, "/objects/3/components/0/fields/_count"
        bool integer = false;
        std::string type;  // the nearest enclosing component or record type, "" if none
    };
    struct Outcome {
        bool loaded = false;      // the bridge reported the scene loaded
        std::string nan;          // the first object whose transform held a NaN, with the frame
        double slowestFrame = 0;  // wall seconds of the slowest frame
        int frames = 0;
    };

    // Every component type must be registered first (RegisterAllModules).
    explicit SceneValues(const std::string& packagePath);

    const std::vector<Field>& Fields() const { return _fields; }
    // The package with the given (field index, value) changes; integer fields take the value
    // rounded towards zero and clamped to 32 bits.
    std::vector<std::uint8_t> Build(const std::vector<std::pair<std::size_t, double>>& changes) const;
    // Writes the package to `scratchPath`, loads it as scene 1 and runs `frames` frames of 1/30 s
    // with the simulated walk. Stops early when a frame takes longer than `frameLimitSeconds`.
    static Outcome Run(const std::vector<std::uint8_t>& package, const std::string& scratchPath, int frames,
                       double frameLimitSeconds);

private:
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> _entries;
    std::vector<Field> _fields;
};

}  // namespace ambient::fuzz
