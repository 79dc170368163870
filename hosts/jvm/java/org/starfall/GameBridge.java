package org.starfall;

import java.util.ArrayList;
import java.util.List;

/**
 * The host activity's bridge class. The game finds these static methods by name and JNI
 * signature and calls them from its frame thread; the host answers reward results through
 * {@link #onReward}, from whichever thread its advertisement service uses.
 *
 * <p>This desktop JVM host shows nothing: it records each call so that a test can see what the
 * game sent.
 */
public final class GameBridge {
    private static final List<String> calls = new ArrayList<>();
    private static final GameActivity activity = new GameActivity();

    private GameBridge() {}

    /** A full-screen advertisement of the given kind (1 start-up ... 6 free steps). */
    public static void Advertisement(int kind) {
        record("Advertisement(" + kind + ")");
    }

    public static Object getJavaActivity() {
        return activity;
    }

    public static void closeBanner() {
        record("closeBanner()");
    }

    /** Analytics: a level was started; levels count from 1 here. */
    public static void SelectLevel(int level) {
        record("SelectLevel(" + level + ")");
    }

    public static void SuccessLevel(int level) {
        record("SuccessLevel(" + level + ")");
    }

    public static void onExit() {
        record("onExit()");
    }

    /** The rewarded-video result into the game (103 video watched, 302 free steps). */
    public static native void onReward(int code);

    static void record(String call) {
        synchronized (calls) {
            calls.add(call + "@" + Thread.currentThread().getName());
        }
    }

    /** The calls since the last take, as "Method(arg)@thread". */
    public static List<String> takeCalls() {
        synchronized (calls) {
            List<String> taken = new ArrayList<>(calls);
            calls.clear();
            return taken;
        }
    }
}
