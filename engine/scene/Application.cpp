/*
 * Keeps the target frame rate in the state CurrentState returns, storing UNLIMITED for values of 0
 * or below: setting -5 reads back as -1.
 */
#include "engine/scene/Application.h"

#include "engine/scene/CurrentState.h"

namespace ambient {

namespace {
struct FramePacing {
    int target = Application::UNLIMITED;
};
}  // namespace

int Application::TargetFrameRate() {
    return CurrentState<FramePacing>().target;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    CurrentState<FramePacing>().target = framesPerSecond > 0 ? framesPerSecond : UNLIMITED;
}

}  // namespace ambient
