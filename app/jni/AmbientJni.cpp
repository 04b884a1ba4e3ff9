// libambient_jni.so: the runtime for a Java host.
#include <jni.h>

#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/capi/AmbientModules.h"
#include "host/AmbientApp.h"
#include "host/HostInputQueue.h"
#include "host/facade/AmbientCallbackInterface.h"

namespace {

using namespace ambient;

constexpr const char* HOST_CLASS = "com/orvane/qlx/ambient/lumaview/utils/UnityShimImpl";

// A host callback raised a Java exception. It unwinds the C++ side of that host call only: the
// exception was taken off the thread and is thrown again when the native call returns.
class HostCallFailed : public std::runtime_error {
public:
    explicit HostCallFailed(const std::string& method)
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

// The static method `name` taking no arguments, declared by `cls` or a superclass with any object
// type as its result (a host may declare getInstance() to return a supertype of itself). None, with a
// NoSuchMethodError pending, when there is no such method.
jmethodID FindStaticNoArgumentMethod(JNIEnv* env, jclass cls, const char* name) {
    jclass classClass = env->FindClass("java/lang/Class");
    jclass methodClass = env->FindClass("java/lang/reflect/Method");
    if (!classClass || !methodClass) return nullptr;
    jmethodID getDeclaredMethod = env->GetMethodID(
        classClass, "getDeclaredMethod", "(Ljava/lang/String;[Ljava/lang/Class;)Ljava/lang/reflect/Method;");
    jmethodID getSuperclass = env->GetMethodID(classClass, "getSuperclass", "()Ljava/lang/Class;");
    jmethodID isPrimitive = env->GetMethodID(classClass, "isPrimitive", "()Z");
    jmethodID getModifiers = env->GetMethodID(methodClass, "getModifiers", "()I");
    jmethodID getReturnType = env->GetMethodID(methodClass, "getReturnType", "()Ljava/lang/Class;");
    if (!getDeclaredMethod || !getSuperclass || !isPrimitive || !getModifiers || !getReturnType)
        return nullptr;
    jstring methodName = env->NewStringUTF(name);
    jobjectArray noParameters = env->NewObjectArray(0, classClass, nullptr);
    if (!methodName || !noParameters) return nullptr;
    constexpr jint STATIC = 0x0008;  // java.lang.reflect.Modifier.STATIC
    // Walked by hand: Class.getMethod would miss a method that is not public, which JNI calls anyway.
    for (jclass c = cls; c;) {
        jobject method = env->CallObjectMethod(c, getDeclaredMethod, methodName, noParameters);
        if (env->ExceptionCheck()) {
            env->ExceptionClear();  // NoSuchMethodException: on to the superclass
            method = nullptr;
        }
        if (method) {
            const jint modifiers = env->CallIntMethod(method, getModifiers);
            if (env->ExceptionCheck()) return nullptr;
            jobject result = (modifiers & STATIC) ? env->CallObjectMethod(method, getReturnType) : nullptr;
            if (env->ExceptionCheck()) return nullptr;
            const bool primitive = result && env->CallBooleanMethod(result, isPrimitive);
            if (env->ExceptionCheck()) return nullptr;
            if (result && !primitive) return env->FromReflectedMethod(method);
            if (result) env->DeleteLocalRef(result);
            env->DeleteLocalRef(method);
        }
        jclass super = static_cast<jclass>(env->CallObjectMethod(c, getSuperclass));
        if (env->ExceptionCheck()) return nullptr;
        if (c != cls) env->DeleteLocalRef(c);
        c = super;
    }
    ThrowJava(env, "java/lang/NoSuchMethodError",
              (std::string("no static method ") + name + "() returning an object").c_str());
    return nullptr;
}

// Sends each callback to the host object on the thread running the frame. Nothing is kept between
// calls: the class and the object are looked up each time and released again.
class JavaHost final : public IHostConnection {
public:
    JNIEnv* env = nullptr;  // of the Java thread inside a native call; none outside one

    ~JavaHost() override {
        if (_failure && env) env->DeleteGlobalRef(_failure);
    }

