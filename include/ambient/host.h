/* The runtime's C interface for embedding hosts.
 *
 * One opaque runtime per handle. A process may hold several runtimes at once, created and destroyed
 * from any threads: each has its own scenes, packages, clock, input, radar feed and host callback,
 * and neither sees the other's. A runtime's log callback receives the lines logged during calls into
 * that runtime, and the lines of background work that belongs to no call (package reading threads).
 * Strings passed in are copied before a call returns; strings passed to
 * callbacks live for that call only. Every call on a runtime except ambient_post_message and
 * ambient_post_radar_frame must come from the thread that advances its frames, and its callbacks run
 * on that thread. Runtimes that draw (ambient_output_open) share the process's one GL context: draw
 * them all from one thread. Offscreen outputs of several runtimes draw side by side in it, each
 * runtime's frames the same as if it ran alone; a window's context is its own, so a window opens
 * only while no other runtime has an output open, and no output opens while another runtime's
 * window is (AMBIENT_ERROR_BUSY, the other output untouched). No C++ exception crosses this
 * interface: failures come back as result codes, with a text from ambient_last_error. */
#ifndef AMBIENT_HOST_H
#define AMBIENT_HOST_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(AMBIENT_BUILDING_LIBRARY)
#define AMBIENT_API __attribute__((visibility("default")))
#else
#define AMBIENT_API
#endif

/* Raised when the interface changes incompatibly. */
#define AMBIENT_API_VERSION 1

typedef enum ambient_result {
    AMBIENT_OK = 0,
    AMBIENT_ERROR_INVALID_ARGUMENT = 1,
    AMBIENT_ERROR_VERSION = 2, /* config from a newer interface, or one this runtime cannot read */
    AMBIENT_ERROR_BUSY = 3,    /* ambient_output_open: a window beside another runtime's output, or an
                                  output beside another runtime's window */
    AMBIENT_ERROR_OUT_OF_MEMORY = 4,
    AMBIENT_ERROR_INTERNAL = 5,
    AMBIENT_ERROR_TOO_LARGE = 6, /* a posted message over AMBIENT_MAX_MESSAGE_BYTES; not queued */
    AMBIENT_ERROR_QUEUE_FULL = 7 /* posting would take the queue over AMBIENT_MAX_QUEUED_BYTES; not
                                    queued: post it again once a frame has run */
} ambient_result;

/* Host input limits. A posted message (target, method and text together) or radar frame may hold at
 * most AMBIENT_MAX_MESSAGE_BYTES; everything waiting for the next frame, messages and radar frames
 * together, at most AMBIENT_MAX_QUEUED_BYTES, each entry counting AMBIENT_QUEUED_ENTRY_BYTES on top
 * of its bytes. A post over a limit fails with its own result code and changes nothing. */
#define AMBIENT_MAX_MESSAGE_BYTES (4u << 20)
#define AMBIENT_MAX_QUEUED_BYTES (32u << 20)
#define AMBIENT_QUEUED_ENTRY_BYTES 128u

typedef enum ambient_log_level {
    AMBIENT_LOG_INFO = 0,
    AMBIENT_LOG_WARNING = 1,
    AMBIENT_LOG_ERROR = 2
} ambient_log_level;

typedef struct ambient_runtime ambient_runtime;

/* A runtime → host callback ("onUnitySceneLoadedSuccessfully", ...). `method` is NUL-terminated;
 * `text` holds `len` bytes and is NUL-terminated as well. */
typedef void (*ambient_host_callback)(void* user, const char* method, const char* text, size_t len);

/* One engine log line, from whichever thread logged it. */
typedef void (*ambient_log_callback)(void* user, ambient_log_level level, const char* line, size_t len);

/* Starts with its own size and only grows at the end, so an older host's smaller struct still
 * reads correctly. Zero-initialise, set `size = sizeof(ambient_config)`, then fill what you need. */
