package org.starfall.test;

/**
 * Hooks into the JVM test's game library (libstarfall_jvm_game): its JNI_OnLoad has started
 * the game headless with a fresh profile in a temporary directory. Call only from the thread
 * that loaded the library: it is the game's frame thread.
 */
final class NativeGame {
    private NativeGame() {}

    static native void stepFrames(int frames);

    static native int gold();

    static native int runSteps();

    static native void setRunSteps(int steps);

    static native void openFullScreen(int kind);

    /** OpenFullScreen from a thread the JVM did not start. */
    static native void openFullScreenFromNativeThread(int kind);

    static native void openBanner();

    static native void closeBanner();

    static native void selectLevel(int level);

    static native void successLevel(int level);

    static native void exitGame();

    /** How many log lines since start-up contain the text. */
    static native int logCount(String fragment);

    /** "CallBack(code)", "Notice_EItemLayer_Add_RunStep" and "Other" as posted, since the last take. */
    static native String[] takeNotices();

    /** Tears the game down while the JVM is still whole. */
    static native void shutDown();
}
