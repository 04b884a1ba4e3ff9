#pragma once

namespace ambient {

class Runtime;

// The development overlay over whatever scene runs: log lines and radar images, memory, frame rate.
// It lives on an object of its own that survives scene changes.
class DiagnosticsOverlay {
public:
    static constexpr const char* OBJECT_NAME = "DiagnosticsOverlay";

    static void Show(Runtime& runtime);
    static void Hide(Runtime& runtime);
    static bool IsShown(const Runtime& runtime);
};

}  // namespace ambient
