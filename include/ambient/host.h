/* The runtime's C interface for embedding hosts.
 *
 * One opaque runtime per handle. Strings passed in are copied before a call returns; strings passed
 * to callbacks live for that call only. Every call except ambient_post_message must come from the
 * thread that advances frames, and callbacks run on that thread. No C++ exception crosses this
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
    AMBIENT_ERROR_BUSY = 3,    /* another runtime is alive in this process */
    AMBIENT_ERROR_OUT_OF_MEMORY = 4,
    AMBIENT_ERROR_INTERNAL = 5
} ambient_result;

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

/* `config` may be NULL for the defaults. On failure *out is NULL and ambient_last_error(NULL) says why. */
AMBIENT_API ambient_result ambient_runtime_create(const ambient_config* config, ambient_runtime** out);
/* Destroys every scene (their destruction callbacks still reach the attached host). NULL is ignored. */
AMBIENT_API void ambient_runtime_destroy(ambient_runtime* runtime);

/* Queues a message for `method` of the object named `target`, delivered between frames. `text`
 * holds `len` bytes (it need not be NUL-terminated). Safe from any thread. */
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

#ifdef __cplusplus
}
#endif

#endif /* AMBIENT_HOST_H */
