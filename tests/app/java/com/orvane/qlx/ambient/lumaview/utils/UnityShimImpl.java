package com.orvane.qlx.ambient.lumaview.utils;

import java.util.ArrayList;
import java.util.List;

/** The test host: records every callback the runtime sends, and can be told to fail one. */
public final class UnityShimImpl {
    public static final class HostFailure extends RuntimeException {
        public HostFailure(String message) {
            super(message);
        }
    }

    private static final UnityShimImpl INSTANCE = new UnityShimImpl();

    // Declared with a wider type than the object it returns, as a host may: the runtime finds it by
    // its name and its (empty) argument list.
    public static Object getInstance() {
        INSTANCE.lookups++;
        return INSTANCE;
    }

    public static UnityShimImpl instance() {
        return INSTANCE;
    }

    public final List<String> calls = new ArrayList<>();
    public String failOn;
    // How many more calls of failOn throw; negative: every one.
    public int failures = -1;
    public int lookups;
    public Thread lastThread;

    private void record(String method, String arg) {
        calls.add(method + "(\"" + arg + "\")");
        lastThread = Thread.currentThread();
        if (method.equals(failOn) && failures != 0) {
            if (failures > 0) failures--;
            throw new HostFailure("host refused " + method + " " + arg);
        }
    }

    public void onUnitySceneLoadedSuccessfully(String arg) { record("onUnitySceneLoadedSuccessfully", arg); }
    public void onUnitySceneLoadingFailure(String arg) { record("onUnitySceneLoadingFailure", arg); }
    public void onUnityUnloadRequestCompleted(String arg) { record("onUnityUnloadRequestCompleted", arg); }
    public void onRadarEnabledSceneStarted(String arg) { record("onRadarEnabledSceneStarted", arg); }
    public void onRadarEnabledSceneDestroyed(String arg) { record("onRadarEnabledSceneDestroyed", arg); }
}
