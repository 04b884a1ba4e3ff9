/*
 * Each send operation logs its name, then passes a method name and text to SendToJava, which finds
 * the current runtime's host and calls it. The host pointer sits in a cell in that runtime's
 * context, written by AttachHost and read on every send, so attaching or detaching takes effect
 * from the next callback. Scene ids travel as decimal text, and callbacks without an id send empty
 * text.
 */
#include "host/facade/AmbientCallbackInterface.h"

#include <charconv>

#include "engine/scene/Runtime.h"
#include "host/facade/AmbientDebug.h"

namespace ambient {

namespace {
constexpr std::string_view TYPE = "AmbientCallbackInterface";
struct AttachedHostCell {
    IHostConnection* host = nullptr;
};

struct DecimalText {
    // The longest int64_t, -9223372036854775808, takes 20 characters, so to_chars cannot run out
    // of room and its error code needs no check.
    char digits[24];
    size_t length;
    explicit DecimalText(int64_t value)
        : length(static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits)) {}
    // Points into this object, so it must not outlive it. In the sends below the temporary lives
    // until the full expression ends, which is after SendToJava returns.
    std::string_view View() const { return {digits, length}; }
};
}  // namespace

void AmbientCallbackInterface::AttachHost(Runtime& runtime, IHostConnection* host) {
    runtime.Context().Get<AttachedHostCell>().host = host;
}
IHostConnection* AmbientCallbackInterface::AttachedHost(Runtime& runtime) {
    // A runtime without a cell counts as having no host.
    const AttachedHostCell* cell = runtime.Context().Find<AttachedHostCell>();
    return cell ? cell->host : nullptr;
}

void AmbientCallbackInterface::SendToJava(std::string_view methodName, std::string_view args) {
    Runtime* runtime = Runtime::Current();
    IHostConnection* host = runtime ? AttachedHost(*runtime) : nullptr;
    if (host == nullptr) return;
    host->Call(methodName, args);
}

void AmbientCallbackInterface::sendOnUnitySceneLoadedSuccessfully(int64_t sceneId) {
    AmbientDebug::Log(TYPE, __func__, "sendOnUnitySceneLoadedSuccessfully");
    SendToJava("onUnitySceneLoadedSuccessfully", DecimalText(sceneId).View());
}

void AmbientCallbackInterface::sendOnUnitySceneLoadingFailure(int64_t sceneId) {
    AmbientDebug::Log(TYPE, __func__, "sendOnUnitySceneLoadingFailure");
    SendToJava("onUnitySceneLoadingFailure", DecimalText(sceneId).View());
}

void AmbientCallbackInterface::sendOnUnityUnloadRequestCompleted() {
    AmbientDebug::Log(TYPE, __func__, "sendOnUnityUnloadRequestCompleted");
    SendToJava("onUnityUnloadRequestCompleted", "");
}

void AmbientCallbackInterface::SendOnRadarEnabledSceneStarted() {
    AmbientDebug::Log(TYPE, __func__, "sendOnRadarEnabledSceneStarted");
    SendToJava("onRadarEnabledSceneStarted", "");
}

void AmbientCallbackInterface::SendOnRadarEnabledSceneDestroyed() {
    AmbientDebug::Log(TYPE, __func__, "sendOnRadarEnabledSceneDestroyed");
    SendToJava("onRadarEnabledSceneDestroyed", "");
}

}  // namespace ambient
