// Runs a small scene through RenderOutput as the player does: headless into a PNG and a video,
// or (with --window) in a desktop window. A separate program because it owns its GL context.
// Exits 77 (skipped) for --window when no display can be reached.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/RenderOutput.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/scene/Runtime.h"

using namespace ambient;

namespace {

// The output is attached after the scene exists and before the first frame, and the pixels and
// statistics are read before Finish. A wrong result gives 1, while an exception passes through to
// main.
int Run(const RenderOutput::Options& options, int frames) {
    RenderOutput output(options);
    Runtime runtime;
    SceneObject* cam = runtime.CreateObject("Main Camera");
    cam->GetTransform().SetPosition(Vector3(0, 0, -10));
    cam->AddComponent<Camera>()->SetBackgroundColor(Color(0.1f, 0.2f, 0.3f, 1));
    runtime.CreateObject("s")->AddComponent<SpriteRenderer>()->SetSprite(
        Sprite::Create(Texture::Solid(Color(1, 0.4f, 0.1f, 1), 64), 32));
    output.Attach(runtime);
    for (int i = 0; i < frames && output.KeepRunning(); ++i) runtime.Frame(1.0f / 30.0f);
    std::vector<std::uint8_t> px;
    output.Target().ReadPixels(px);
    // Four bytes to a pixel: at 320 x 180 this is (90 * 320 + 160) * 4 = 115840.
    const size_t centre = (static_cast<size_t>(options.height / 2) * options.width + options.width / 2) * 4;
    // The sprite's colour (1, 0.4, 0.1) gives red 255 and green 0.4 * 255 = 102. The camera's
    // background would give about 26 and 51, so a frame without the sprite fails here.
    if (px[centre] != 255 || px[centre + 1] != 102) {
        std::printf("unexpected centre pixel %d %d %d\n", px[centre], px[centre + 1], px[centre + 2]);
        return 1;
    }
    if (output.Stats().drawCalls != 1) {
        std::printf("expected one draw call, got %d\n", output.Stats().drawCalls);
        return 1;
    }
    // Finishes the output before main looks for the file and its size.
    output.Finish();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool window = argc > 1 && std::strcmp(argv[1], "--window") == 0;
    if (window && !Window::Available()) {
        std::puts("no display: skipped");
        return 77;
    }
    try {
        RenderOutput::Options options;
        if (!RenderOutput::ParseSize("320x180", options.width, options.height)) return 1;
        options.window = window;
        // A window run sets no output path, so its result rests on the pixel and draw call checks
        // in Run.
        if (window) return Run(options, 5);
        const auto dir = std::filesystem::path(AMBIENT_BINARY_DIR) / "render-output-smoke";
        std::filesystem::create_directories(dir);
        for (const char* name : {"last.png", "video.mp4"}) {
            options.out = (dir / name).string();
            // Removes what an earlier run left, so that the check after Run can't pass on an old
            // file.
            std::filesystem::remove(options.out);
            if (Run(options, 10) != 0) return 1;
            if (!std::filesystem::exists(options.out) || std::filesystem::file_size(options.out) == 0) {
                std::printf("nothing written to %s\n", options.out.c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::printf("output smoke failed: %s\n", e.what());
        return 1;
    }
    std::puts("output smoke passed");
    return 0;
}
