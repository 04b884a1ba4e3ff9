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

    public static UnityShimImpl getInstance() {
        INSTANCE.lookups++;
        return INSTANCE;
    }

    public final List<String> calls = new ArrayList<>();
    public String failOn;
    public int lookups;
    public Thread lastThread;

    private void record(String method, String arg) {
        calls.add(method + "(\"" + arg + "\")");
        lastThread = Thread.currentThread();
        if (method.equals(failOn)) throw new HostFailure("host refused " + method);
    }

    public void onUnitySceneLoadedSuccessfully(String arg) { record("onUnitySceneLoadedSuccessfully", arg); }
    public void onUnitySceneLoadingFailure(String arg) { record("onUnitySceneLoadingFailure", arg); }
    public void onUnityUnloadRequestCompleted(String arg) { record("onUnityUnloadRequestCompleted", arg); }
    public void onRadarEnabledSceneStarted(String arg) { record("onRadarEnabledSceneStarted", arg); }
    public void onRadarEnabledSceneDestroyed(String arg) { record("onRadarEnabledSceneDestroyed", arg); }
}