typedef struct ambient_config {
    size_t size;
    /* Engine log lines to stderr (non-zero) or not (zero). */
    int log_to_stderr;
    ambient_log_callback log_callback; /* optional */
    void* log_user;
} ambient_config;

AMBIENT_API int ambient_api_version(void);

/* `config` may be NULL for the defaults. On failure *out is NULL and ambient_last_error(NULL) says why.
 * Safe from several threads at once. Engine lines go to stderr while no live runtime was created
 * with log_to_stderr zero. */
AMBIENT_API ambient_result ambient_runtime_create(const ambient_config* config, ambient_runtime** out);
/* Destroys every scene (their destruction callbacks still reach the attached host). NULL is ignored. */
AMBIENT_API void ambient_runtime_destroy(ambient_runtime* runtime);

/* Queues a message for `method` of the object named `target`, delivered between frames. `text`
 * holds `len` bytes (it need not be NUL-terminated). Messages and radar frames are delivered in the
 * order they were posted. Safe from any thread. AMBIENT_ERROR_TOO_LARGE or AMBIENT_ERROR_QUEUE_FULL
 * past the host input limits above. */
AMBIENT_API ambient_result ambient_post_message(ambient_runtime* runtime, const char* target,
                                                const char* method, const char* text, size_t len);

/* Runs one frame of `seconds` (finite, >= 0): queued messages, fixed steps, updates, routines. */
AMBIENT_API ambient_result ambient_frame(ambient_runtime* runtime, double seconds);

/* The host that receives the runtime's callbacks; NULL detaches it. Without a host every callback
 * is still logged. */
AMBIENT_API ambient_result ambient_set_host_callback(ambient_runtime* runtime, ambient_host_callback callback,
                                                     void* user);

/* The last failure on this runtime (or, for NULL, the last failed create on this thread); empty
 * text when none. Valid until the next call on the same runtime. */
AMBIENT_API const char* ambient_last_error(const ambient_runtime* runtime);

/* ---- Added in later releases; appended so older hosts keep linking. ---- */

/* Queues one radar frame (JSON) for "UpdateData" of the scene's radar owner, whatever its scene names
 * that object. Resolved when delivered between frames, in post order with the messages; without a
 * radar owner the frame is dropped with a warning. Safe from any thread. The limits of
 * ambient_post_message apply. */
AMBIENT_API ambient_result ambient_post_radar_frame(ambient_runtime* runtime, const char* text, size_t len);

/* Where rendered frames go. Zero-initialise, set `size = sizeof(ambient_output_options)`; zero fields
 * take the defaults. Grows only at the end, like ambient_config. */
typedef struct ambient_output_options {
    size_t size;
    int width;             /* default 1920 */
    int height;            /* default 1080 */
    const char* out;       /* FILE.mp4, FILE.png or DIR/; NULL or empty: nothing is written */
    int window;            /* non-zero: show frames in a desktop window (Esc closes it) */
    int frames_per_second; /* of a written video; default 30 */
    int samples;           /* per pixel; default 4 */
    int time_gpu;          /* non-zero: wait for the GPU after drawing, to report its time apart */
    int warmup_threads;    /* threads drawing the package's materials and the first frame's states
                            * ahead of the frame thread, for drivers that compile per draw state
                            * with a cold shader cache; 0 (the default): none. The player uses the
                            * hardware's threads, at most 8: with a warm cache the warm-up stops
                            * after one draw, with a cold one it halves the first frame's time */
} ambient_output_options;

/* Opens a GL context (or window) and draws every later frame after its after-frame hooks. At most one
 * output per runtime. Without an output the runtime renders nothing and needs no GL. An offscreen
 * output draws in the context the other runtimes' outputs draw in (the process's one; it goes with
 * the last output). AMBIENT_ERROR_BUSY, with the reason in ambient_last_error and nothing changed,
 * for a window while another runtime has an output open, or any output while another runtime's
 * window is open. */
