package ambient.runtime;

/**
 * The runtime seen from a Java host. Frames run on the thread that calls {@link #frame}; the
 * runtime's callbacks reach {@code com.orvane.qlx.ambient.lumaview.utils.UnityShimImpl} on that
 * thread, and an exception thrown there comes out of the {@code frame} (or {@code close}) call that
 * led to it. {@link #postMessage} may be called from any thread.
 */
public final class AmbientRuntime implements AutoCloseable {
    static {
        System.loadLibrary("ambient_jni");
    }

    private long handle;

    public AmbientRuntime() {
        handle = nativeCreate();
    }

    public void postMessage(String target, String method, String text) {
        nativePostMessage(check(), target, method, text);
    }

    public void frame(float seconds) {
        nativeFrame(check(), seconds);
    }

    @Override
    public void close() {
        long h = handle;
        handle = 0;
        if (h != 0) nativeDestroy(h);
    }

    private long check() {
        if (handle == 0) throw new IllegalStateException("runtime is closed");
        return handle;
    }

    private static native long nativeCreate();
    private static native void nativeDestroy(long handle);
    private static native void nativePostMessage(long handle, String target, String method, String text);
    private static native void nativeFrame(long handle, float seconds);
}
