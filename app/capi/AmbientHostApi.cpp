/*
 * Exposes the engine to a host program as plain C functions over an opaque runtime. Calls that
 * need engine state open a CallScope, which makes that runtime current for the engine's static
 * interfaces and marks the thread for log routing; exceptions caught on the way become result
 * codes, with a text in lastError where the function keeps one. Host input waits in a queue or in
 * the runtime's own fields until ambient_frame passes it on and advances the app. Output, window
 * pointer and inspector exist only in builds with rendering; other builds keep the output
 * functions as stubs.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "ambient/host.h"
#include "app/capi/AmbientModules.h"
#include "app/capi/SceneSnapshot.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StartupTimeline.h"
#include "engine/input/Input.h"
#include "engine/package/PackageChecker.h"
#include "engine/package/PackageManager.h"

#include "engine/scene/Application.h"
#include "engine/scene/LocalClock.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/StateHash.h"
#include "host/AmbientApp.h"
#include "host/DiagnosticsOverlay.h"
#include "host/HostInputQueue.h"
#include "host/facade/AmbientCallbackInterface.h"
#ifdef AMBIENT_WITH_RENDER
#include "app/authoring/AuthoringPanels.h"
#include "app/capi/WindowPointer.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderOutput.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureMemory.h"
#endif

namespace {

using namespace ambient;

// Holds the reason for a failed create, when there is no runtime to keep it. It is per thread, so
// it must be read on the thread that made the call.
thread_local std::string g_createError;
// The runtime whose call this thread is in; none on threads that work for no runtime (package loading).
thread_local ambient_runtime* t_calling = nullptr;

// The engine log's stderr output is the process's: on while no live runtime asked for it off, and
// back as it was before the first runtime once the last one is gone.
std::mutex g_stderrMutex;
// Both counts and the saved setting are read and changed under g_stderrMutex.
int g_liveRuntimes = 0;
int g_stderrSilencers = 0;
bool g_stderrBefore = true;

// Counts a runtime in. If one runtime wants stderr and a second does not, the silencer count is 1
// and output is off; when the second leaves, the count is 0 and output is on again.
void JoinStderr(bool toStderr) {
    std::lock_guard lock(g_stderrMutex);
    if (g_liveRuntimes++ == 0) g_stderrBefore = Log::StderrEnabled();
    if (!toStderr) ++g_stderrSilencers;
    Log::SetStderrEnabled(g_stderrSilencers == 0);
}
// Must get the same flag that JoinStderr got, or the silencer count drifts; the runtime keeps it
// in toStderr for that.
void LeaveStderr(bool toStderr) {
    std::lock_guard lock(g_stderrMutex);
    if (!toStderr) --g_stderrSilencers;
    --g_liveRuntimes;
    Log::SetStderrEnabled(g_liveRuntimes == 0 ? g_stderrBefore : g_stderrSilencers == 0);
}

// Passes the app's messages to the host's C callback. The views it receives need not end in NUL,
// so both are copied into members whose storage is reused; the pointers given to the host hold
// only until the next Call.
class CallbackHost final : public IHostConnection {
public:
    void Set(ambient_host_callback callback, void* user) {
        _callback = callback;
        _user = user;
    }
    void Call(std::string_view method, std::string_view text) override {
        // Without a callback the message is dropped, not kept for later.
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

// Stores the text and returns the code, so that a caller can do both in one return statement.
ambient_result Fail(std::string& error, ambient_result code, std::string text) {
    error = std::move(text);
    return code;
}

// Turns whatever escaped into a result code; nothing is rethrown past the interface.
ambient_result FromCurrentException(std::string& error) {
    // Call this only from inside a catch block: a bare throw with no exception in flight ends the
    // process. bad_alloc comes first because it is itself a std::exception.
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

// At most `capacity` bytes with the terminating NUL; `*length` gets the whole text's length.
void CopyText(const std::string& text, char* out, size_t capacity, size_t* length) {
    // With capacity 5, "abcdef" is copied as "abcd" and a NUL, while the length reads 6. A null
    // `out` therefore serves to ask for the size.
    if (length) *length = text.size();
    if (!out || capacity == 0) return;
    const size_t n = std::min(capacity - 1, text.size());
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

}  // namespace

struct ambient_runtime {
    CallbackHost host;  // outlives the app, which calls it while shutting down
    std::unique_ptr<AmbientApp> app;
    std::string lastError;
    // Zero means that no sink was added.
    Log::SinkId logSink = 0;
    bool toStderr = true;

    // Fractions of the output's width and height, starting in the middle.
    float pointerX = 0.5f, pointerY = 0.5f;
    std::string statusText;  // shown at the foot of every drawn frame until cleared
#ifdef AMBIENT_WITH_RENDER
    std::unique_ptr<RenderOutput> output;
    std::unique_ptr<WindowPointer> windowPointer;
    std::unique_ptr<AuthoringPanels> inspector;
    int outputWidth = 0, outputHeight = 0;
    // Whether the output is attached to the runtime as its renderer; ambient_output_set_active
    // compares against it.
    bool outputActive = true;
    // Kept between calls so that reading pixels can reuse the storage.
    std::vector<std::uint8_t> pixels;
#endif
};

namespace {

// One call into a runtime: its runtime is current on the calling thread, and the log lines of the
// call go to its own log callback only.
class CallScope {
public:
    // `ending`: the call destroys the runtime, which then must not be made current again afterwards.
    explicit CallScope(ambient_runtime& rt, bool ending = false) : _previous(t_calling) {
        // While the runtime is being created it has no app yet, so only the log routing is set and
        // no engine runtime is made current.
        t_calling = &rt;
        if (rt.app && !ending) _current.emplace(rt.app->GetRuntime());
    }
    // Putting back the earlier value, not null, lets calls nest, for instance when a host callback
    // calls into another runtime.
    ~CallScope() { t_calling = _previous; }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    ambient_runtime* _previous;
    std::optional<Runtime::CurrentScope> _current;
};

// The public limits are what ambient_post_message and hosts check against, so they must equal the
// queue's own; a change to one side alone fails to compile.
static_assert(AMBIENT_MAX_MESSAGE_BYTES == HostInputQueue::MAX_ENTRY_BYTES &&
              AMBIENT_MAX_QUEUED_BYTES == HostInputQueue::MAX_QUEUED_BYTES &&
              AMBIENT_QUEUED_ENTRY_BYTES == HostInputQueue::ENTRY_OVERHEAD_BYTES);

ambient_result FromPost(HostInputQueue::PostResult r) {
    switch (r) {
        case HostInputQueue::PostResult::Ok:
            return AMBIENT_OK;
        case HostInputQueue::PostResult::TooLarge:
            return AMBIENT_ERROR_TOO_LARGE;
        case HostInputQueue::PostResult::Full:
            return AMBIENT_ERROR_QUEUE_FULL;
    }
    // Reached only by a value outside the cases above.
    return AMBIENT_ERROR_INTERNAL;
}

}  // namespace

extern "C" {

AMBIENT_API int ambient_api_version(void) {
    return AMBIENT_API_VERSION;
}

AMBIENT_API ambient_result ambient_runtime_create(const ambient_config* config, ambient_runtime** out) {
    g_createError.clear();
    if (!out) return Fail(g_createError, AMBIENT_ERROR_INVALID_ARGUMENT, "out is NULL");
    *out = nullptr;

    ambient_config cfg{};
    // These defaults stand when the host passes no config, or one too short to reach
    // log_to_stderr.
    cfg.size = sizeof cfg;
    cfg.log_to_stderr = 1;
    if (config) {
        // log_to_stderr is the optional tail: a config must reach up to it but need not contain
        // it.
        if (config->size < offsetof(ambient_config, log_to_stderr))
            return Fail(g_createError, AMBIENT_ERROR_INVALID_ARGUMENT, "config.size is too small");
        // A newer host's config may only carry fields this runtime knows if the rest is zero.
        const auto* bytes = reinterpret_cast<const unsigned char*>(config);
        for (size_t i = sizeof(ambient_config); i < config->size; ++i)
            if (bytes[i] != 0)
                return Fail(g_createError, AMBIENT_ERROR_VERSION,
                            "config has fields this runtime does not know");
        // Copies only what both sides know. Fields beyond the host's size keep their defaults, and
        // the size is then set back to this build's own.
        std::memcpy(&cfg, config, std::min(config->size, sizeof cfg));
        cfg.size = sizeof cfg;
    }

    ambient_runtime* rt = nullptr;
    try {
        auto owned = std::make_unique<ambient_runtime>();
        rt = owned.get();
        rt->toStderr = cfg.log_to_stderr != 0;
        JoinStderr(rt->toStderr);
        if (cfg.log_callback) {
            ambient_log_callback callback = cfg.log_callback;
            void* user = cfg.log_user;
            rt->logSink =
                Log::AddSink([rt, callback, user](LogLevel level, std::string_view message, std::uint64_t) {
                    // A line logged while t_calling is null belongs to no runtime and goes to the
                    // callback of each runtime that has one.
                    if (t_calling && t_calling != rt) return;  // another runtime's line
                    // The view need not end in NUL, and the callback takes a C string.
                    const std::string line(message);
                    callback(user, static_cast<ambient_log_level>(level), line.c_str(), line.size());
                });
        }
        RegisterAllModules();
        // Set before the app is built, so that lines logged by its constructor on this thread are
        // routed to this runtime.
        CallScope call(*rt);
        // No host callback is set yet, so messages the app sends while it is being built are
        // dropped.
        rt->app = std::make_unique<AmbientApp>(&rt->host);
        *out = owned.release();
        StartupTimeline::Mark("runtime created");
        return AMBIENT_OK;
    } catch (...) {
        ambient_result r = FromCurrentException(g_createError);
        if (rt) {
            if (rt->logSink) Log::RemoveSink(rt->logSink);
            LeaveStderr(rt->toStderr);
            delete rt;
        }
        return r;
    }
}

AMBIENT_API void ambient_runtime_destroy(ambient_runtime* runtime) {
    if (!runtime) return;
    try {
        CallScope call(*runtime, true);
        // Renderers go with the scene, before the context they draw in.
        runtime->app.reset();
#ifdef AMBIENT_WITH_RENDER
        runtime->windowPointer.reset();
        runtime->output.reset();
#endif
    } catch (...) {
        // Nothing can report it any more; the runtime is gone either way.
    }
    // Removed after the app is gone, so that lines logged during shutdown still reach the host's
    // callback.
    if (runtime->logSink) Log::RemoveSink(runtime->logSink);
    LeaveStderr(runtime->toStderr);
    delete runtime;
}

AMBIENT_API ambient_result ambient_post_message(ambient_runtime* runtime, const char* target,
                                                const char* method, const char* text, size_t len) {
    if (!runtime) return AMBIENT_ERROR_INVALID_ARGUMENT;
    // Any thread may post, so this call leaves lastError alone.
    if (!target || !method || (!text && len != 0)) return AMBIENT_ERROR_INVALID_ARGUMENT;
    // Judged before anything is copied.
    const size_t targetLen = std::strlen(target), methodLen = std::strlen(method);
    // Two limits apply: one to the text alone, the other to target, method and text together as
    // the queue counts them.
    if (len > AMBIENT_MAX_MESSAGE_BYTES || !HostInputQueue::Fits(targetLen + methodLen + len))
        return AMBIENT_ERROR_TOO_LARGE;
    try {
        return FromPost(runtime->app->PostMessage(std::string(target, targetLen),
                                                  std::string(method, methodLen),
                                                  text ? std::string(text, len) : std::string()));
    } catch (const std::bad_alloc&) {
        return AMBIENT_ERROR_OUT_OF_MEMORY;
    } catch (...) {
        return AMBIENT_ERROR_INTERNAL;
    }
}

#ifdef AMBIENT_WITH_RENDER
namespace {
// The host's status (a package that failed to reload, with its reason) in a band at the foot of the
// frame, over the scene that keeps running.
void ShowStatus(const ambient_runtime& runtime) {
    // The font follows the frame height down to a floor of 13: 1080 gives 20, and anything below
    // 702 gives 13. At 1080 the padding is 12, so text 20 high puts the top of the band at 1080 -
    // 20 - 24 = 1036.
    const float fontSize = std::max(13.0f, static_cast<float>(runtime.outputHeight) / 54.0f);
    const Vector2 size = Overlay::TextSize(runtime.statusText, fontSize);
    const float pad = fontSize * 0.6f;
    const float top = static_cast<float>(runtime.outputHeight) - size.y - 2 * pad;
    Overlay::Box(Rect(0, top, static_cast<float>(runtime.outputWidth), size.y + 2 * pad),
                 Color(0.08f, 0.02f, 0.02f, 0.82f));
    Overlay::Text(Vector2(pad, top + pad), runtime.statusText, Color(1.0f, 0.72f, 0.55f, 1.0f), fontSize);
}
}  // namespace
#endif

// Replaces the stored status; an empty text clears it, and ambient_frame then draws no band. The
// text appears with the next frame, and lastError is left alone.
AMBIENT_API ambient_result ambient_set_status_text(ambient_runtime* runtime, const char* text, size_t len) {
    if (!runtime || (!text && len != 0)) return AMBIENT_ERROR_INVALID_ARGUMENT;
    if (len > AMBIENT_MAX_MESSAGE_BYTES) return AMBIENT_ERROR_TOO_LARGE;
    try {
        runtime->statusText.assign(text ? text : "", len);
        return AMBIENT_OK;
    } catch (const std::bad_alloc&) {
        return AMBIENT_ERROR_OUT_OF_MEMORY;
    }
}

// Advances the runtime by one step. The pointer is refreshed first, then given to the inspector
// and to Input, and the status band is queued, all before app->Frame, so that this frame already
// works with them.
AMBIENT_API ambient_result ambient_frame(ambient_runtime* runtime, double seconds) {
    if (!runtime) return AMBIENT_ERROR_INVALID_ARGUMENT;
    runtime->lastError.clear();
    // isfinite turns away NaN, which the comparison with zero alone would let through.
    if (!std::isfinite(seconds) || seconds < 0.0)
        return Fail(runtime->lastError, AMBIENT_ERROR_INVALID_ARGUMENT,
                    "frame duration must be finite and >= 0");
    try {
        CallScope call(*runtime);
#ifdef AMBIENT_WITH_RENDER
        if (runtime->windowPointer) {
            // Over an inspector panel the pointer works the panel; the visitor stays where it was.
            if (!Overlay::PointerOverPanel())
                runtime->windowPointer->Update(runtime->pointerX, runtime->pointerY);
            if (runtime->inspector) {
                Overlay::Pointer pointer;
                runtime->windowPointer->Cursor(pointer.x, pointer.y, pointer.buttons);
                // The overlay works in pixels while the window pointer gives fractions: 0.25 of a
                // 1920 wide output is 480.
                pointer.x *= static_cast<float>(runtime->outputWidth);
                pointer.y *= static_cast<float>(runtime->outputHeight);
                pointer.wheel = runtime->windowPointer->TakeWheelSteps();
                Overlay::SetPointer(pointer);
            }
        }
#endif
        // Done in builds without rendering too, where the position comes from ambient_set_pointer.
        Input::SetPointerPosition(Vector2(runtime->pointerX, runtime->pointerY));
#ifdef AMBIENT_WITH_RENDER
        // Needs an open output, since the band is laid out from outputWidth and outputHeight,
        // which are zero until then.
        if (!runtime->statusText.empty() && runtime->output) ShowStatus(*runtime);
#endif
        runtime->app->Frame(seconds);
        return AMBIENT_OK;
    } catch (...) {
        return FromCurrentException(runtime->lastError);
    }
}

// A null callback turns delivery off. `user` is handed back to the callback unchanged.
AMBIENT_API ambient_result ambient_set_host_callback(ambient_runtime* runtime, ambient_host_callback callback,
                                                     void* user) {
    if (!runtime) return AMBIENT_ERROR_INVALID_ARGUMENT;
    runtime->lastError.clear();
    runtime->host.Set(callback, user);
    return AMBIENT_OK;
}

// The pointer leads into the stored string, so it holds only until a later call changes that text;
// a host that wants to keep it must copy it. With a null runtime it gives this thread's last
// create failure.
AMBIENT_API const char* ambient_last_error(const ambient_runtime* runtime) {
    return runtime ? runtime->lastError.c_str() : g_createError.c_str();
}

// Queues one radar frame. Like ambient_post_message it reports by code alone and does not write
// lastError. A null text with length 0 queues an empty frame.
AMBIENT_API ambient_result ambient_post_radar_frame(ambient_runtime* runtime, const char* text, size_t len) {
    if (!runtime || (!text && len != 0)) return AMBIENT_ERROR_INVALID_ARGUMENT;
    if (!HostInputQueue::Fits(len)) return AMBIENT_ERROR_TOO_LARGE;
    try {
        return FromPost(runtime->app->PostRadarFrame(text ? std::string(text, len) : std::string()));
    } catch (const std::bad_alloc&) {
        return AMBIENT_ERROR_OUT_OF_MEMORY;
    } catch (...) {
        return AMBIENT_ERROR_INTERNAL;
    }
}

// The runtime is const here, so a failure is told by the code only and lastError keeps its earlier
// text.
AMBIENT_API ambient_result ambient_state_hash(const ambient_runtime* runtime, uint64_t* hash) {
    if (!runtime || !hash) return AMBIENT_ERROR_INVALID_ARGUMENT;
    try {
        *hash = StateHash(runtime->app->GetRuntime());
        return AMBIENT_OK;
    } catch (const std::bad_alloc&) {
        return AMBIENT_ERROR_OUT_OF_MEMORY;
    } catch (...) {
        return AMBIENT_ERROR_INTERNAL;
    }
}

AMBIENT_API ambient_result ambient_target_frame_rate(ambient_runtime* runtime, int* fps) {
    if (!runtime || !fps) return AMBIENT_ERROR_INVALID_ARGUMENT;
    CallScope call(*runtime);
    // The call names no runtime; the scope above decides whose rate is read. Zero and negative
    // targets both come back as 0.
    const int target = Application::TargetFrameRate();
    *fps = target > 0 ? target : 0;
    return AMBIENT_OK;
}

AMBIENT_API ambient_result ambient_set_diagnostics_overlay(ambient_runtime* runtime, int enabled) {
    if (!runtime) return AMBIENT_ERROR_INVALID_ARGUMENT;
    runtime->lastError.clear();
    try {
        CallScope call(*runtime);
        if (enabled)
            DiagnosticsOverlay::Show(runtime->app->GetRuntime());
        else
            DiagnosticsOverlay::Hide(runtime->app->GetRuntime());
        return AMBIENT_OK;
    } catch (...) {
        return FromCurrentException(runtime->lastError);
    }
}

AMBIENT_API ambient_result ambient_set_inspector(ambient_runtime* runtime, int enabled) {
    if (!runtime) return AMBIENT_ERROR_INVALID_ARGUMENT;
    runtime->lastError.clear();
    try {
        CallScope call(*runtime);
#ifdef AMBIENT_WITH_RENDER
        // Asking for the state that already holds does nothing, so enabling twice keeps the
        // selection and the edits. Disabling destroys the panels together with any edits not yet
        // taken.
        if (enabled && !runtime->inspector) {
            runtime->inspector = std::make_unique<AuthoringPanels>();
            Overlay::SetPanels([runtime] { runtime->inspector->Build(runtime->app->GetRuntime()); });
        } else if (!enabled && runtime->inspector) {
            // The panel callback uses runtime->inspector, so it is taken out before the inspector
            // goes; in the other order it could be left pointing at nothing.
            Overlay::SetPanels({});
            runtime->inspector.reset();
        }
        return AMBIENT_OK;
#else
        (void)enabled;
        return Fail(runtime->lastError, AMBIENT_ERROR_INVALID_ARGUMENT, "this build renders nothing");
#endif
    } catch (...) {
        return FromCurrentException(runtime->lastError);
    }
}

AMBIENT_API ambient_result ambient_inspector_select(ambient_runtime* runtime, const char* path) {
    if (!runtime || !path) return AMBIENT_ERROR_INVALID_ARGUMENT;
    runtime->lastError.clear();
#ifdef AMBIENT_WITH_RENDER
    try {
        CallScope call(*runtime);
        if (!runtime->inspector)
            return Fail(runtime->lastError, AMBIENT_ERROR_INVALID_ARGUMENT, "the inspector is not shown");
        if (!runtime->inspector->Select(runtime->app->GetRuntime(), path))
            return Fail(runtime->lastError, AMBIENT_ERROR_INVALID_ARGUMENT,
                        std::string("no object at ") + path);
        return AMBIENT_OK;
    } catch (...) {
        return FromCurrentException(runtime->lastError);
    }
#else
    return Fail(runtime->lastError, AMBIENT_ERROR_INVALID_ARGUMENT, "this build renders nothing");
#endif
}

// Works in two steps: a call without enough room reports the length and leaves the request
// pending, and a call with room copies the JSON and clears the request. A length of 0 with an OK
// result means that no save is waiting.
AMBIENT_API ambient_result ambient_take_inspector_save(ambient_runtime* runtime, char* json, size_t capacity,
                                                       size_t* length) {
    if (!runtime || !length) return AMBIENT_ERROR_INVALID_ARGUMENT;
    runtime->lastError.clear();
    *length = 0;
    if (json && capacity > 0) json[0] = '\0';
#ifdef AMBIENT_WITH_RENDER
    try {
        if (!runtime->inspector || !runtime->inspector->SaveRequested()) return AMBIENT_OK;
        const std::string text = runtime->inspector->EditsJson();
        *length = text.size();
        // Room for the NUL is needed as well: 100 bytes of JSON take a capacity of at least 101.
        if (!json || capacity <= text.size()) return AMBIENT_OK;  // asked again with room, once known
        std::memcpy(json, text.data(), text.size());
        json[text.size()] = '\0';
        // Clears only the request; the edits stay in the panels, so the next save holds them
        // again.
        runtime->inspector->ClearSaveRequest();
        return AMBIENT_OK;
    } catch (...) {
        return FromCurrentException(runtime->lastError);
    }
#else
    (void)capacity;
    return AMBIENT_OK;
#endif
}

AMBIENT_API ambient_result ambient_get_pointer(ambient_runtime* runtime, float* x, float* y, float* wheel) {
    if (!runtime) return AMBIENT_ERROR_INVALID_ARGUMENT;
    float clicks = 0.0f;
#ifdef AMBIENT_WITH_RENDER
    if (runtime->windowPointer) {
        // Refreshed here too, so a host can follow the window's pointer without running a frame.
        // Without a window, x and y are the stored values and the wheel reads 0.
        runtime->windowPointer->Update(runtime->pointerX, runtime->pointerY);
        clicks = runtime->windowPointer->WheelClicks();
    }
#endif
    if (x) *x = runtime->pointerX;
    if (y) *y = runtime->pointerY;
    if (wheel) *wheel = clicks;
    return AMBIENT_OK;
}

// Only stores the position; the scene gets it with the next ambient_frame. With a window open, the
// window pointer's update there works on the same two fields.
AMBIENT_API ambient_result ambient_set_pointer(ambient_runtime* runtime, float x, float y) {
    if (!runtime || !std::isfinite(x) || !std::isfinite(y)) return AMBIENT_ERROR_INVALID_ARGUMENT;
    runtime->pointerX = x;
    runtime->pointerY = y;
    return AMBIENT_OK;
}

AMBIENT_API ambient_result ambient_set_key(ambient_runtime* runtime, const char* key, int down) {
    if (!runtime) return AMBIENT_ERROR_INVALID_ARGUMENT;
    runtime->lastError.clear();
    if (!key) return Fail(runtime->lastError, AMBIENT_ERROR_INVALID_ARGUMENT, "key is NULL");
    try {
        // Keys are named by text, so an unknown name is refused with that name in the error and no
        // key state changes.
        const std::optional<KeyCode> code = KeyCodeFromName(key);
        if (!code)
            return Fail(runtime->lastError, AMBIENT_ERROR_INVALID_ARGUMENT,
                        std::string("unknown key \"") + key + "\"");
        CallScope call(*runtime);
        Input::SetKey(*code, down != 0);
        return AMBIENT_OK;
    } catch (...) {
        return FromCurrentException(runtime->lastError);
    }
}

AMBIENT_API ambient_result ambient_set_pointer_button(ambient_runtime* runtime, int button, int down) {
    if (!runtime) return AMBIENT_ERROR_INVALID_ARGUMENT;
    runtime->lastError.clear();
    // Checked here because the host passes a plain int; nothing reaches Input for a button out of
    // range.
    if (button < 0 || button >= Input::MOUSE_BUTTON_COUNT)
        return Fail(runtime->lastError, AMBIENT_ERROR_INVALID_ARGUMENT, "pointer button must be 0, 1 or 2");
    CallScope call(*runtime);
    Input::SetMouseButton(button, down != 0);
    return AMBIENT_OK;
}

// Makes a run repeatable by fixing both sources that scenes may draw on: the random generator and
// the wall clock.
AMBIENT_API ambient_result ambient_set_seed(ambient_runtime* runtime, uint32_t seed) {
    if (!runtime) return AMBIENT_ERROR_INVALID_ARGUMENT;
    runtime->lastError.clear();
    // The generator's state is the current runtime's.
    CallScope call(*runtime);
    // 2026-01-01 00:00:00 UTC: a fixed instant, so that scenes seeding from the clock repeat too.
    constexpr std::int64_t EPOCH_MS = 1'767'225'600'000;
    Clock& clock = runtime->app->GetRuntime().GetClock();
    // The seed also shifts the start by that many milliseconds, so different seeds give
    // clock-seeded scenes different values.
    const std::int64_t start = EPOCH_MS + seed;
    // Wall time now follows the runtime's unscaled time and not the machine's clock: with seed 7,
    // after 2.5 seconds, it reads 1'767'225'600'000 + 7 + 2500 = 1'767'225'602'507.
    clock.SetWallClock([&clock, start] {
        return start + static_cast<std::int64_t>(std::llround(clock.UnscaledTime() * 1000.0));
    });
    Random::InitState(static_cast<int>(seed));
    return AMBIENT_OK;
}

AMBIENT_API ambient_result ambient_set_local_time(ambient_runtime* runtime, double seconds_of_day,
                                                  double rate) {
    if (!runtime) return AMBIENT_ERROR_INVALID_ARGUMENT;
    runtime->lastError.clear();
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(seconds_of_day >= 0.0 && seconds_of_day < 86400.0))
        return Fail(runtime->lastError, AMBIENT_ERROR_INVALID_ARGUMENT,
                    "seconds_of_day must be from 0 to below 86400");
    // A rate of 0 is accepted; negative, infinite and NaN rates are not.
    if (!(rate >= 0.0 && std::isfinite(rate)))
        return Fail(runtime->lastError, AMBIENT_ERROR_INVALID_ARGUMENT, "rate must be 0 or more");
    CallScope call(*runtime);
    // The clock counts in milliseconds: half past six is 23400 seconds and goes in as 23400000.
    LocalClock::Of(runtime->app->GetRuntime()).Set(seconds_of_day * 1000.0, rate);
    return AMBIENT_OK;
}

AMBIENT_API ambient_result ambient_get_local_time(ambient_runtime* runtime, double* seconds_of_day) {
    if (!runtime || !seconds_of_day) return AMBIENT_ERROR_INVALID_ARGUMENT;
    runtime->lastError.clear();
    CallScope call(*runtime);
    *seconds_of_day = LocalClock::Of(runtime->app->GetRuntime()).MillisecondsOfDay() / 1000.0;
    return AMBIENT_OK;
}

AMBIENT_API ambient_result ambient_scene_snapshot(ambient_runtime* runtime, char* json, size_t capacity,
                                                  size_t* length) {
    if (!runtime) return AMBIENT_ERROR_INVALID_ARGUMENT;
    runtime->lastError.clear();
    try {
        CallScope call(*runtime);
        // A new snapshot is taken on each call, so its length may differ from one asked for
        // earlier if the scene has moved on. Text that does not fit is cut, and `length` shows by
        // how much.
        CopyText(SceneSnapshot(runtime->app->GetRuntime()), json, capacity, length);
        return AMBIENT_OK;
    } catch (...) {
        return FromCurrentException(runtime->lastError);
    }
}

// Takes no runtime, so there is no lastError to fill.
AMBIENT_API ambient_result ambient_startup_timeline(char* text, size_t capacity, size_t* length) {
    try {
        CopyText(StartupTimeline::Summary(), text, capacity, length);
        return AMBIENT_OK;
    } catch (...) {
        return AMBIENT_ERROR_OUT_OF_MEMORY;
    }
}

AMBIENT_API ambient_result ambient_check_package(ambient_runtime* runtime, const char* path) {
    if (!runtime) return AMBIENT_ERROR_INVALID_ARGUMENT;
    runtime->lastError.clear();
    if (!path) return Fail(runtime->lastError, AMBIENT_ERROR_INVALID_ARGUMENT, "no package path");
    try {
        CallScope call(*runtime);
        // Looked up under the scope above, so that the package is judged by this runtime's limits;
        // without a manager the default limits apply.
        const PackageManager* packages = PackageManager::Current();
        // A scratch runtime of its own: the check builds the scenes as a dry run.
        const std::vector<PackageError> problems =
            PackageChecker::Check(path, nullptr, packages ? packages->Limits() : PackageLimits{});
        if (problems.empty()) return AMBIENT_OK;
        std::string text;
        // Joins the problems one to a line, so that the host gets all of them from
        // ambient_last_error after one call.
        for (const PackageError& p : problems) text += (text.empty() ? "" : "\n") + std::string(p.what());
        return Fail(runtime->lastError, AMBIENT_ERROR_INVALID_ARGUMENT, text);
    } catch (...) {
        return FromCurrentException(runtime->lastError);
    }
}

#ifdef AMBIENT_WITH_RENDER

AMBIENT_API ambient_result ambient_output_open(ambient_runtime* runtime,
                                               const ambient_output_options* options) {
    if (!runtime) return AMBIENT_ERROR_INVALID_ARGUMENT;
    runtime->lastError.clear();
    // `width` is the first optional field: options shorter than its offset are refused.
    if (!options || options->size < offsetof(ambient_output_options, width))
        return Fail(runtime->lastError, AMBIENT_ERROR_INVALID_ARGUMENT, "output options are missing");
    if (runtime->output)
        return Fail(runtime->lastError, AMBIENT_ERROR_INVALID_ARGUMENT, "output is already open");
    ambient_output_options o{};
    // Fields past the end of a shorter struct stay zero, and zero below means the default of
    // RenderOutput::Options.
    std::memcpy(&o, options, std::min(options->size, sizeof o));
    RenderOutput::Options ro;
    if (o.width) ro.width = o.width;
    if (o.height) ro.height = o.height;
    if (o.out) ro.out = o.out;
    ro.window = o.window != 0;
    if (o.frames_per_second) ro.framesPerSecond = o.frames_per_second;
    if (o.samples) ro.samples = o.samples;
    ro.timeGpu = o.time_gpu != 0;
    ro.warmupThreads = o.warmup_threads;
    // Checked after the defaults are merged in, so the limits hold for the values really used, and
    // before any output is created.
    if (ro.width < 1 || ro.height < 1 || ro.width > 16384 || ro.height > 16384 || ro.framesPerSecond < 1 ||
        ro.samples < 1 || ro.warmupThreads < 0 || ro.warmupThreads > 64)
        return Fail(runtime->lastError, AMBIENT_ERROR_INVALID_ARGUMENT,
                    "output size, rate, samples or warm-up threads out of range");
    try {
        CallScope call(*runtime);
        runtime->output = std::make_unique<RenderOutput>(ro);
        runtime->output->Attach(runtime->app->GetRuntime());
        runtime->outputActive = true;
        // Only a window has a pointer of its own; otherwise the position stays what
        // ambient_set_pointer gave.
        if (ro.window) runtime->windowPointer = std::make_unique<WindowPointer>();
        runtime->outputWidth = ro.width;
        runtime->outputHeight = ro.height;
        return AMBIENT_OK;
    } catch (const OutputBusyError& e) {
        return Fail(runtime->lastError, AMBIENT_ERROR_BUSY, e.what());
    } catch (...) {
        // A failure after the output was stored must clear it again, or the next attempt would be
        // refused as already open.
        runtime->windowPointer.reset();
        runtime->output.reset();
        return FromCurrentException(runtime->lastError);
    }
}

AMBIENT_API ambient_result ambient_output_set_active(ambient_runtime* runtime, int active) {
    if (!runtime || !runtime->output) return AMBIENT_ERROR_INVALID_ARGUMENT;
    // Comparing truth values makes 1 and 2 the same request, and a repeated one does nothing.
    if ((active != 0) == runtime->outputActive) return AMBIENT_OK;
    runtime->outputActive = active != 0;
    if (runtime->outputActive)
        runtime->output->Attach(runtime->app->GetRuntime());
    else
        runtime->app->GetRuntime().SetRenderHook({});
    // The output itself is kept when rendering is paused, so switching back only attaches it
    // again.
    return AMBIENT_OK;
}

// With no output there is nothing that could ask to stop, so the answer is 1. A failure answers 0,
// which ends a host loop that runs on this value.
AMBIENT_API int ambient_output_keep_running(ambient_runtime* runtime) {
    if (!runtime || !runtime->output) return 1;
    try {
        return runtime->output->KeepRunning() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

AMBIENT_API ambient_result ambient_output_finish(ambient_runtime* runtime) {
    if (!runtime || !runtime->output) return AMBIENT_ERROR_INVALID_ARGUMENT;
    runtime->lastError.clear();
    try {
        CallScope call(*runtime);
        // The output object stays in place afterwards, so a second ambient_output_open is still
        // refused.
        runtime->output->Finish();
        return AMBIENT_OK;
    } catch (...) {
        return FromCurrentException(runtime->lastError);
    }
}

AMBIENT_API ambient_result ambient_output_stats(const ambient_runtime* runtime, ambient_render_stats* stats) {
    if (!runtime || !runtime->output || !stats || stats->size < offsetof(ambient_render_stats, milliseconds))
        return AMBIENT_ERROR_INVALID_ARGUMENT;
    const RenderStats& s = runtime->output->Stats();
    ambient_render_stats out{};
    // Only as many bytes as the host's struct holds are copied back, and `size` tells it how many
    // that was.
    out.size = std::min(stats->size, sizeof out);
    out.milliseconds = s.milliseconds;
    out.draw_calls = s.drawCalls;
    out.renderers = s.renderers;
    out.vertices = s.vertices;
    out.gpu_wait_milliseconds = s.gpuWaitMilliseconds;
    out.readback_milliseconds = s.readbackMilliseconds;
    out.encode_milliseconds = s.encodeMilliseconds;
    out.texture_bytes = TextureMemory::TotalBytes();
    std::memcpy(stats, &out, out.size);
    return AMBIENT_OK;
}

AMBIENT_API ambient_result ambient_output_read_pixels(ambient_runtime* runtime, uint8_t* rgba,
                                                      size_t capacity, int* width, int* height) {
    if (!runtime || !runtime->output) return AMBIENT_ERROR_INVALID_ARGUMENT;
    runtime->lastError.clear();
    const RenderTexture& target = runtime->output->Target();
    // Four bytes per pixel: 1920 by 1080 needs 8294400. The casts come before the multiplication,
    // so it is not done in int.
    const size_t needed = static_cast<size_t>(target.Width()) * static_cast<size_t>(target.Height()) * 4;
    if (width) *width = target.Width();
    if (height) *height = target.Height();
    // A null buffer asks for the dimensions only, which are filled in above even when the buffer
    // later proves too small.
    if (!rgba) return AMBIENT_OK;
    if (capacity < needed)
        return Fail(runtime->lastError, AMBIENT_ERROR_INVALID_ARGUMENT, "pixel buffer is too small");
    try {
        target.ReadPixels(runtime->pixels);
        std::memcpy(rgba, runtime->pixels.data(), needed);
        return AMBIENT_OK;
    } catch (...) {
        return FromCurrentException(runtime->lastError);
    }
}

#else

namespace {
// Gives the host a readable reason, which needs a runtime to hold it.
ambient_result NoRenderer(ambient_runtime* runtime) {
    if (!runtime) return AMBIENT_ERROR_INVALID_ARGUMENT;
    return Fail(runtime->lastError, AMBIENT_ERROR_INTERNAL, "this runtime was built without rendering");
}
}  // namespace

AMBIENT_API ambient_result ambient_output_open(ambient_runtime* runtime, const ambient_output_options*) {
    return NoRenderer(runtime);
}
// This stub and those below answer as the rendering build does when no output is open, so a host
// needs no separate case for them.
AMBIENT_API ambient_result ambient_output_set_active(ambient_runtime*, int) {
    return AMBIENT_ERROR_INVALID_ARGUMENT;
}
AMBIENT_API int ambient_output_keep_running(ambient_runtime*) {
    return 1;
}
AMBIENT_API ambient_result ambient_output_finish(ambient_runtime*) {
    return AMBIENT_ERROR_INVALID_ARGUMENT;
}
AMBIENT_API ambient_result ambient_output_stats(const ambient_runtime*, ambient_render_stats*) {
    return AMBIENT_ERROR_INVALID_ARGUMENT;
}
AMBIENT_API ambient_result ambient_output_read_pixels(ambient_runtime*, uint8_t*, size_t, int*, int*) {
    return AMBIENT_ERROR_INVALID_ARGUMENT;
}

#endif

}  // extern "C"
