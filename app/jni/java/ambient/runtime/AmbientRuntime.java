package ambient.runtime;

import java.util.concurrent.locks.ReentrantReadWriteLock;

/**
 * The runtime seen from a Java host. Frames run on the thread that calls {@link #frame}; the
 * runtime's callbacks reach {@code com.orvane.qlx.ambient.lumaview.utils.UnityShimImpl} on that
 * thread. When a callback throws, the callbacks after it are still made, and the first exception
 * comes out of the {@code frame} (or {@code close}) call that led to it. {@link #postMessage} may be
 * called from any thread, also while another thread closes the runtime: it then throws
 * {@link IllegalStateException}.
 */
public final class AmbientRuntime implements AutoCloseable {
    static {
        System.loadLibrary("ambient_jni");
    }

    // Posts and frames hold the read lock while they use the handle, close() the write lock, so the
    // native runtime cannot go away under a call that is using it.
    private final ReentrantReadWriteLock lock = new ReentrantReadWriteLock();
    private long handle;

    public AmbientRuntime() {
        handle = nativeCreate();
    }

    /**
     * Queues a message for the next frame. Throws {@link IllegalArgumentException} when target,
     * method and text take more than 4 MiB in UTF-8, and {@link IllegalStateException} when the
     * messages waiting for the next frame would take more than 32 MiB; the message is then not queued.
     */
    public void postMessage(String target, String method, String text) {
        lock.readLock().lock();
        try {
            nativePostMessage(check(), target, method, text);
        } finally {
            lock.readLock().unlock();
        }
    }

    public void frame(float seconds) {
        lock.readLock().lock();
        try {
            nativeFrame(check(), seconds);
        } finally {
            lock.readLock().unlock();
        }
    }

    @Override
    public void close() {
        // The read lock cannot be raised to the write lock: the frame would wait for itself.
        if (lock.getReadHoldCount() > 0)
            throw new IllegalStateException("close() from inside a callback or post of this runtime");
        lock.writeLock().lock();
        try {
            long h = handle;
            handle = 0;
            if (h != 0) nativeDestroy(h);
        } finally {
            lock.writeLock().unlock();
        }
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
