#include "hosts/web/WebHost.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "AppDelegate.h"
#include "GameSingletons.h"
#include "data/EManual.h"
#include "hosts/common/FramePacer.h"
#include "hosts/common/GameHostBridge.h"
#include "hosts/common/SdlInput.h"
#include "hosts/common/StartChecks.h"
#include "hosts/web/FirstFinger.h"
#include "hosts/web/PageLayout.h"
#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/PendingAudio.h"
#include "platform/audio/sdl/SdlAudio.h"
#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/data/KeyValueStore.h"
#include "platform/host/HostBridge.h"
#include "platform/render/Renderer.h"

namespace web {

namespace {

constexpr double kStepSeconds = 1.0 / 60;
constexpr float kDesignWidth = 640;
constexpr float kDesignHeight = 1136;

// The page (index.html) says what went wrong where the game would have been.
void tellPage(const std::string& message) {
    platform::logError("Web: %s", message.c_str());
    EM_ASM(
        {
            if (Module.starfallStopped) Module.starfallStopped(UTF8ToString($0));
        },
        message.c_str());
}

double pageWidth() {
    return EM_ASM_DOUBLE({ return window.innerWidth; });
}
double pageHeight() {
    return EM_ASM_DOUBLE({ return window.innerHeight; });
}

class WebGame final {
public:
    bool start();
    void frame();
    void background();
    void foreground();
    // The page is going away (a reload, a closed tab): what the player has earned is stored
    // and copied to the browser's storage now.
    void keepProfile();
    void backKey();
    void fitToPage();
    long frames() const { return m_frames; }
    // The wasm's own work per animation frame that ran steps (steps, painting, present), for
    // the figures: how many such frames, their mean and their longest, in ms.
    std::string frameWork() const {
        char text[120];
        std::snprintf(text, sizeof text, "{\"frames\":%ld,\"meanMs\":%.3f,\"maxMs\":%.3f}", m_workedFrames,
                      m_workedFrames > 0 ? m_workMs / m_workedFrames : 0.0, m_maxWorkMs);
        return text;
    }
    long paintedFrames() const { return m_renderer ? m_renderer->paintedFrames() : 0; }

private:
    void startSound();
    void pollEvents();
    void finish();

    SDL_Window* m_window = nullptr;
    std::unique_ptr<platform::Renderer> m_renderer;
    std::unique_ptr<platform::Application> m_app;
    std::unique_ptr<desktop::SdlInput> m_input;
    FirstFinger m_firstFinger;
    desktop::FramePacer m_pacer{kStepSeconds};
    platform::PendingAudio* m_pendingAudio = nullptr;
    double m_lastFrameMs = 0;
    long m_frames = 0;
    bool m_background = false;
    bool m_finished = false;
    bool m_firstFrameShown = false;
    long m_workedFrames = 0;
    double m_workMs = 0;
    double m_maxWorkMs = 0;
};

std::unique_ptr<WebGame> g_game;

bool WebGame::start() {
    platform::FileUtils::getInstance().setDataRoot(kDataRoot);
    const std::string incomplete = desktop::checkDataPack(kDataRoot);
    if (!incomplete.empty()) {
        tellPage(incomplete);
        return false;
    }
    platform::KeyValueStore& store = platform::KeyValueStore::getInstance();
    // The profile folder is the browser's IndexedDB, mounted by the page: a commit is made
    // in memory and copied out after it, so a write-ahead log's shared memory is not needed.
    store.setJournal(platform::KeyValueStore::Journal::Rollback);
    store.setWrittenListener([] {
        EM_ASM({
            if (Module.starfallSaveProfile) Module.starfallSaveProfile();
        });
    });
    if (!store.open(kProfilePath)) {
        // Playing on would throw the player's progress away at the next reload.
        tellPage("The profile cannot be kept in this browser (" + store.getOpenError() +
                 "), so the game does not start.");
        return false;
    }

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        tellPage(std::string("The browser cannot draw the game (") + SDL_GetError() + ").");
        return false;
    }
    const CanvasSize size = fitCanvas(pageWidth(), pageHeight(), kDesignWidth, kDesignHeight);
    m_window = SDL_CreateWindow("Starfall", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, size.width,
                                size.height, SDL_WINDOW_ALLOW_HIGHDPI);
    if (m_window) m_renderer = platform::Renderer::createForWindow(m_window, false);
    if (!m_renderer) {
        tellPage(std::string("The browser cannot draw the game (") + SDL_GetError() + ", WebGL needed).");
        return false;
    }
    platform::Director& director = platform::Director::getInstance();
    // Frame pixels are design points: touches are mapped from the canvas's CSS size, and
    // the renderer scales to whatever the canvas holds.
    director.setView(platform::View::create("Starfall", platform::Size(kDesignWidth, kDesignHeight)));
    director.setRenderTarget(m_renderer.get());
    m_input = std::make_unique<desktop::SdlInput>(m_window, director.getEventDispatcher());

