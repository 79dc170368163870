#include "hosts/desktop/DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>

#include "AppDelegate.h"
#include "GameSingletons.h"
#include "data/EManual.h"
#include "hosts/common/FramePacer.h"
#include "hosts/common/GameHostBridge.h"
#include "hosts/common/SdlInput.h"
#include "hosts/common/StartChecks.h"
#include "hosts/desktop/Gallery.h"
#include "hosts/desktop/LevelLaunch.h"
#include "hosts/desktop/Script.h"
#include "hosts/desktop/ScriptPlayer.h"
#include "hosts/desktop/WindowCover.h"
#include "hosts/desktop/WindowState.h"
#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/app/WindowControl.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/PendingAudio.h"
#include "platform/audio/sdl/SdlAudio.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/data/KeyValueStore.h"
#include "platform/host/HostBridge.h"
#include "platform/render/DrawingLibraries.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"

namespace desktop {

namespace fs = std::filesystem;

namespace {

constexpr float kWheelPoints = 60;

// As near the process's start as the program can see: the first frame's delay counts from here.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

bool isDirectory(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

void printError(const std::string& message) { std::fprintf(stderr, "starfall: %s\n", message.c_str()); }

// Mesa's software GL (llvmpipe: a machine without a graphics driver) starts a drawing thread a
// core and wakes every one of them for each frame, however little of it changed: on 15 cores
// that alone costs a fifth of a core at 60 frames a second, more than the game's own drawing.
// Four threads still paint a whole level's window at 60 frames a second (bench/RESULTS.md). A
// player's own LP_NUM_THREADS is kept; other GL drivers do not read it. Set before SDL opens GL.
constexpr const char* kSoftwareGlThreads = "4";

void limitSoftwareGlThreads() { setenv("LP_NUM_THREADS", kSoftwareGlThreads, 0); }

struct StartProblem;

class Session final : public platform::WindowControl {
public:
    Session(const Options& options, std::vector<ScriptEvent> events)
        : m_options(options), m_player(std::move(events)), m_stepSeconds(1.0 / options.fps) {}
    ~Session() { shutdown(); }

    int run(const std::string& dataDir);

    // --- WindowControl: the game's fullscreen setting
    bool isFullscreen() const override;
    void setFullscreen(bool fullscreen) override;

private:
    StartProblem prepareFiles(const std::string& dataDir) const;
    bool openOutput(int width, int height);
    bool launch();
    void stepOnce();
    void runHeadless();
    void runWindow();
    void pollEvents();
    void enterBackground();
    void enterForeground();
    void finalScreenshot();
    void writeReport();
    void shutdown();
    void sleepUntilNextStep(Uint64 iterationStart);
    void present();
    void handOverAudio();
    void openWindowPlace(int& x, int& y, int& width, int& height);
    void noteWindowGeometry();
    void rememberWindow();
    void setWindowIcon();
    void playWindowEvent(const ScriptEvent& event);

    Options m_options;
    ScriptPlayer m_player;
    double m_stepSeconds;
    long m_steps = 0;
    bool m_sdlVideo = false;
    bool m_quit = false;
    bool m_background = false;
    bool m_failed = false;
    bool m_shutDown = false;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<platform::Renderer> m_renderer;
    std::unique_ptr<platform::Application> m_app;
    std::unique_ptr<SdlInput> m_input;
    std::unique_ptr<WindowCover> m_cover;
    long m_coveredFrames = 0;  // frames not painted: nobody could see them
    // The sound device opens on a helper thread once the first frame is up; until it is
    // handed over on the frame loop the game hears through this silent stand-in.
    platform::PendingAudio* m_pendingAudio = nullptr;
    std::future<std::unique_ptr<platform::AudioEngine>> m_audioOpening;
    bool m_presented = false;
    std::future<void> m_drawingLibraries;
    std::string m_windowStatePath;
    WindowState m_windowState;  // as loaded, then the windowed geometry as it changes
};

// Why the start stopped, as printed, and the exit code; an empty message when it goes on.
struct StartProblem {
    std::string message;
    int exitCode = kExitOk;
};

// What the start reads and writes on disk: the pack, the level asked for, the profile.
StartProblem Session::prepareFiles(const std::string& dataDir) const {
    const std::string incomplete = checkDataPack(dataDir);
    if (!incomplete.empty()) return {incomplete, kExitFailure};
    if (m_options.level >= 0) {
        const std::string problem = checkLevel(m_options.level);
        if (!problem.empty()) return {problem, kExitUsage};
    }
    std::string profile = m_options.profilePath.empty() ? defaultProfilePath() : m_options.profilePath;
    // Playing on with a profile that cannot be written would silently throw the player's
    // progress away, so the game does not start; a damaged file is not this case (the store
    // moves it aside and starts afresh).
    if (!platform::KeyValueStore::getInstance().open(profile)) {
        return {"cannot open the profile '" + profile + "' for writing (" +
                    platform::KeyValueStore::getInstance().getOpenError() +
                    "); progress could not be kept (give another one with --profile FILE)",
                kExitFailure};
    }
    return {};
}

int Session::run(const std::string& dataDir) {
    platform::FileUtils::getInstance().setDataRoot(dataDir);
    if (m_options.headless) {
        // Headless time is game time: whatever the speed of the run, a scripted player sees
        // the clock a player at real speed would (taps in one clock second, lives refilling).
        // From a whole second, so a script's times fall in the same clock seconds every run.
        // --clock fixes that second, so a level (which seeds from the clock) deals the same board.
        platform::Clock::setFake(m_options.hasClock ? static_cast<double>(m_options.clock)
                                                    : std::floor(platform::Clock::now()));
    }
    // The files are seen to beside the display's start, which mostly waits on the display
    // server (a new profile alone waits as long for the disk); the window opens only once
    // both are ready, so a start that cannot go on shows none.
    std::future<StartProblem> files =
        std::async(m_options.headless ? std::launch::deferred : std::launch::async,
                   [this, &dataDir] { return prepareFiles(dataDir); });
    std::string videoProblem;
    if (!m_options.headless) {
        limitSoftwareGlThreads();
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
            m_sdlVideo = true;
            // Without a display SDL quietly picks a driver that shows nothing, and the run
            // would go on unseen for ever.
            const char* driver = SDL_GetCurrentVideoDriver();
            if (!isRealVideoDriver(driver)) {
                videoProblem = std::string("no display to open a window on (SDL's video driver is '") +
                               (driver ? driver : "none") + "'); try --headless";
            }
        } else {
            videoProblem = std::string("cannot open a window (") + SDL_GetError() + "); try --headless";
        }
    }
    const StartProblem problem = files.get();
    if (!problem.message.empty()) {
        printError(problem.message);
        return problem.exitCode;
    }
    if (!videoProblem.empty()) {
        printError(videoProblem);
        return kExitFailure;
    }

    float scale = m_options.scale;
    // A window's size is chosen when it opens (openWindowPlace); the game's frame is its own shape.
    if (scale <= 0) scale = 1;
    int width = std::max(1, static_cast<int>(std::lround(m_options.designWidth * scale)));
    int height = std::max(1, static_cast<int>(std::lround(m_options.designHeight * scale)));

    platform::Director& director = platform::Director::getInstance();
    // The game's shape is the one asked for (--size) whatever the window's: the window letterboxes it.
    director.setView(platform::View::create(
        "Starfall", platform::Size(static_cast<float>(width), static_cast<float>(height))));
    if (!openOutput(width, height)) return kExitFailure;
    m_renderer->setGameSize(director.getWinSize());
    director.setRenderTarget(m_renderer.get());

    if (!m_options.mute && !m_options.headless) {
        auto pending = std::make_unique<platform::PendingAudio>();
        m_pendingAudio = pending.get();
        platform::Audio::set(std::move(pending));
    }
    installGameHostBridge();

    if (!launch()) return kExitFailure;
    if (m_options.hasSeed) srand48(m_options.seed);

    if (m_options.headless) {
        runHeadless();
    } else {
        runWindow();
        const long painted = m_renderer->paintedFrames();
        platform::logDebug(
            "Desktop: %ld frames painted, %ld unchanged ones not painted again, %ld not painted while "
            "covered",
            painted, m_renderer->skippedFrames(), m_coveredFrames);
        if (painted > 0) {
            const platform::Renderer::PaintTotals& totals = m_renderer->paintTotals();
            const double n = static_cast<double>(painted);
            platform::logDebug(
                "Desktop: a painted frame drew %.1f textured quads (%.1f texture switches) and "
                "%.1f solid ones over %.0f pixels (%.2f outputs of %d x %d)",
                totals.texturedQuads / n, totals.textureSwitches / n, totals.solidQuads / n,
                totals.pixels / n,
                totals.pixels / n /
                    (static_cast<double>(m_renderer->getOutputWidth()) * m_renderer->getOutputHeight()),
                m_renderer->getOutputWidth(), m_renderer->getOutputHeight());
            platform::logDebug(
                "Desktop: a painted frame repainted %.0f pixels (%.3f outputs) in %.2f rectangles; "
                "%ld of the frames sent only their changed parts",
                totals.repaintedPixels / n,
                totals.repaintedPixels / n /
                    (static_cast<double>(m_renderer->getOutputWidth()) * m_renderer->getOutputHeight()),
                static_cast<double>(totals.repaintedRects) / n, totals.partFrames);
        }
        platform::logDebug("Desktop: %zu pictures loaded, %.1f MB as RGBA", m_renderer->loadedTextureCount(),
                           m_renderer->loadedTextureBytes() / 1048576.0);
    }
    finalScreenshot();
    writeReport();
    shutdown();
    return m_failed ? kExitFailure : kExitOk;
}

bool Session::openOutput(int width, int height) {
    if (m_options.headless) {
        m_renderer = platform::Renderer::createOffscreen(width, height);
    } else {
        m_windowStatePath = windowStatePath();
        m_windowState = loadWindowState(m_windowStatePath);
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        openWindowPlace(x, y, width, height);
        Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (m_windowState.maximised) flags |= SDL_WINDOW_MAXIMIZED;
        if (m_options.fullscreen || m_windowState.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Made for GL from the start: a window made without it is destroyed and made again
        // when the GL renderer is created, which maps it later and costs the start its time.
        // Without a GL library the plain window (and SDL's software renderer) remains.
        m_window = SDL_CreateWindow("Starfall", x, y, width, height, flags | SDL_WINDOW_OPENGL);
        if (!m_window) m_window = SDL_CreateWindow("Starfall", x, y, width, height, flags);
        if (!m_window) {
            printError(std::string("cannot open a window (") + SDL_GetError() + "); try --headless");
            return false;
        }
        // The picture and font libraries load beside the renderer's start. Not before the
        // window: they would hold up the video libraries SDL itself loads meanwhile.
        m_drawingLibraries = platform::openDrawingLibrariesAhead();
        // Small enough for any screen, large enough that the game can still be read.
        SDL_SetWindowMinimumSize(m_window, 160, 160);
        m_renderer = platform::Renderer::createForWindow(m_window, true);
        m_input = std::make_unique<SdlInput>(m_window, platform::Director::getInstance().getEventDispatcher(),
                                             m_renderer.get());
        m_cover = std::make_unique<WindowCover>(m_window);
        platform::WindowControl::set(this);
        m_player.setWindowActions([this](const ScriptEvent& event) { playWindowEvent(event); });
    }
    if (!m_renderer) {
        printError("cannot draw (see the log above)");
        return false;
    }
    return true;
}

bool Session::launch() {
    if (m_options.gallery) {
        m_app = std::make_unique<GalleryApplication>();
    } else {
        m_app = std::make_unique<AppDelegate>();
        // Without --level the loading screen opens the title.
        if (m_options.level >= 0) openLevelAfterLoading(m_options.level);
    }
    if (!m_app->applicationDidFinishLaunching()) {
        printError(m_options.gallery ? "the gallery did not start" : "the game did not start");
        return false;
    }
    return true;
}

void Session::stepOnce() {
    platform::Director& director = platform::Director::getInstance();
    m_player.dispatchInputDue(static_cast<double>(m_steps) * m_stepSeconds, director.getEventDispatcher());
    if (m_options.headless) platform::Clock::advance(m_stepSeconds);
    m_renderer->beginFrame(director.getClearColour());
    director.step(static_cast<float>(m_stepSeconds));
    ++m_steps;
    const std::vector<std::string> shots =
        m_player.takeScreenshotsDue(static_cast<double>(m_steps) * m_stepSeconds);
    if (!shots.empty() && !m_renderer->isDrawingEnabled()) {
        // A catch-up step painted nothing: paint this one for the pictures.
        m_renderer->setDrawingEnabled(true);
        m_renderer->beginFrame(director.getClearColour());
        director.drawScene();
        m_renderer->setDrawingEnabled(false);
    }
    for (const std::string& path : shots) {
        if (m_renderer->saveScreenshot(path)) {
            platform::log("Desktop: screenshot %s at %.2f s", path.c_str(), m_steps * m_stepSeconds);
        } else {
            m_failed = true;
        }
    }
}

void Session::runHeadless() {
    platform::Director& director = platform::Director::getInstance();
    // Without --frames a headless run lasts as long as its script, or one second.
    const bool untilScriptEnds = m_options.frames < 0 && !m_options.scriptPath.empty();
    const long frames = m_options.frames >= 0 ? m_options.frames : (untilScriptEnds ? -1 : m_options.fps);
    // Nobody sees a headless frame: only those a screenshot asks for are painted.
    m_renderer->setDrawingEnabled(false);
    while (!director.isEndRequested()) {
        if (frames >= 0 && m_steps >= frames) break;
        if (untilScriptEnds && m_player.finished()) break;
        stepOnce();
    }
}

void Session::sleepUntilNextStep(Uint64 iterationStart) {
    const double elapsed =
        static_cast<double>(SDL_GetPerformanceCounter() - iterationStart) / SDL_GetPerformanceFrequency();
    // With working vsync the present already waited for the display; a present that came
    // back at once (no vsync in practice) still gets paced here.
    if (m_renderer->hasVsync() && elapsed > m_stepSeconds * 0.5) return;
    const double wait = m_stepSeconds - elapsed;
    if (wait > 0.002) SDL_Delay(static_cast<Uint32>(wait * 1000.0 - 1.0));
}

void Session::runWindow() {
    platform::Director& director = platform::Director::getInstance();
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    FramePacer pacer(m_stepSeconds);
    while (true) {
        const Uint64 iterationStart = SDL_GetPerformanceCounter();
        pollEvents();
        if (m_quit || director.isEndRequested()) break;
        if (m_background) {
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            pacer.reset();
            continue;
        }
        // A covered window goes on stepping (the game's time does not stop) but paints nothing.
        const bool covered = m_cover && m_cover->covered();
        if (m_options.frames >= 0) {
            // A fixed run: one step per frame, paced to the step rate so it can be watched.
            if (m_steps >= m_options.frames) break;
            m_renderer->setDrawingEnabled(!covered);
            stepOnce();
            present();
            sleepUntilNextStep(iterationStart);
            continue;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const int steps = pacer.stepsFor(static_cast<double>(now - last) / frequency);
        last = now;
        // Catching up paints only the frame that is shown: painting every step of a slow
        // frame would make the next frame slower still.
        for (int i = 0; i < steps; ++i) {
            m_renderer->setDrawingEnabled(!covered && i == steps - 1);
            stepOnce();
        }
        m_renderer->setDrawingEnabled(true);
        if (steps > 0) present();
        sleepUntilNextStep(iterationStart);
    }
}

void Session::present() {
    handOverAudio();
    if (m_cover && m_cover->covered()) {
        ++m_coveredFrames;
        return;
    }
    m_renderer->present();
    if (m_presented) return;
    m_presented = true;
    const auto elapsed = std::chrono::steady_clock::now() - kProcessStart;
    platform::logDebug(
        "Desktop: first frame presented after %ld ms",
        static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
    // Only a window manager's picture of the window: not worth holding the first frame for.
    setWindowIcon();
    // Searching for a sound card takes a good part of a second on some machines: not before
    // the player sees something.
    if (m_pendingAudio) m_audioOpening = std::async(std::launch::async, &platform::SdlAudio::create);
}

void Session::handOverAudio() {
    if (!m_pendingAudio || !m_audioOpening.valid()) return;
    if (m_audioOpening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    m_pendingAudio->attach(m_audioOpening.get());
    m_pendingAudio = nullptr;
}

void Session::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (m_cover && m_cover->handle(event)) {
            platform::logDebug("Desktop: the window is %s", m_cover->covered()
                                                                ? "covered: not painted until it shows"
                                                                : "seen again: painted whole");
            if (!m_cover->covered()) m_renderer->invalidate();
            continue;
        }
        // Uncovered, resized, restored: the window needs its picture again even if unchanged.
        if (event.type == SDL_WINDOWEVENT) {
            m_renderer->invalidate();
            noteWindowGeometry();
        }
        if (isFullscreenToggle(event)) {
            setFullscreen(!isFullscreen());
            continue;
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && m_app &&
            !m_background)
            m_app->applicationDidLoseFocus();
        switch (windowChangeFor(event)) {
            case WindowChange::Quit:
                m_quit = true;
                continue;
            case WindowChange::Background:
                enterBackground();
                continue;
            case WindowChange::Foreground:
                enterForeground();
                continue;
            case WindowChange::PointerLost:
                if (m_input) m_input->cancelAll();
                continue;
            case WindowChange::None:
                break;
        }
        if (event.type == SDL_MOUSEWHEEL) {
            auto* gallery = dynamic_cast<GalleryScene*>(platform::Director::getInstance().getRunningScene());
            if (gallery) gallery->scrollBy(-static_cast<float>(event.wheel.y) * kWheelPoints);
            continue;
        }
        if (m_input && !m_background) m_input->handle(event);
    }
}

void Session::enterBackground() {
    if (m_background) return;
    m_background = true;
    if (m_input) m_input->cancelAll();
    m_app->applicationDidEnterBackground();
    // The process may not come back from the background: keep what the player has earned.
    platform::KeyValueStore::getInstance().flush();
    platform::log("Desktop: in the background");
}

void Session::enterForeground() {
    if (!m_background) return;
    m_background = false;
    m_app->applicationWillEnterForeground();
    platform::log("Desktop: back in the foreground");
}

void Session::finalScreenshot() {
    if (m_options.screenshotPath.empty() || !m_renderer) return;
    // Drawn again rather than read back: a window's back buffer is undefined after present.
    m_renderer->setDrawingEnabled(true);
    m_renderer->beginFrame(platform::Director::getInstance().getClearColour());
    platform::Director::getInstance().drawScene();
    if (m_renderer->saveScreenshot(m_options.screenshotPath)) {
        platform::log("Desktop: screenshot %s", m_options.screenshotPath.c_str());
    } else {
        m_failed = true;
    }
}

void Session::writeReport() {
    if (m_options.reportPath.empty()) return;
    const std::string line = levelReport();
    std::FILE* file = std::fopen(m_options.reportPath.c_str(), "w");
    bool written = file && std::fprintf(file, "%s\n", line.c_str()) > 0;
    if (file && std::fclose(file) != 0) written = false;
    if (!written) {
        printError("cannot write the report '" + m_options.reportPath + "'");
        m_failed = true;
    }
}

void Session::shutdown() {
    if (m_shutDown) return;
    m_shutDown = true;
    platform::KeyValueStore& store = platform::KeyValueStore::getInstance();
    // What changed since the profile's last once-a-second save ("onExit", a closed window).
    if (!m_options.gallery) {
        if (EManual* profile = EManual::getInstance()) profile->save();
    }
    store.flush();
    platform::Director& director = platform::Director::getInstance();
    director.setRenderTarget(nullptr);
    stopGame();
    // The scenes' own clean-up may still have stored something.
    if (!store.close()) {
        printError(
            "could not save everything to the profile (see the log above); the latest progress is lost");
        m_failed = true;
    }
    m_app.reset();
    platform::Host::set(nullptr);
    // A device still being opened is closed here, before SDL goes.
    if (m_audioOpening.valid()) m_audioOpening.get();
    m_pendingAudio = nullptr;
    platform::Audio::set(nullptr);
    m_input.reset();
    m_cover.reset();
    m_renderer.reset();
    if (m_window) {
        rememberWindow();
        platform::WindowControl::set(nullptr);
        SDL_DestroyWindow(m_window);
    }
    m_window = nullptr;
    if (m_sdlVideo) SDL_Quit();
    m_sdlVideo = false;
    if (m_options.headless) platform::Clock::useSystem();
}

bool Session::isFullscreen() const {
    return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Session::setFullscreen(bool fullscreen) {
    if (!m_window || fullscreen == isFullscreen()) return;
    // The desktop's own mode: no mode switch, the game letterboxed on the whole screen.
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        platform::logWarning("Desktop: cannot switch fullscreen (%s)", SDL_GetError());
        return;
    }
    if (m_renderer) m_renderer->invalidate();
    platform::log("Desktop: %s", fullscreen ? "fullscreen" : "in a window");
}

// The remembered place when it is still on a display, and a size for the display the window
// opens on (a remembered size that no longer fits it is not used).
void Session::openWindowPlace(int& x, int& y, int& width, int& height) {
    int display = 0;
    if (m_windowState.hasPlace) {
        const int displays = SDL_GetNumVideoDisplays();
        for (int i = 0; i < displays; ++i) {
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
            SDL_Point corner{m_windowState.x, m_windowState.y};
            if (SDL_PointInRect(&corner, &bounds)) {
                display = i;
                x = m_windowState.x;
                y = m_windowState.y;
                break;
            }
        }
    }
    if (x == static_cast<int>(SDL_WINDOWPOS_CENTERED)) {
        x = y = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    }
    if (m_options.scale > 0) return;  // a chosen scale gives the size
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
    const WindowSize size =
        openingSize(m_options.designWidth, m_options.designHeight, usable.w, usable.h, m_windowState);
    width = size.width;
    height = size.height;
}

void Session::noteWindowGeometry() {
    if (!m_window) return;
    const Uint32 flags = SDL_GetWindowFlags(m_window);
    if (flags & SDL_WINDOW_MINIMIZED) return;
    m_windowState.maximised = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    // Fullscreen and maximised windows keep the windowed geometry to come back to.
    if (flags & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) return;
    SDL_GetWindowPosition(m_window, &m_windowState.x, &m_windowState.y);
    SDL_GetWindowSize(m_window, &m_windowState.width, &m_windowState.height);
    m_windowState.hasPlace = true;
}

void Session::rememberWindow() {
    noteWindowGeometry();
    // The next start opens the window as this one ends, fullscreen or not.
    m_windowState.fullscreen = isFullscreen();
    if (!m_windowStatePath.empty()) saveWindowState(m_windowStatePath, m_windowState);
}

// Through SDL's own queue, so a scripted click takes the road a player's does.
void Session::playWindowEvent(const ScriptEvent& event) {
    const int x = static_cast<int>(std::lround(event.from.x));
    const int y = static_cast<int>(std::lround(event.from.y));
    if (event.kind == ScriptEvent::Kind::Window) {
        SDL_SetWindowFullscreen(m_window, 0);
        SDL_RestoreWindow(m_window);
        SDL_SetWindowSize(m_window, x, y);
        platform::log("Desktop: script resized the window to %d x %d", x, y);
        return;
    }
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event click{};
        click.type = type;
        click.button.windowID = SDL_GetWindowID(m_window);
        click.button.button = SDL_BUTTON_LEFT;
        click.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        click.button.clicks = 1;
        click.button.x = x;
        click.button.y = y;
        SDL_PushEvent(&click);
    }
}

void Session::setWindowIcon() {
    const std::string icon = platform::FileUtils::getInstance().fullPathForFilename("icons/starfall-64.png");
    const platform::ImageLibrary* images = platform::imageLibrary();
    SDL_Surface* picture = icon.empty() || !images ? nullptr : images->load(icon.c_str());
    if (!picture) {
        platform::logWarning("Desktop: no window icon (icons/starfall-64.png in the data pack)");
        return;
    }
    SDL_SetWindowIcon(m_window, picture);
    SDL_FreeSurface(picture);
}

}  // namespace

std::string defaultProfilePath() {
    return platform::FileUtils::userDataDirectory("starfall") + "/profile.sqlite";
}

float fitScale(float designWidth, float designHeight, int usableWidth, int usableHeight) {
    if (usableWidth <= 0 || usableHeight <= 0 || designWidth <= 0 || designHeight <= 0) return 1;
    float scale = std::min(0.95f * static_cast<float>(usableWidth) / designWidth,
                           0.95f * static_cast<float>(usableHeight) / designHeight);
    return std::max(0.1f, scale);
}

std::string findDataPack(const std::string& executablePath) {
    std::vector<fs::path> candidates;
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error || exe.empty()) exe = fs::absolute(executablePath, error);
    if (!exe.empty()) {
        fs::path dir = exe.parent_path();
        // A build tree: build/hosts/desktop/starfall -> build/data.
        for (const fs::path& built : {dir / ".." / ".." / "data", dir / ".." / "data", dir / "data"}) {
            // Only a pack counts: an installed game's neighbours (/usr/data, /data) are not its own.
            if (isDirectory((built / "level").string())) candidates.push_back(built);
        }
        // Installed: <prefix>/games/starfall -> <prefix>/share/starfall.
        candidates.push_back(dir / STARFALL_DATA_FROM_GAME);
    }
    if (const char* chosen = std::getenv("STARFALL_DATA")) {
        if (chosen[0] != '\0') candidates.push_back(chosen);
    }
    candidates.push_back(fs::path("build") / "data");
    for (const fs::path& candidate : candidates) {
        if (isDirectory(candidate.string())) return fs::weakly_canonical(candidate, error).string();
    }
    return "";
}

int runDesktop(const Options& options, const std::string& executablePath) {
    std::string dataDir = options.dataDir;
    if (!dataDir.empty() && !isDirectory(dataDir)) {
        printError("--data: '" + dataDir + "' is not a directory");
        return kExitUsage;
    }
    if (dataDir.empty()) dataDir = findDataPack(executablePath);
    if (dataDir.empty()) {
        printError(
            "no data pack found beside the executable, under the installation's share/starfall or in "
            "STARFALL_DATA; build the data_pack target or pass --data DIR");
        return kExitFailure;
    }
    // A window that fits the screen is always small enough; a chosen scale may not be.
    if (options.headless || options.scale > 0) {
        const double scale = options.scale > 0 ? options.scale : 1;
        const std::string tooBig = checkOutputSize(options.designWidth * scale, options.designHeight * scale);
        if (!tooBig.empty()) {
            printError(tooBig);
            return kExitUsage;
        }
    }

    std::vector<ScriptEvent> events;
    if (!options.scriptPath.empty()) {
        ScriptParse script = loadScript(options.scriptPath);
        if (!script.ok) {
            printError(script.error);
            return kExitUsage;
        }
        events = std::move(script.events);
        const ScriptEvent* windowOnly = firstWindowEvent(events);
        if (windowOnly && options.headless) {
            printError(options.scriptPath + ":" + std::to_string(windowOnly->line) +
                       ": window and click lines need a window (not --headless)");
            return kExitUsage;
        }
    }

    Session session(options, std::move(events));
    return session.run(dataDir);
}

}  // namespace desktop
