#include "host/facade/AmbientCallbackInterface.h"

#include <charconv>

#include "host/facade/AmbientDebug.h"

namespace ambient {

namespace {
constexpr std::string_view TYPE = "AmbientCallbackInterface";
IHostConnection* g_host = nullptr;

struct DecimalText {
    char digits[24];
    size_t length;
    explicit DecimalText(int64_t value)
        : length(static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits)) {}
    std::string_view View() const { return {digits, length}; }
};
}  // namespace

void AmbientCallbackInterface::AttachHost(IHostConnection* host) {
    g_host = host;
}
void AmbientCallbackInterface::DetachHost() {
    g_host = nullptr;
}
IHostConnection* AmbientCallbackInterface::AttachedHost() {
    return g_host;
}

void AmbientCallbackInterface::SendToJava(std::string_view methodName, std::string_view args) {
    if (g_host == nullptr) return;
    g_host->Call(methodName, args);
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
