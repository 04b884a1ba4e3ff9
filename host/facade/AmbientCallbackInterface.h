#pragma once
#include <cstdint>
#include <string_view>

namespace ambient {

class Runtime;

// The host application's side of the callbacks. The C API / JNI layer attaches one; a failure it
// throws reaches the caller of the send operation.
class IHostConnection {
public:
    virtual ~IHostConnection() = default;
    virtual void Call(std::string_view method, std::string_view text) = 0;
};

// The five callbacks to the host. Each logs its line first; the call itself goes out only while a
// host is attached (on a desktop build nothing is attached and the callbacks only log). Each runtime
// has its own host: a callback goes to the host of the runtime that is current when it is sent.
class AmbientCallbackInterface {
public:
    static void sendOnUnitySceneLoadedSuccessfully(int64_t sceneId);
    static void sendOnUnitySceneLoadingFailure(int64_t sceneId);
    static void sendOnUnityUnloadRequestCompleted();
    static void SendOnRadarEnabledSceneStarted();
    static void SendOnRadarEnabledSceneDestroyed();

    // None detaches the runtime's host.
    static void AttachHost(Runtime& runtime, IHostConnection* host);
    static IHostConnection* AttachedHost(Runtime& runtime);

private:
    static void SendToJava(std::string_view methodName, std::string_view args);
};

}  // namespace ambient
