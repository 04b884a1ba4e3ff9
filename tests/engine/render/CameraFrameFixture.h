#pragma once
#include <array>
#include <memory>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Runtime.h"

namespace ambient::test {

// A scene built in code and drawn by one camera ("Main Camera", 10 units back along -z, otherwise as
// made: orthographic, 10 units tall, 18 pixels to a world unit) into a WIDTH × HEIGHT target.
class CameraFrameFixture : public ::testing::Test {
protected:
    explicit CameraFrameFixture(Color background) : _background(background) {}

    void SetUp() override {
        Context();
        target = RenderTexture::Create(WIDTH, HEIGHT);
        SceneObject* cam = runtime.CreateObject("Main Camera");
        cam->GetTransform().SetPosition(Vector3(0, 0, -10));
        camera = cam->AddComponent<Camera>();
        camera->SetBackgroundColor(_background);
    }

    Image Draw() {
        world.Render(runtime, *target);
        return Read(*target);
    }

    // Pixel (x, y from the top-left) of world point p.
    std::array<int, 4> At(const Image& img, Vector3 p) const {
        const Vector3 s = camera->WorldToScreenPoint(p);
        return img.At(static_cast<int>(s.x), HEIGHT - 1 - static_cast<int>(s.y));
    }

    Runtime runtime;
    RenderWorld world;
    Camera* camera = nullptr;
    std::shared_ptr<RenderTexture> target;

private:
    Color _background;
};

}  // namespace ambient::test
