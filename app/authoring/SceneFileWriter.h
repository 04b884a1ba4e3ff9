#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ambient {

// Writes tuning edits back into a package folder's JSON, so that a session in the inspector ends
// in the files an author keeps. An edit names an object by its path in the running scene ("A/B"),
// a component by its type and a field; it goes into the first scene of the manifest that holds
// that object, or, for a copy made from a template at run time ("Kohaku(Clone)/..."), into that
// template's file. Only the edited fields change: every other key keeps its order and text, and the
// file keeps its indentation.
class SceneFileWriter {
public:
    struct Result {
        int written = 0;                   // fields written
        std::vector<std::string> skipped;  // edits with no place in the files, with the reason
        std::vector<std::string> files;    // files changed (relative to the folder)
    };

    // `edits`: a JSON array of {"object", "component", "field", ["member",] "value"}; "member" names a
    // field of the shared record `field` holds, written into the package's record file. Throws
    // std::runtime_error when the folder's manifest or one of its JSON files cannot be read or written.
    static Result Write(const std::filesystem::path& folder, const nlohmann::ordered_json& edits);
};

}  // namespace ambient
