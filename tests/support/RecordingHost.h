#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "host/facade/AmbientCallbackInterface.h"

namespace ambient {

// A host that writes down every callback as `method("text")`, for tests that drive the bridge.
class RecordingHost : public IHostConnection {
public:
    std::vector<std::string> calls;
    void Call(std::string_view method, std::string_view text) override {
        calls.push_back(fmt::format("{}(\"{}\")", method, text));
    }
};

}  // namespace ambient