    void Call(std::string_view method, std::string_view text) override {
        if (!env) return;
        const std::string name(method);
        if (env->ExceptionCheck()) Keep();  // JNI may not be called while one is pending
        // Every local reference of the call (class, object, argument, lookups) goes when it ends.
        if (env->PushLocalFrame(16) != 0) {
            Keep();
            throw HostCallFailed(name);
        }
        if (jclass cls = env->FindClass(HOST_CLASS)) {
            if (jmethodID getInstance = FindStaticNoArgumentMethod(env, cls, "getInstance")) {
                jobject host = env->CallStaticObjectMethod(cls, getInstance);
                if (!env->ExceptionCheck()) {
                    if (!host) {
                        ThrowJava(env, "java/lang/NullPointerException",
                                  "UnityShimImpl.getInstance() returned null");
                    } else if (jmethodID target =
                                   env->GetMethodID(cls, name.c_str(), "(Ljava/lang/String;)V")) {
                        const std::u16string units = Utf16FromUtf8(text);
                        jstring arg = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                                                     static_cast<jsize>(units.size()));
                        if (arg) env->CallVoidMethod(host, target, arg);
                    }
                }
            }
        }
        const bool failed = env->ExceptionCheck();
        if (failed) Keep();
        env->PopLocalFrame(nullptr);
        if (failed) throw HostCallFailed(name);
    }

    // Makes the first failure kept since the last call the pending Java exception again.
    void RethrowKept() {
        if (!_failure || !env) return;
        if (!env->ExceptionCheck()) env->Throw(_failure);
        env->DeleteGlobalRef(_failure);
        _failure = nullptr;
    }

private:
    // Takes the pending exception off the thread, so that the callbacks after it can still be made.
    // The first one is kept for the caller; later ones ride along as its suppressed exceptions.
    void Keep() {
        jthrowable thrown = env->ExceptionOccurred();
        env->ExceptionClear();
        if (!thrown) return;
        if (!_failure) {
            _failure = static_cast<jthrowable>(env->NewGlobalRef(thrown));
        } else if (jclass throwable = env->FindClass("java/lang/Throwable")) {
            if (jmethodID addSuppressed =
                    env->GetMethodID(throwable, "addSuppressed", "(Ljava/lang/Throwable;)V"))
                env->CallVoidMethod(_failure, addSuppressed, thrown);
            env->ExceptionClear();
            env->DeleteLocalRef(throwable);
        }
        env->ExceptionClear();
        env->DeleteLocalRef(thrown);
    }

    jthrowable _failure = nullptr;  // global reference
};

struct JniRuntime {
    JavaHost host;  // outlives the app, which calls it while shutting down
    std::unique_ptr<AmbientApp> app;
};

// Lends the calling thread's JNIEnv to the host for one native call; the first host failure of the
// call is thrown when it returns.
class EnvScope {
public:
    EnvScope(JniRuntime& rt, JNIEnv* env) : _host(rt.host), _previous(rt.host.env) { _host.env = env; }
    ~EnvScope() {
        if (!_previous) _host.RethrowKept();
        _host.env = _previous;
    }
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
    } catch (const HostCallFailed&) {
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
        // Each UTF-16 unit takes at least one byte: a text longer than the limit is refused unconverted.
        const size_t units = size_t(env->GetStringLength(target)) + size_t(env->GetStringLength(method)) +
                             (text ? size_t(env->GetStringLength(text)) : 0);
        const HostInputQueue::PostResult r =
            HostInputQueue::Fits(units)
                ? rt->app->PostMessage(Utf8FromJava(env, target), Utf8FromJava(env, method),
                                       Utf8FromJava(env, text))
                : HostInputQueue::PostResult::TooLarge;
        if (r == HostInputQueue::PostResult::TooLarge)
            ThrowJava(env, "java/lang/IllegalArgumentException",
                      ("message is over the host input limit of " +
                       std::to_string(HostInputQueue::MAX_ENTRY_BYTES >> 20) +
                       " MiB (target, method and text in UTF-8)")
                          .c_str());
        else if (r == HostInputQueue::PostResult::Full)
            ThrowJava(
                env, "java/lang/IllegalStateException",
                ("host message queue is full (" + std::to_string(HostInputQueue::MAX_QUEUED_BYTES >> 20) +
                 " MiB waiting): post again after the next frame")
                    .c_str());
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
