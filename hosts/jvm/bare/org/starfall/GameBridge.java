package org.starfall;

import java.util.ArrayList;
import java.util.List;

/**
 * An older host's bridge class: it has the analytics and exit methods but neither
 * "Advertisement" nor "getJavaActivity". The game must log the missing methods and go on.
 */
public final class GameBridge {
    private static final List<String> calls = new ArrayList<>();

    private GameBridge() {}

    public static void closeBanner() {
        record("closeBanner()");
    }

    public static void SelectLevel(int level) {
        record("SelectLevel(" + level + ")");
    }

    public static void SuccessLevel(int level) {
        record("SuccessLevel(" + level + ")");
    }

    public static void onExit() {
        record("onExit()");
    }

    public static native void onReward(int code);

    static void record(String call) {
        synchronized (calls) {
            calls.add(call + "@" + Thread.currentThread().getName());
        }
    }

    public static List<String> takeCalls() {
        synchronized (calls) {
            List<String> taken = new ArrayList<>(calls);
            calls.clear();
            return taken;
        }
    }
}
