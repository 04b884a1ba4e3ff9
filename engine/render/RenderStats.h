#pragma once

namespace ambient {

// What one frame's rendering cost (the player prints these with --stats).
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int renderers = 0;  // items collected: sprites, lines, particle systems, meshes
    int vertices = 0;
    double milliseconds = 0;  // wall time of RenderWorld::Render, including the GPU when waited for
    // Set by a render output for the frames it delivers:
    double gpuWaitMilliseconds = 0;   // glFinish after drawing, when timing was asked for
    double readbackMilliseconds = 0;  // reading the frame back and handing it to the writer
    double encodeMilliseconds = 0;    // the writer's last frame (PNG or ffmpeg), beside the frame thread
};

}  // namespace ambient
