package org.starfall.test;

import java.util.Arrays;
import java.util.List;
import org.starfall.GameBridge;

/**
 * Drives the game library inside a real JVM. Mode "full": the complete bridge class is on the
 * class path; every call must reach its Java method with the right argument, and rewards sent
 * from another Java thread must reach the profile on the next frame. Mode "bare": a bridge
 * class without "Advertisement" and "getJavaActivity"; the game must log that and carry on.
 */
public final class JvmBridgeTest {
    private static int failures = 0;
    private static String frameThread;

    private JvmBridgeTest() {}

    public static void main(String[] args) throws Exception {
        String library = System.getProperty("starfall.jni");
        if (library == null || args.length != 1) {
            System.err.println("usage: -Dstarfall.jni=LIB JvmBridgeTest full|bare");
            System.exit(2);
        }
        frameThread = Thread.currentThread().getName();
        System.load(library);
        GameBridge.takeCalls();
        NativeGame.takeNotices();
        if (args[0].equals("full")) {
            callsReachTheirJavaMethods();
            rewardsFromAnotherThreadArriveOnTheNextFrame();
        } else if (args[0].equals("bare")) {
            missingMethodsAreLoggedAndTheGameGoesOn();
        } else {
            System.err.println("unknown mode " + args[0]);
            System.exit(2);
        }
        NativeGame.shutDown();
        if (failures > 0) {
            System.err.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("all checks passed");
    }

    private static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.err.println("FAILED: " + what);
        }
    }

    private static void checkCalls(String what, List<String> expected) {
        List<String> got = GameBridge.takeCalls();
        check(got.equals(expected), what + ": expected " + expected + ", got " + got);
    }

    private static String onFrameThread(String call) {
        return call + "@" + frameThread;
    }

    private static void callsReachTheirJavaMethods() {
        Object[][] cases = {
            {(Runnable) () -> NativeGame.openFullScreen(4), "Advertisement(4)"},
            {(Runnable) NativeGame::openBanner, "openBanner()"},
            {(Runnable) NativeGame::closeBanner, "closeBanner()"},
            {(Runnable) () -> NativeGame.selectLevel(0), "SelectLevel(1)"},
            {(Runnable) () -> NativeGame.successLevel(6), "SuccessLevel(7)"},
            {(Runnable) NativeGame::exitGame, "onExit()"},
        };
        for (Object[] c : cases) {
            ((Runnable) c[0]).run();
            checkCalls("call reaching " + c[1], Arrays.asList(onFrameThread((String) c[1])));
        }
        check(NativeGame.logCount("函数不存在") == 0, "no bridge method reported missing");

        NativeGame.openFullScreenFromNativeThread(5);
        List<String> got = GameBridge.takeCalls();
        check(got.size() == 1 && got.get(0).startsWith("Advertisement(5)@")
                        && !got.get(0).equals(onFrameThread("Advertisement(5)")),
                "a native thread is attached to make the call, got " + got);
    }

    private static void sendRewardFromHostThread(int code) throws InterruptedException {
        Thread host = new Thread(() -> GameBridge.onReward(code), "ad-service");
        host.start();
        host.join();
    }

    private static void rewardsFromAnotherThreadArriveOnTheNextFrame() throws InterruptedException {
        int gold = NativeGame.gold();
        sendRewardFromHostThread(103);
        check(NativeGame.logCount("Callback:103") == 1, "the reward is logged as it arrives");
        check(NativeGame.takeNotices().length == 0, "nothing is delivered before the next frame");
        check(NativeGame.gold() == gold, "gold is unchanged before the next frame");
        NativeGame.stepFrames(1);
        String[] notices = NativeGame.takeNotices();
        check(Arrays.equals(notices, new String[] {"CallBack(103)"}),
                "code 103 posts CallBack only, got " + Arrays.toString(notices));
        check(NativeGame.gold() == gold + 150, "code 103 adds 150 gold, got " + NativeGame.gold());

        NativeGame.setRunSteps(12);
        sendRewardFromHostThread(302);
        check(NativeGame.runSteps() == 12, "steps are unchanged before the next frame");
        NativeGame.stepFrames(1);
        notices = NativeGame.takeNotices();
        check(Arrays.equals(notices,
                        new String[] {"CallBack(302)", "Notice_EItemLayer_Add_RunStep", "Other"}),
                "code 302 posts the extra steps, then Other, got " + Arrays.toString(notices));
        check(NativeGame.runSteps() == 7, "code 302 gives back 5 used steps, got " + NativeGame.runSteps());
        check(NativeGame.gold() == gold + 150, "code 302 leaves the gold alone");

        sendRewardFromHostThread(999);
        NativeGame.stepFrames(1);
        notices = NativeGame.takeNotices();
        check(Arrays.equals(notices, new String[] {"CallBack(999)"}) && NativeGame.runSteps() == 7
                        && NativeGame.gold() == gold + 150,
                "an unknown code changes nothing");
    }

    private static void missingMethodsAreLoggedAndTheGameGoesOn() {
        NativeGame.openFullScreen(1);
        checkCalls("a missing Advertisement calls nothing", Arrays.asList());
        check(NativeGame.logCount("Advertisement函数不存在") == 1, "the missing Advertisement is logged once");

        NativeGame.openBanner();
        checkCalls("OpenBanner without getJavaActivity calls nothing", Arrays.asList());
        check(NativeGame.logCount("openBanner函数不存在") == 1, "the missing activity is logged once");

        NativeGame.selectLevel(2);
        NativeGame.stepFrames(3);
        checkCalls("the game goes on calling what exists", Arrays.asList(onFrameThread("SelectLevel(3)")));
    }
}