AMBIENT_API ambient_result ambient_output_open(ambient_runtime* runtime,
                                               const ambient_output_options* options);
/* Zero: frames are not drawn or written (e.g. while waiting for a load); non-zero (the default): they are. */
AMBIENT_API ambient_result ambient_output_set_active(ambient_runtime* runtime, int active);
/* Zero once the window was closed; non-zero otherwise (and without a window). */
AMBIENT_API int ambient_output_keep_running(ambient_runtime* runtime);
/* Completes the output file. */
AMBIENT_API ambient_result ambient_output_finish(ambient_runtime* runtime);

/* What drawing the last frame cost. Set `size = sizeof(ambient_render_stats)`. */
typedef struct ambient_render_stats {
    size_t size;
    double milliseconds; /* wall time of drawing (issuing the GL calls; with time_gpu, not the GPU's) */
    int draw_calls;
    int renderers;
    int vertices;
    double gpu_wait_milliseconds; /* glFinish after drawing; 0 unless time_gpu was set */
    double readback_milliseconds; /* reading the frame back for the output file */
    double encode_milliseconds;   /* writing a frame to the file, beside the frame thread */
    int64_t texture_bytes;        /* held by every live texture and render target of the process */
} ambient_render_stats;
AMBIENT_API ambient_result ambient_output_stats(const ambient_runtime* runtime, ambient_render_stats* stats);

/* The last drawn frame as RGBA8, top row first. `*width`/`*height` receive its size; `rgba` may be
 * NULL to ask for the size only, otherwise it must hold width * height * 4 bytes (`capacity`). */
AMBIENT_API ambient_result ambient_output_read_pixels(ambient_runtime* runtime, uint8_t* rgba,
                                                      size_t capacity, int* width, int* height);

/* The development pointer: normalised screen position ((0, 0) bottom left) and the mouse wheel's
 * total clicks since the output opened. Follows the window's cursor when there is one; otherwise it
 * stays where ambient_set_pointer put it (the centre at first). */
AMBIENT_API ambient_result ambient_get_pointer(ambient_runtime* runtime, float* x, float* y, float* wheel);
AMBIENT_API ambient_result ambient_set_pointer(ambient_runtime* runtime, float x, float y);

/* Development keys and pointer buttons, reported as they change; `down` non-zero while held. `key`
 * is a key's name: "Space", "Return", "Escape", "Tab", "Backspace", "UpArrow", "DownArrow",
 * "LeftArrow", "RightArrow", "LeftShift", "RightShift", "LeftControl", "RightControl", "A" to "Z",
 * "Alpha0" to "Alpha9". `button` is 0 (primary), 1 (secondary) or 2 (middle). Scene code sees a
 * change from the next ambient_frame on; a press and a release between two frames still counts as a
 * press. A window opened by ambient_output_open reports its own keys and buttons as well. */
AMBIENT_API ambient_result ambient_set_key(ambient_runtime* runtime, const char* key, int down);
AMBIENT_API ambient_result ambient_set_pointer_button(ambient_runtime* runtime, int button, int down);

/* A hash of everything a replay must reproduce (every object and registered component field, the
 * clock, the random state): two runs of the same inputs give the same value, whatever other runtimes
 * did meanwhile. For determinism checks. */
AMBIENT_API ambient_result ambient_state_hash(const ambient_runtime* runtime, uint64_t* hash);

/* Makes a run reproducible from its inputs: seeds the engine's random generator with `seed` and
 * replaces the wall clock (which scenes may seed from) by one that reads 2026-01-01 00:00:00 UTC
 * plus `seed` milliseconds when the runtime starts and advances with its unscaled time. Call it
 * before the first frame. */
AMBIENT_API ambient_result ambient_set_seed(ambient_runtime* runtime, uint32_t seed);

/* The device's local time of day that scenes following the day read (by default the wall clock in
 * the process's time zone). ambient_set_local_time makes it read `seconds_of_day` (0 to 86400,
 * exclusive) now and move on `rate` seconds of day per second of the runtime's unscaled time: 0
 * holds it, 1 runs as a clock, 60 runs a day in 24 minutes. ambient_get_local_time reads it. */