    // A browser lets sound start only after the player's first gesture: until then the
    // game hears through this stand-in, which keeps the music asked for.
    auto pending = std::make_unique<platform::PendingAudio>();
    m_pendingAudio = pending.get();
    platform::Audio::set(std::move(pending));
    desktop::installGameHostBridge();

    m_app = std::make_unique<AppDelegate>();
    if (!m_app->applicationDidFinishLaunching()) {
        tellPage("The game did not start (see the browser's console).");
        return false;
    }
    m_lastFrameMs = emscripten_get_now();
    return true;
}

void WebGame::startSound() {
    if (!m_pendingAudio) return;
    // Inside the frame after the gesture: the page has its user activation by now, so the
    // audio context SDL makes is allowed to run (the page also resumes it on the gesture).
    m_pendingAudio->attach(platform::SdlAudio::create());
    m_pendingAudio = nullptr;
    EM_ASM({
        if (Module.starfallSoundStarted) Module.starfallSoundStarted();
    });
}

void WebGame::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        const bool gesture =
            event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN || event.type == SDL_KEYDOWN;
        if (gesture) startSound();
        if (!m_firstFinger.keep(event)) continue;
        if (m_input && !m_background) m_input->handle(event);
    }
}

void WebGame::frame() {
    if (m_finished) return;
    pollEvents();
    platform::Director& director = platform::Director::getInstance();
    const double now = emscripten_get_now();
    const int steps = m_pacer.stepsFor((now - m_lastFrameMs) / 1000.0);
    m_lastFrameMs = now;
    // As on the desktop: a slow frame's catch-up steps are not painted, only the last one.
    for (int i = 0; i < steps && !director.isEndRequested(); ++i) {
        m_renderer->setDrawingEnabled(i == steps - 1);
        m_renderer->beginFrame();
        director.step(static_cast<float>(kStepSeconds));
        ++m_frames;
    }
    m_renderer->setDrawingEnabled(true);
    if (steps > 0) {
        m_renderer->present();
        const double work = emscripten_get_now() - now;
        m_workMs += work;
        m_maxWorkMs = std::max(m_maxWorkMs, work);
        ++m_workedFrames;
    }
    if (steps > 0 && !m_firstFrameShown) {
        m_firstFrameShown = true;
        EM_ASM({
            if (Module.starfallFirstFrame) Module.starfallFirstFrame();
        });
    }
    if (director.isEndRequested()) finish();
}

void WebGame::background() {
    if (m_background || m_finished) return;
    m_background = true;
    if (m_input) m_input->cancelAll();
    m_firstFinger.reset();
    m_app->applicationDidEnterBackground();
    keepProfile();
    emscripten_pause_main_loop();
    platform::log("Web: in the background");
}

