#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "scenes/painting/sim/EnvironmentRecording.h"
#include "scenes/painting/sim/EnvironmentScenario.h"

namespace ambient {

// The environment records a player sends to the environment owner: from the simulator ("sim:day"),
// repeating every period, or from a recording file (FILE.jsonl), each at its `t`, ending with the
// last.
//
//   auto feed = EnvironmentFeed::Open("sim:day");
//   while (feed.Due(now)) runtime.PostMessage("DataObject", "UpdateData", std::string(feed.NextRecord()));
class EnvironmentFeed {
public:
    static constexpr std::string_view OWNER = "DataObject";

    // Throws std::invalid_argument for an unknown scenario, and what EnvironmentRecording::Read throws.
    static EnvironmentFeed Open(std::string_view source);
    static EnvironmentFeed FromScenario(const EnvironmentScenario& scenario);
    static EnvironmentFeed FromRecords(std::vector<TimedEnvironmentRecord> records);

    // When the next record is due; a finished recording has none (infinity).
    double NextRecordTime() const;
    bool Due(double now) const { return NextRecordTime() <= now; }
    std::int64_t RecordsSent() const { return _index; }
    // The next record's JSON; valid until the next call.
    std::string_view NextRecord();
    // The record that holds at `now` (the last one due), to bring a new owner up to date; empty
    // before the first. The feed's place is unchanged.
    std::string_view RecordAt(double now);
    void Restart() { _index = 0; }

private:
    EnvironmentFeed() = default;

    bool _fromRecording = false;
    EnvironmentScenario _scenario;
    std::vector<TimedEnvironmentRecord> _records;
    std::int64_t _index = 0;
    std::string _json;
};

}  // namespace ambient
