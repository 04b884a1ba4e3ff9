package ambient.test;

import ambient.runtime.AmbientRuntime;
import com.orvane.qlx.ambient.lumaview.utils.UnityShimImpl;
import java.io.File;
import java.nio.file.Files;
import java.nio.file.StandardCopyOption;
import java.util.List;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicReference;

/**
 * Drives the runtime over JNI the way the TV's host does, and checks every callback it records.
 * Arguments: a package with scenes, a package whose scene has a radar owner, a scratch folder.
 */
public final class JavaHostTest {
    private static int failures;
    private static final UnityShimImpl HOST = UnityShimImpl.instance();

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    private static String json(long id, String path) {
        StringBuilder s = new StringBuilder("{\"sceneId\": " + id + ", \"assetBundlePath\": \"");
        for (char c : path.toCharArray()) {
            if (c == '"' || c == '\\') s.append('\\').append(c);
            else if (c < 0x20) s.append(String.format("\\u%04x", (int) c));
            else s.append(c);
        }
        return s.append("\"}").toString();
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
            check(thrown != null && thrown.getMessage().equals("host refused onUnitySceneLoadedSuccessfully 5"),
                    "host exception reaches the caller of frame");
            HOST.failOn = null;
            settle(rt);
            expect(List.of("onUnitySceneLoadedSuccessfully(\"5\")"), "the failing call was made once");

            rt.postMessage("UnityShim", "LoadScene", json(6, scenes));
            runUntil(rt, 1);
            expect(List.of("onUnitySceneLoadedSuccessfully(\"6\")"), "the queue goes on after a host failure");

            // A failing callback does not swallow the ones after it in the same frame; the first
            // failure still comes out of that frame. Cut at its NUL, the second path would load.
            HOST.failOn = "onUnitySceneLoadingFailure";
            HOST.failures = 1;
            rt.postMessage("UnityShim", "LoadScene", json(9, missing));
            rt.postMessage("UnityShim", "LoadScene", json(10, scenes + "\u0000garbage"));
            thrown = null;
            try {
                rt.frame(1f / 60f);
            } catch (UnityShimImpl.HostFailure e) {
                thrown = e;
            }
            check(thrown != null && thrown.getMessage().equals("host refused onUnitySceneLoadingFailure 9"),
                    "the first host failure of a frame reaches its caller: " + thrown);
            HOST.failOn = null;
            HOST.failures = -1;
            settle(rt);
            expect(List.of("onUnitySceneLoadingFailure(\"9\")", "onUnitySceneLoadingFailure(\"10\")"),
                    "every callback of that frame was sent");
            rt.frame(1f / 60f);
            check(true, "the next frame does not rethrow it");

            // Over the host input limits a post throws and queues nothing.
            String mb = " ".repeat(1 << 20);
            Throwable refused = null;
            try {
                rt.postMessage("Nobody", "Big", mb.repeat(4) + " ");
            } catch (IllegalArgumentException e) {
                refused = e;
            }
            check(refused != null, "a message over the size limit is refused: " + refused);
            refused = null;
            int accepted = 0;
            try {
                for (; accepted < 100; accepted++) rt.postMessage("Nobody", "Fill", mb);
            } catch (IllegalStateException e) {
                refused = e;
            }
            check(refused != null && accepted == 31, "a full queue refuses the next message: " + accepted + " " + refused);
            rt.frame(1f / 60f);
            rt.postMessage("Nobody", "Fill", mb);
            check(true, "after a frame the queue takes messages again");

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

        // close() while other threads post: each post either lands before the close or is refused.
        for (int round = 0; round < 20; round++) {
            AmbientRuntime racing = new AmbientRuntime();
            AtomicInteger refused = new AtomicInteger();
            AtomicReference<Throwable> wrong = new AtomicReference<>();
            Thread[] posters = new Thread[4];
            for (int t = 0; t < posters.length; t++) {
                posters[t] = new Thread(() -> {
                    while (true) {
                        try {
                            racing.postMessage("Nobody", "Nothing", "x");
                        } catch (IllegalStateException e) {
                            if (e.getMessage().startsWith("host message queue is full")) continue;
                            if (e.getMessage().equals("runtime is closed")) refused.incrementAndGet();
                            else wrong.set(e);
                            return;
                        } catch (Throwable e) {
                            wrong.set(e);
                            return;
                        }
                    }
                });
                posters[t].start();
            }
            Thread.sleep(2);
            racing.close();
            for (Thread t : posters) t.join();
            if (refused.get() != posters.length || wrong.get() != null) {
                check(false, "posts racing close() are refused cleanly: " + refused.get() + " " + wrong.get());
                break;
            }
            if (round == 19) check(true, "posts racing close() are refused cleanly");
        }

        if (failures > 0) {
            System.out.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("all checks passed");
    }
}
