#pragma once

namespace ambient {

// What one frame's rendering cost (the player prints these with --stats).
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int renderers = 0;  // items collected: sprites, lines, particle systems, meshes
    int vertices = 0;
    double milliseconds = 0;  // wall time of RenderWorld::Render, including the GPU when waited for
};

}  // namespace ambient
