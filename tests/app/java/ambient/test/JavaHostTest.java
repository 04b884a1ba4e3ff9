package ambient.test;

import ambient.runtime.AmbientRuntime;
import com.orvane.qlx.ambient.lumaview.utils.UnityShimImpl;
import java.io.File;
import java.nio.file.Files;
import java.nio.file.StandardCopyOption;
import java.util.List;

/**
 * Drives the runtime over JNI the way the TV's host does, and checks every callback it records.
 * Arguments: a package with scenes, a package whose scene has a radar owner, a scratch folder.
 */
public final class JavaHostTest {
    private static int failures;
    private static final UnityShimImpl HOST = UnityShimImpl.getInstance();

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    private static String json(long id, String path) {
        return "{\"sceneId\": " + id + ", \"assetBundlePath\": \"" + path.replace("\\", "\\\\").replace("\"", "\\\"") + "\"}";
    }

    private static void runUntil(AmbientRuntime rt, int calls) throws InterruptedException {
        for (int i = 0; i < 2000 && HOST.calls.size() < calls; i++) {
            rt.frame(1f / 60f);
            Thread.sleep(1);
        }
    }

    private static void settle(AmbientRuntime rt) throws InterruptedException {
        for (int i = 0; i < 20; i++) {
            rt.frame(1f / 60f);
            Thread.sleep(1);
        }
    }

    private static void expect(List<String> expected, String what) {
        check(HOST.calls.equals(expected), what + ": " + HOST.calls);
        HOST.calls.clear();
    }

    public static void main(String[] args) throws Exception {
        String scenes = new File(args[0]).getAbsolutePath();
        String radar = new File(args[1]).getAbsolutePath();
        String missing = new File(args[2], "missing.ambpkg").getAbsolutePath();

        try (AmbientRuntime rt = new AmbientRuntime()) {
            rt.postMessage("UnityShim", "LoadScene", json(1, scenes));
            runUntil(rt, 1);
            settle(rt);
            expect(List.of("onUnitySceneLoadedSuccessfully(\"1\")"), "load");
            check(HOST.lastThread == Thread.currentThread(), "callbacks arrive on the frame thread");

            // Paths travel as standard UTF-8, also outside the Basic Multilingual Plane.
            File unusual = new File(args[2], "pond-\u00e9\ud83d\udc1f.ambpkg");
            Files.copy(new File(scenes).toPath(), unusual.toPath(), StandardCopyOption.REPLACE_EXISTING);
            rt.postMessage("UnityShim", "LoadScene", json(8, unusual.getAbsolutePath()));
            runUntil(rt, 1);
            expect(List.of("onUnitySceneLoadedSuccessfully(\"8\")"), "load from a non-ASCII path");

            rt.postMessage("UnityShim", "LoadScene", json(-2, missing));
            rt.frame(1f / 60f);
            expect(List.of("onUnitySceneLoadingFailure(\"-2\")"), "missing file fails at once");

            rt.postMessage("UnityShim", "LoadScene", json(3, scenes));
            rt.postMessage("UnityShim", "LoadScene", json(4, radar));
            runUntil(rt, 2);
            settle(rt);
            check(HOST.calls.size() == 2 && HOST.calls.contains("onUnitySceneLoadedSuccessfully(\"4\")")
                    && HOST.calls.contains("onRadarEnabledSceneStarted(\"\")"),
                    "same-frame supersede keeps only the second load: " + HOST.calls);
            HOST.calls.clear();

            // A message posted from another thread is delivered between frames on this one.
            Thread poster = new Thread(() -> rt.postMessage("UnityShim", "UnloadCurrentScene", ""));
            poster.start();
            poster.join();
            runUntil(rt, 2);
            expect(List.of("onRadarEnabledSceneDestroyed(\"\")", "onUnityUnloadRequestCompleted(\"\")"),
                    "unload after a radar scene");

            // The host's exception comes out of the frame that sent the callback.
            HOST.failOn = "onUnitySceneLoadedSuccessfully";
            rt.postMessage("UnityShim", "LoadScene", json(5, scenes));
            UnityShimImpl.HostFailure thrown = null;
            for (int i = 0; i < 2000 && thrown == null; i++) {
                try {
                    rt.frame(1f / 60f);
                } catch (UnityShimImpl.HostFailure e) {
                    thrown = e;
                }
                Thread.sleep(1);
            }
            check(thrown != null && thrown.getMessage().equals("host refused onUnitySceneLoadedSuccessfully"),
                    "host exception reaches the caller of frame");
            HOST.failOn = null;
            settle(rt);
            expect(List.of("onUnitySceneLoadedSuccessfully(\"5\")"), "the failing call was made once");

            rt.postMessage("UnityShim", "LoadScene", json(6, scenes));
            runUntil(rt, 1);
            expect(List.of("onUnitySceneLoadedSuccessfully(\"6\")"), "the queue goes on after a host failure");

            // Loading the radar scene again, so closing the runtime destroys a radar owner.
            rt.postMessage("UnityShim", "LoadScene", json(7, radar));
            runUntil(rt, 2);
            settle(rt);
            HOST.calls.clear();
        }
        expect(List.of("onRadarEnabledSceneDestroyed(\"\")"), "closing the runtime destroys the scene");

        // One runtime per Java object: two live side by side, each running its own scene. The host
        // object is the process's one UnityShimImpl, so each runtime's report carries its own id.
        try (AmbientRuntime a = new AmbientRuntime(); AmbientRuntime b = new AmbientRuntime()) {
            a.postMessage("UnityShim", "LoadScene", json(21, scenes));
            b.postMessage("UnityShim", "LoadScene", json(22, missing));
            for (int i = 0; i < 2000 && HOST.calls.size() < 2; i++) {
                a.frame(1f / 60f);
                b.frame(1f / 30f);
                Thread.sleep(1);
            }
            check(HOST.calls.size() == 2 && HOST.calls.contains("onUnitySceneLoadedSuccessfully(\"21\")")
                    && HOST.calls.contains("onUnitySceneLoadingFailure(\"22\")"),
                "two live runtimes each report their own request: " + HOST.calls);
            HOST.calls.clear();
        }

        if (failures > 0) {
            System.out.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("all checks passed");
    }
}
