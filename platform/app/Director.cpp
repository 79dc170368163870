/*
 * Runs the game one frame at a time and owns the running scene, scheduler, action manager and
 * event dispatcher that a frame uses. A scene change asked for while a scene is running waits in
 * m_next until the next unpaused step, so a scene is not torn down in the middle of its own
 * update. Sizes are worked out on demand from the design width and the view's frame, so a resized
 * frame takes effect at once.
 */
#include "platform/app/Director.h"

#include "platform/action/ActionManager.h"
#include "platform/app/EventDispatcher.h"
#include "platform/app/NotificationCenter.h"
#include "platform/app/Scheduler.h"
#include "platform/base/Assert.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/scene/RenderTarget.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {
// Never destroyed at exit: nodes released late still unregister through it.
Director* g_director = nullptr;
}  // namespace

std::unique_ptr<View> View::create(const std::string& title, Size frameSizePixels) {
    auto view = std::unique_ptr<View>(new View());
    view->m_title = title;
    view->m_frameSize = frameSizePixels;
    return view;
}

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()),
      m_actionManager(std::make_unique<ActionManager>()),
      m_eventDispatcher(std::make_unique<EventDispatcher>()) {}

// The pending scene goes first, then the running one (members go in reverse order).
Director::~Director() = default;

Director& Director::getInstance() {
    if (!g_director) g_director = new Director();
    return *g_director;
}

void Director::reset() {
    Director* old = g_director;
    if (!old) {
        getInstance();
        return;
    }
    // Tear the old world down while it is still the director everything reaches, so
    // destructors unregister from the structures that hold them.
    old->m_next.reset();
    if (RefPtr<Scene> running = std::move(old->m_running)) {
        if (running->isRunning()) running->onExit();
        running->cleanup();
    }
    // Cleared after the scene's exit and cleanup, which can still unregister their own entries;
    // whatever they leave behind goes here.
    old->m_actionManager->removeAllActions();
    old->m_scheduler->unscheduleAll();
    old->m_eventDispatcher->removeAllEventListeners();
    // The new director is in place before the old one is deleted, so a destructor that calls
    // getInstance meanwhile reaches a complete object.
    g_director = new Director();
    delete old;
}

void Director::setView(std::unique_ptr<View> view) { m_view = std::move(view); }

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    if (width <= 0 || height <= 0) {
        PLATFORM_REPORT("Director::setDesignResolutionSize sizes must be positive");
        return;
    }
    m_designSize = Size(width, height);
}

// With a usable frame only the design width counts: width 640 and a frame of 1280 x 2272 give 640
// x 1136. Otherwise the design size is returned, which also avoids dividing by zero.
Size Director::getWinSize() const {
    if (!m_view) return m_designSize;
    const Size frame = m_view->getFrameSize();
    if (frame.width <= 0 || frame.height <= 0) return m_designSize;
    // Fixed width: the frame's width is the design width, the height follows its aspect.
    return Size(m_designSize.width, m_designSize.width * frame.height / frame.width);
}

float Director::getContentScale() const {
    if (!m_view || m_view->getFrameSize().width <= 0) return 1;
    return m_view->getFrameSize().width / m_designSize.width;
}

// Frame y runs down and design y runs up, so y is flipped against the visible height. With design
// width 640 and a 1280 x 2272 frame the scale is 2, and pixel (640, 568) becomes (320, 852).
Vec2 Director::convertFramePixelsToPoints(const Vec2& pixels) const {
    const float scale = getContentScale();
    return Vec2(pixels.x / scale, getWinSize().height - pixels.y / scale);
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        PLATFORM_REPORT("Director::runWithScene scene must not be null");
        return;
    }
    if (m_running) {
        replaceScene(scene);
        return;
    }
    m_running = scene;
    scene->onEnter();
    if (m_running.get() == scene) scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        PLATFORM_REPORT("Director::replaceScene scene must not be null");
        return;
    }
    if (!m_running) {
        runWithScene(scene);
        return;
    }
    m_next = scene;  // a replacement asked for twice in a frame: the last wins
}

void Director::applyPendingScene() {
    if (!m_next) return;
    RefPtr<Scene> incoming = std::move(m_next);
    RefPtr<Scene> outgoing = std::move(m_running);
    // Set before the outgoing scene exits, so a replaceScene call from its onExit is queued for
    // the next step instead of starting a scene here.
    m_running = incoming;
    if (outgoing.get() == incoming.get()) return;  // the scene replaced itself: nothing to run again
    if (outgoing) {
        if (outgoing->isRunning()) outgoing->onExit();
        outgoing->cleanup();
        outgoing.reset();
    }
    if (m_running.get() == incoming.get() && !incoming->isRunning()) {
        incoming->onEnter();
        if (m_running.get() == incoming.get()) incoming->onEnterTransitionDidFinish();
    }
}

void Director::step(float dt) {
    // Tested only here: pausing from a callback lets the current step finish, and paused time adds
    // nothing to the frame count or elapsed time.
    if (m_paused) return;
    if (dt < 0) dt = 0;
    m_lastDt = dt;
    m_elapsed += dt;
    ++m_frames;
    NotificationCenter::getInstance().deliverQueued();
    applyPendingScene();
    m_actionManager->update(dt);
    m_scheduler->update(dt);
    if (m_renderTarget) drawScene();
    AutoreleasePool::instance().clear();
}

void Director::pause() { m_paused = true; }

void Director::resume() { m_paused = false; }

void Director::drawScene() {
    if (!m_renderTarget || !m_running) return;
    RefPtr<Scene> scene(m_running);
    scene->visit(*m_renderTarget, AffineTransform::identity(), 255);
}

}  // namespace platform