void WebGame::foreground() {
    if (!m_background || m_finished) return;
    m_background = false;
    m_app->applicationWillEnterForeground();
    m_pacer.reset();
    m_lastFrameMs = emscripten_get_now();
    m_renderer->invalidate();
    emscripten_resume_main_loop();
    platform::log("Web: back in the foreground");
}

void WebGame::keepProfile() {
    if (m_finished) return;
    if (EManual* profile = EManual::getInstance()) profile->save();
    platform::KeyValueStore::getInstance().flush();
    // Copied out even when nothing was written since: a copy that failed is tried again.
    EM_ASM({
        if (Module.starfallSaveProfile) Module.starfallSaveProfile();
    });
}

void WebGame::backKey() {
    if (m_background || m_finished) return;
    platform::EventDispatcher& events = platform::Director::getInstance().getEventDispatcher();
    events.dispatchKey(platform::kKeyBack, true);
    events.dispatchKey(platform::kKeyBack, false);
}

void WebGame::fitToPage() {
    if (!m_window || m_finished) return;
    const CanvasSize size = fitCanvas(pageWidth(), pageHeight(), kDesignWidth, kDesignHeight);
    // SDL sizes the canvas devicePixelRatio times larger than its CSS size, the ratio read
    // anew; at a ratio of 1 it leaves the CSS size as it was, so that is set here.
    SDL_SetWindowSize(m_window, size.width, size.height);
    EM_ASM(
        {
            Module.canvas.style.width = $0 + "px";
            Module.canvas.style.height = $1 + "px";
        },
        size.width, size.height);
    m_renderer->invalidate();
}

// The game asked to end ("onExit" from the title): the page says so; a reload plays again.
void WebGame::finish() {
    m_finished = true;
    emscripten_cancel_main_loop();
    platform::KeyValueStore& store = platform::KeyValueStore::getInstance();
    if (EManual* profile = EManual::getInstance()) profile->save();
    store.flush();
    platform::Director::getInstance().setRenderTarget(nullptr);
    stopGame();
    const bool saved = store.close();
    EM_ASM({
        if (Module.starfallSaveProfile) Module.starfallSaveProfile();
    });
    m_app.reset();
    platform::Host::set(nullptr);
    platform::Audio::set(nullptr);
    m_input.reset();
    tellPage(saved ? "The game has ended. Reload the page to play again."
                   : "The game has ended, but its latest progress could not be saved.");
}

void frameCallback() {
    if (g_game) g_game->frame();
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (!g_game) return EM_FALSE;
    if (event->hidden) {
        g_game->background();
    } else {
        g_game->foreground();
    }
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    if (g_game) g_game->fitToPage();
    return EM_FALSE;
}

}  // namespace

int runWeb() {
    platform::readLogSwitches("STARFALL");
    g_game = std::make_unique<WebGame>();
    if (!g_game->start()) {
        g_game.reset();
        return 1;
    }
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onResize);
    EM_ASM({
        if (Module.starfallStarted) Module.starfallStarted();
    });
    // The browser's animation frames drive the loop; the pacer turns them into fixed steps.
    emscripten_set_main_loop(frameCallback, 0, 1);
    return 0;
}

}  // namespace web

// Called by the page (index.html).
extern "C" {

EMSCRIPTEN_KEEPALIVE void starfall_page_hidden() {
    if (web::g_game) web::g_game->keepProfile();
}

EMSCRIPTEN_KEEPALIVE void starfall_back() {
    if (web::g_game) web::g_game->backKey();
}

EMSCRIPTEN_KEEPALIVE double starfall_frames() { return web::g_game ? web::g_game->frames() : 0; }

EMSCRIPTEN_KEEPALIVE double starfall_painted_frames() {
    return web::g_game ? web::g_game->paintedFrames() : 0;
}

// The figures' frame work (WebGame::frameWork), as JSON.
EMSCRIPTEN_KEEPALIVE const char* starfall_frame_work() {
    static std::string work;
    work = web::g_game ? web::g_game->frameWork() : "{}";
    return work.c_str();
}
}
