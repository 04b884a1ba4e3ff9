/*
 * Supplies environment records in time order from one of two sources, a generated scenario or a
 * list read from a recording, chosen once when the feed is built. A single index is the playback
 * position for both: the next record's time follows from it, and taking a record advances it.
 * Looking up the record that holds at a given moment leaves the index alone, though for a scenario
 * it writes into the same text buffer as taking the next one.
 */
#include "scenes/painting/sim/EnvironmentFeed.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace ambient {

EnvironmentFeed EnvironmentFeed::Open(std::string_view source) {
    constexpr std::string_view SIM = "sim:";
    if (source.starts_with(SIM)) {
        auto scenario = EnvironmentScenario::FromName(source.substr(SIM.size()));
        if (!scenario)
            throw std::invalid_argument("Unknown environment scenario '" +
                                        std::string(source.substr(SIM.size())) + "' (" +
                                        std::string(EnvironmentScenario::NAMES) + ")");
        return FromScenario(*scenario);
    }
    return FromRecords(EnvironmentRecording::Read(std::string(source)));
}

EnvironmentFeed EnvironmentFeed::FromScenario(const EnvironmentScenario& scenario) {
    EnvironmentFeed feed;
    feed._scenario = scenario;
    return feed;
}

EnvironmentFeed EnvironmentFeed::FromRecords(std::vector<TimedEnvironmentRecord> records) {
    if (records.empty()) throw std::invalid_argument("Environment recording has no records");
    EnvironmentFeed feed;
    feed._fromRecording = true;
    feed._records = std::move(records);
    return feed;
}

double EnvironmentFeed::NextRecordTime() const {
    if (!_fromRecording) return static_cast<double>(_index) / EnvironmentScenario::RECORDS_PER_SECOND;
    return _index < static_cast<std::int64_t>(_records.size()) ? _records[static_cast<std::size_t>(_index)].t
                                                               : std::numeric_limits<double>::infinity();
}

std::string_view EnvironmentFeed::NextRecord() {
    if (_fromRecording) {
        if (_index >= static_cast<std::int64_t>(_records.size())) return {};
        return _records[static_cast<std::size_t>(_index++)].json;
    }
    // The time is read before the index moves: index 3 gives t = 3 / 2 = 1.5.
    _scenario.WriteRecord(NextRecordTime(), _json);
    ++_index;
    return _json;
}

std::string_view EnvironmentFeed::RecordAt(double now) {
    if (_fromRecording) {
        std::string_view last;
        // The early stop relies on time order; of several records with equal `t` the last wins.
        for (const TimedEnvironmentRecord& r : _records) {
            if (r.t > now) break;
            last = r.json;
        }
        return last;
    }
    if (now < 0.0) return {};
    // Rounds down to the grid the records are sent on: now = 1.7 gives floor(3.4) / 2 = 1.5.
    const double t =
        std::floor(now * EnvironmentScenario::RECORDS_PER_SECOND) / EnvironmentScenario::RECORDS_PER_SECOND;
    _scenario.WriteRecord(t, _json);
    return _json;
}

}  // namespace ambient
