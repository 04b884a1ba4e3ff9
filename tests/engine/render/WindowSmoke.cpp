// Opens a desktop window, shows a few frames of a small scene and closes it. Exits 77 (skipped)
// when no display can be reached; CTest also runs it under xvfb-run when that exists.
#include <cstdio>

#include "engine/render/Camera.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/scene/Runtime.h"

using namespace ambient;

int main() {
    if (!Window::Available()) {
        std::puts("no display: skipped");
        return 77;
    }
    try {
        // Inside the try, so a window that cannot be created after the display check counts as a
        // failure (1), not as a skip (77).
        Window window(320, 180, "ambient-runtime window smoke");
        Runtime runtime;
        SceneObject* cam = runtime.CreateObject("Main Camera");
        cam->GetTransform().SetPosition(Vector3(0, 0, -10));
        cam->AddComponent<Camera>()->SetBackgroundColor(Color(0.1f, 0.2f, 0.3f, 1));
        runtime.CreateObject("s")->AddComponent<SpriteRenderer>()->SetSprite(
            Sprite::Create(Texture::Solid(Color(1, 0.4f, 0.1f, 1), 64), 32));
        // The scene is drawn into this texture, which is both shown in the window and read back
        // for the check.
        auto frame = RenderTexture::Create(320, 180);
        RenderWorld world;
        world.Attach(runtime, frame);
        // Five frames at most; a close request from the desktop ends the loop early.
        for (int i = 0; i < 5 && !window.ShouldClose(); ++i) {
            window.PollEvents();
            runtime.Frame(1.0f / 60.0f);
            window.Present(*frame);
        }
        std::vector<std::uint8_t> px;
        frame->ReadPixels(px);
        // Row 90, column 160 of a 320 pixel wide RGBA image: (28800 + 160) * 4 = byte 115840.
        const size_t centre = (90 * 320 + 160) * 4;
        // The sprite's colour is (1, 0.4, 0.1), so red is 255 and green 0.4 * 255 = 102; the
        // background's red would be about 26.
        if (px[centre] != 255 || px[centre + 1] != 102) {
            std::printf("unexpected centre pixel %d %d %d\n", px[centre], px[centre + 1], px[centre + 2]);
            return 1;
        }
        window.RequestClose();
        if (!window.ShouldClose()) return 1;
    } catch (const std::exception& e) {
        std::printf("window smoke failed: %s\n", e.what());
        return 1;
    }
    std::puts("window smoke passed");
    return 0;
}
