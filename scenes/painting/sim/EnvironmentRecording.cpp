/*
 * Turns JSON Lines text into timed records, and scenarios into such text. Reading loads the whole
 * file and hands it to the parser, which takes the time of each line, tries its fields on a
 * scratch object and keeps the line's text as it stands. The first bad line ends the parse with an
 * exception, so no partial list comes back. Writing builds the scenario's records as one string
 * and then replaces the target file's contents with it.
 */
#include "scenes/painting/sim/EnvironmentRecording.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/data/JsonMapper.h"
#include "scenes/painting/DataObject.h"

namespace ambient {

namespace {

// The record's time, or the reason it has none.
bool TimeOf(const JsonValue& record, double& t, std::string& reason) {
    if (!record.IsObject()) {
        reason = "not a JSON object";
        return false;
    }
    bool found = false;
    record.ForEachMember([&](std::string_view key, const JsonValue& v) {
        if (key != "t") return true;
        found = true;
        if (!v.IsNumber())
            reason = "\"t\" is not a number";
        else
            t = v.GetDouble();
        return false;
    });
    if (!found) reason = "no \"t\" (seconds from the start)";
    // Relies on the caller passing an empty `reason`; Parse makes a new one for each line.
    if (!reason.empty()) return false;
    if (!std::isfinite(t) || t < 0.0) {
        reason = fmt::format("\"t\" is {}, not a time from 0 on", t);
        return false;
    }
    return true;
}

}  // namespace

std::vector<TimedEnvironmentRecord> EnvironmentRecording::Parse(std::string_view text,
                                                                const std::string& name) {
    std::vector<TimedEnvironmentRecord> records;
    JsonMapper mapper;
    DataObject scratch;  // checks each record against the fields the environment owner takes
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a final newline `end` is npos, and npos + 1 wraps to 0, which would remove
        // nothing and loop forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Blank lines are counted before they are skipped, so the number in a message matches the
        // file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        const auto fail = [&](std::string_view reason) {
            return std::invalid_argument(fmt::format("{}:{}: {}", name, lineNumber, reason));
        };
        double t = 0.0;
        std::string reason;
        try {
            if (!TimeOf(mapper.Parse(line), t, reason)) throw fail(reason);
            mapper.FromJsonOverwrite(line, scratch);
        } catch (const JsonError& e) {
            throw fail(e.what());
        }
        // Equal times are allowed: 2, 2, 3 passes, while 2, 1.5 fails.
        if (!records.empty() && t < records.back().t)
            throw fail(
                fmt::format("\"t\" {} goes back from {}; records are in time order", t, records.back().t));
        records.push_back({t, std::string(line)});
    }
    if (records.empty()) throw std::invalid_argument(name + ": no environment records");
    return records;
}

std::vector<TimedEnvironmentRecord> EnvironmentRecording::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(
            fmt::format("cannot read environment records {}: {}", path, std::strerror(errno)));
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file is no read error; it reaches Parse as empty text and is refused there.
    if (in.bad()) throw std::runtime_error("cannot read environment records " + path);
    return Parse(text.str(), path);
}

std::string EnvironmentRecording::Record(const EnvironmentScenario& scenario, double seconds) {
    std::string out, line;
    // The 1e-9 keeps a product that rounding left just under a whole number from losing a record.
    // 240 seconds give 480 records, with `t` from 0 to 239.5; the end itself is not included.
    const auto count =
        static_cast<long long>(std::floor(seconds * EnvironmentScenario::RECORDS_PER_SECOND + 1e-9));
    for (long long i = 0; i < count; ++i) {
        scenario.WriteRecord(static_cast<double>(i) / EnvironmentScenario::RECORDS_PER_SECOND, line);
        out += line;
        out += '\n';
    }
    return out;
}

void EnvironmentRecording::WriteScenario(const EnvironmentScenario& scenario, double seconds,
                                         const std::string& path) {
    const std::string text = Record(scenario, seconds);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error(fmt::format("cannot write {}: {}", path, std::strerror(errno)));
    out << text;
    // Closing flushes what is still buffered, so a failed write may show only in the check after
    // it.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace ambient
