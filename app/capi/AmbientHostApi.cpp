#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "ambient/host.h"
#include "app/capi/AmbientModules.h"
#include "engine/core/Log.h"
#include "host/AmbientApp.h"
#include "host/facade/AmbientCallbackInterface.h"

namespace {

using namespace ambient;

thread_local std::string g_createError;

class CallbackHost final : public IHostConnection {
public:
    void Set(ambient_host_callback callback, void* user) {
        _callback = callback;
        _user = user;
    }
    void Call(std::string_view method, std::string_view text) override {
        if (!_callback) return;
        _method.assign(method);
        _text.assign(text);
        _callback(_user, _method.c_str(), _text.c_str(), _text.size());
    }

private:
    ambient_host_callback _callback = nullptr;
    void* _user = nullptr;
    std::string _method, _text;
};

ambient_result Fail(std::string& error, ambient_result code, std::string text) {
    error = std::move(text);
    return code;
}

// Turns whatever escaped into a result code; nothing is rethrown past the interface.
ambient_result FromCurrentException(std::string& error) {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return Fail(error, AMBIENT_ERROR_OUT_OF_MEMORY, "out of memory");
    } catch (const std::exception& e) {
        return Fail(error, AMBIENT_ERROR_INTERNAL, e.what());
    } catch (...) {
        return Fail(error, AMBIENT_ERROR_INTERNAL, "unknown failure");
    }
}

}  // namespace

struct ambient_runtime {
    CallbackHost host;  // outlives the app, which calls it while shutting down
    std::unique_ptr<AmbientApp> app;
    std::string lastError;
    Log::SinkId logSink = 0;
    bool previousStderr = true;
};

extern "C" {

AMBIENT_API int ambient_api_version(void) {
    return AMBIENT_API_VERSION;
}

AMBIENT_API ambient_result ambient_runtime_create(const ambient_config* config, ambient_runtime** out) {
    g_createError.clear();
    if (!out) return Fail(g_createError, AMBIENT_ERROR_INVALID_ARGUMENT, "out is NULL");
    *out = nullptr;

    ambient_config cfg{};
    cfg.size = sizeof cfg;
    cfg.log_to_stderr = 1;
    if (config) {
        if (config->size < offsetof(ambient_config, log_to_stderr))
            return Fail(g_createError, AMBIENT_ERROR_INVALID_ARGUMENT, "config.size is too small");
        // A newer host's config may only carry fields this runtime knows if the rest is zero.
        const auto* bytes = reinterpret_cast<const unsigned char*>(config);
        for (size_t i = sizeof(ambient_config); i < config->size; ++i)
            if (bytes[i] != 0)
                return Fail(g_createError, AMBIENT_ERROR_VERSION,
                            "config has fields this runtime does not know");
        std::memcpy(&cfg, config, std::min(config->size, sizeof cfg));
        cfg.size = sizeof cfg;
    }

    // The long-lived components keep process-wide slots, so runtimes cannot live side by side.
    if (AmbientApp::Alive())
        return Fail(g_createError, AMBIENT_ERROR_BUSY, "another runtime is alive in this process");

    ambient_runtime* rt = nullptr;
    try {
        auto owned = std::make_unique<ambient_runtime>();
        rt = owned.get();
        rt->previousStderr = Log::StderrEnabled();
        Log::SetStderrEnabled(cfg.log_to_stderr != 0);
        if (cfg.log_callback) {
            ambient_log_callback callback = cfg.log_callback;
            void* user = cfg.log_user;
            rt->logSink =
                Log::AddSink([callback, user](LogLevel level, std::string_view message, std::uint64_t) {
                    const std::string line(message);
                    callback(user, static_cast<ambient_log_level>(level), line.c_str(), line.size());
                });
        }
        RegisterAllModules();
        rt->app = std::make_unique<AmbientApp>(&rt->host);
        *out = owned.release();
        return AMBIENT_OK;
    } catch (...) {
        ambient_result r = FromCurrentException(g_createError);
        if (rt) {
            if (rt->logSink) Log::RemoveSink(rt->logSink);
            Log::SetStderrEnabled(rt->previousStderr);
            delete rt;
        }
        return r;
    }
}

AMBIENT_API void ambient_runtime_destroy(ambient_runtime* runtime) {
    if (!runtime) return;
    try {
        runtime->app.reset();
    } catch (...) {
        // Nothing can report it any more; the runtime is gone either way.
    }
    if (runtime->logSink) Log::RemoveSink(runtime->logSink);
    Log::SetStderrEnabled(runtime->previousStderr);
    delete runtime;
}

AMBIENT_API ambient_result ambient_post_message(ambient_runtime* runtime, const char* target,
                                                const char* method, const char* text, size_t len) {
    if (!runtime) return AMBIENT_ERROR_INVALID_ARGUMENT;
    // Any thread may post, so this call leaves lastError alone.
    if (!target || !method || (!text && len != 0)) return AMBIENT_ERROR_INVALID_ARGUMENT;
    try {
        runtime->app->PostMessage(target, method, text ? std::string(text, len) : std::string());
        return AMBIENT_OK;
    } catch (const std::bad_alloc&) {
        return AMBIENT_ERROR_OUT_OF_MEMORY;
    } catch (...) {
        return AMBIENT_ERROR_INTERNAL;
    }
}

AMBIENT_API ambient_result ambient_frame(ambient_runtime* runtime, double seconds) {
    if (!runtime) return AMBIENT_ERROR_INVALID_ARGUMENT;
    runtime->lastError.clear();
    if (!std::isfinite(seconds) || seconds < 0.0)
        return Fail(runtime->lastError, AMBIENT_ERROR_INVALID_ARGUMENT,
                    "frame duration must be finite and >= 0");
    try {
        runtime->app->Frame(static_cast<float>(seconds));
        return AMBIENT_OK;
    } catch (...) {
        return FromCurrentException(runtime->lastError);
    }
}

AMBIENT_API ambient_result ambient_set_host_callback(ambient_runtime* runtime, ambient_host_callback callback,
                                                     void* user) {
    if (!runtime) return AMBIENT_ERROR_INVALID_ARGUMENT;
    runtime->lastError.clear();
    runtime->host.Set(callback, user);
    return AMBIENT_OK;
}

AMBIENT_API const char* ambient_last_error(const ambient_runtime* runtime) {
    return runtime ? runtime->lastError.c_str() : g_createError.c_str();
}

}  // extern "C"
