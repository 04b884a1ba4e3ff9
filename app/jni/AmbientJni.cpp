// libambient_jni.so: the runtime for a Java host.
#include <jni.h>

#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/capi/AmbientModules.h"
#include "host/AmbientApp.h"
#include "host/facade/AmbientCallbackInterface.h"

namespace {

using namespace ambient;

constexpr const char* HOST_CLASS = "com/orvane/qlx/ambient/lumaview/utils/UnityShimImpl";
constexpr const char* GET_INSTANCE_SIGNATURE = "()Lcom/orvane/qlx/ambient/lumaview/utils/UnityShimImpl;";

// A Java exception is pending on the frame thread. It unwinds the C++ side of the host call; the
// JNI entry point then returns and Java sees the exception.
class JavaExceptionPending : public std::runtime_error {
public:
    explicit JavaExceptionPending(const std::string& method)
        : std::runtime_error("Java exception in host call " + method) {}
};

std::u16string Utf16FromUtf8(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        size_t n = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < s.size()) {
            n = 2;
            cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
        } else if ((c >> 4) == 0xE && i + 2 < s.size()) {
            n = 3;
            cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
        } else if ((c >> 3) == 0x1E && i + 3 < s.size()) {
            n = 4;
            cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) |
                 (s[i + 3] & 0x3Fu);
        }
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                cp = 0xFFFD;
                n = k;
                break;
            }
        i += n;
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? u'\uFFFD'
                                                                          : static_cast<char16_t>(cp));
        }
    }
    return out;
}

// Standard UTF-8 of a Java string (JNI's own UTF form encodes NUL and supplementary characters
// differently, which would not match paths on disk).
std::string Utf8FromJava(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

void ThrowJava(JNIEnv* env, const char* className, const char* message) {
    if (env->ExceptionCheck()) return;
    if (jclass cls = env->FindClass(className)) {
        env->ThrowNew(cls, message);
        env->DeleteLocalRef(cls);
    }
}

// Sends each callback to the host object on the thread running the frame. Nothing is kept between
// calls: the class and the object are looked up each time and released again.
class JavaHost final : public IHostConnection {
public:
    JNIEnv* env = nullptr;  // of the Java thread inside a native call; none outside one

    void Call(std::string_view method, std::string_view text) override {
        if (!env) return;
        const std::string name(method);
        // Calling into Java with an exception pending is not allowed; it fails this call too.
        if (env->ExceptionCheck()) throw JavaExceptionPending(name);

        jclass cls = env->FindClass(HOST_CLASS);
        if (!cls) throw JavaExceptionPending(name);
        jobject host = nullptr;
        jstring arg = nullptr;
        if (jmethodID getInstance = env->GetStaticMethodID(cls, "getInstance", GET_INSTANCE_SIGNATURE)) {
            host = env->CallStaticObjectMethod(cls, getInstance);
            if (!env->ExceptionCheck()) {
                if (!host) {
                    ThrowJava(env, "java/lang/NullPointerException",
                              "UnityShimImpl.getInstance() returned null");
                } else if (jmethodID target = env->GetMethodID(cls, name.c_str(), "(Ljava/lang/String;)V")) {
                    const std::u16string units = Utf16FromUtf8(text);
                    arg = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                                         static_cast<jsize>(units.size()));
                    if (arg) env->CallVoidMethod(host, target, arg);
                }
            }
        }
        const bool failed = env->ExceptionCheck();
        if (arg) env->DeleteLocalRef(arg);
        if (host) env->DeleteLocalRef(host);
        env->DeleteLocalRef(cls);
        if (failed) throw JavaExceptionPending(name);
    }
};

struct JniRuntime {
    JavaHost host;  // outlives the app, which calls it while shutting down
    std::unique_ptr<AmbientApp> app;
};

// Lends the calling thread's JNIEnv to the host for one native call.
class EnvScope {
public:
    EnvScope(JniRuntime& rt, JNIEnv* env) : _host(rt.host), _previous(rt.host.env) { _host.env = env; }
    ~EnvScope() { _host.env = _previous; }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    JavaHost& _host;
    JNIEnv* _previous;
};

JniRuntime* FromHandle(JNIEnv* env, jlong handle) {
    auto* rt = reinterpret_cast<JniRuntime*>(static_cast<intptr_t>(handle));
    if (!rt) ThrowJava(env, "java/lang/IllegalStateException", "runtime is closed");
    return rt;
}

// Failures other than a pending Java exception become a Java exception of their own.
void Translate(JNIEnv* env) {
    try {
        throw;
    } catch (const JavaExceptionPending&) {
    } catch (const std::bad_alloc&) {
        ThrowJava(env, "java/lang/OutOfMemoryError", "native allocation failed");
    } catch (const std::exception& e) {
        ThrowJava(env, "java/lang/IllegalStateException", e.what());
    } catch (...) {
        ThrowJava(env, "java/lang/IllegalStateException", "unknown native failure");
    }
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) {
    return JNI_VERSION_1_6;
}

JNIEXPORT jlong JNICALL Java_ambient_runtime_AmbientRuntime_nativeCreate(JNIEnv* env, jclass) {
    try {
        auto rt = std::make_unique<JniRuntime>();
        EnvScope scope(*rt, env);
        RegisterAllModules();
        rt->app = std::make_unique<AmbientApp>(&rt->host);
        return static_cast<jlong>(reinterpret_cast<intptr_t>(rt.release()));
    } catch (...) {
        Translate(env);
        return 0;
    }
}

JNIEXPORT void JNICALL Java_ambient_runtime_AmbientRuntime_nativeDestroy(JNIEnv* env, jclass, jlong handle) {
    auto* rt = reinterpret_cast<JniRuntime*>(static_cast<intptr_t>(handle));
    if (!rt) return;
    try {
        EnvScope scope(*rt, env);
        rt->app.reset();
    } catch (...) {
        Translate(env);
    }
    delete rt;
}

JNIEXPORT void JNICALL Java_ambient_runtime_AmbientRuntime_nativePostMessage(JNIEnv* env, jclass,
                                                                             jlong handle, jstring target,
                                                                             jstring method, jstring text) {
    JniRuntime* rt = FromHandle(env, handle);
    if (!rt) return;
    if (!target || !method) {
        ThrowJava(env, "java/lang/NullPointerException", "target and method are required");
        return;
    }
    try {
        rt->app->PostMessage(Utf8FromJava(env, target), Utf8FromJava(env, method), Utf8FromJava(env, text));
    } catch (...) {
        Translate(env);
    }
}

JNIEXPORT void JNICALL Java_ambient_runtime_AmbientRuntime_nativeFrame(JNIEnv* env, jclass, jlong handle,
                                                                       jfloat seconds) {
    JniRuntime* rt = FromHandle(env, handle);
    if (!rt) return;
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        ThrowJava(env, "java/lang/IllegalArgumentException", "frame duration must be finite and >= 0");
        return;
    }
    try {
        EnvScope scope(*rt, env);
        rt->app->Frame(seconds);
    } catch (...) {
        Translate(env);
    }
}

}  // extern "C"
