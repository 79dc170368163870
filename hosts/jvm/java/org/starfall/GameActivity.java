package org.starfall;

/** The host activity as the game reaches it through GameBridge.getJavaActivity(). */
public final class GameActivity {
    GameActivity() {}

    public void openBanner() {
        GameBridge.record("openBanner()");
    }
}