AMBIENT_API ambient_result ambient_set_local_time(ambient_runtime* runtime, double seconds_of_day,
                                                  double rate);
AMBIENT_API ambient_result ambient_get_local_time(ambient_runtime* runtime, double* seconds_of_day);

/* The state of every live scene object as JSON text: name, path, active flag, world position,
 * rotation and scale, and each component's registered fields as scene files spell them. At most
 * `capacity` bytes, a terminating NUL included, go to `json`; `*length` receives the text's full
 * length without the NUL, so `json` needs `*length + 1` bytes. `json` may be NULL to ask for the
 * length only. */
AMBIENT_API ambient_result ambient_scene_snapshot(ambient_runtime* runtime, char* json, size_t capacity,
                                                  size_t* length);

/* The process's start-up so far, phase by phase, as "PHASE N ms, PHASE N ms, ..." in the order the
 * phases happened, each in milliseconds since the process started (graphics up, package read,
 * shaders ready, scene created, first frame drawn, ...). Filled in as ambient_scene_snapshot fills
 * its text; safe from any thread. */
AMBIENT_API ambient_result ambient_startup_timeline(char* text, size_t capacity, size_t* length);

/* Whether the package at `path` (a package file, or a package's source folder) would load into this
 * runtime, checked without touching the running scene: AMBIENT_OK, or AMBIENT_ERROR_INVALID_ARGUMENT
 * with every problem (file, entry, object, field) one per line in ambient_last_error. */
AMBIENT_API ambient_result ambient_check_package(ambient_runtime* runtime, const char* path);

/* The frame rate the running scene asks for (set by its frame-rate limiter) in *fps; 0 when it asks
 * for none. A host that runs frames from its own loop paces them to it. */
AMBIENT_API ambient_result ambient_target_frame_rate(ambient_runtime* runtime, int* fps);

/* Non-zero: a development overlay (the last log lines, the radar images, memory and frame rate) is
 * drawn over every scene from the next frame on; zero removes it. */
AMBIENT_API ambient_result ambient_set_diagnostics_overlay(ambient_runtime* runtime, int enabled);

/* A line or a few (UTF-8, up to AMBIENT_MAX_MESSAGE_BYTES) that the host wants the viewer to read:
 * drawn in a band at the foot of every rendered frame over the running scene until replaced; an
 * empty text (len 0) removes it. The player shows a package that failed to reload this way. */
AMBIENT_API ambient_result ambient_set_status_text(ambient_runtime* runtime, const char* text, size_t len);

/* Non-zero: the authoring panels are drawn over the window from the next frame on (the scene tree,
 * the selected object's components with an editor for every tuning field, the radar's grids and
 * tracking points) and take the window's mouse while it is over them; zero removes them. An edit
 * takes effect at once, as a tuning change from a scene file does. */
AMBIENT_API ambient_result ambient_set_inspector(ambient_runtime* runtime, int enabled);

/* Picks the object at `path` ("Root/Child", as the scene tree shows it) in the inspector;
 * AMBIENT_ERROR_INVALID_ARGUMENT (and nothing changed) when no loaded object is there. */
AMBIENT_API ambient_result ambient_inspector_select(ambient_runtime* runtime, const char* path);

/* After the inspector's "Save" was pressed: the edits made so far as a JSON array of
 * {"object": path, "component": type, "field": name, "value": value} (the latest value of each
 * field once), with its length in *length; the request is consumed once the text fitted in
 * `capacity` (length + 1 with the terminating NUL). Otherwise *length is 0. */
AMBIENT_API ambient_result ambient_take_inspector_save(ambient_runtime* runtime, char* json, size_t capacity,
                                                       size_t* length);

#ifdef __cplusplus
}
#endif

#endif /* AMBIENT_HOST_H */
