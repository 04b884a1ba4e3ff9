#pragma once
#include <string>
#include <vector>

#include "scenes/painting/sim/EnvironmentScenario.h"

namespace ambient {

// One environment record of a recording: the host's JSON object and when it is sent.
struct TimedEnvironmentRecord {
    double t = 0.0;
    std::string json;  // the whole line, `t` included (the environment owner ignores it)
};

// Environment recordings: JSON Lines, one environment record per line, each an object with its time
// `t` in seconds (from 0, never decreasing) beside the fields the environment owner takes.
class EnvironmentRecording {
public:
    // Throws std::runtime_error naming the file when it cannot be read, std::invalid_argument naming
    // the file and line for a line that is not such a record (malformed JSON, no `t`, `t` negative or
    // going back, a field of the wrong type) or for a file without records. Blank lines are skipped.
    static std::vector<TimedEnvironmentRecord> Read(const std::string& path);
    // The same, from text; `name` stands for the file in messages.
    static std::vector<TimedEnvironmentRecord> Parse(std::string_view text, const std::string& name);

    // The scenario's records over `seconds`, one every 1 / RECORDS_PER_SECOND seconds.
    static std::string Record(const EnvironmentScenario& scenario, double seconds);
    // Writes Record's text; throws std::runtime_error naming the file when it cannot be written.
    static void WriteScenario(const EnvironmentScenario& scenario, double seconds, const std::string& path);
};

}  // namespace ambient
