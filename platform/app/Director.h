#pragma once
// The frame loop and the running scene.
//
// step(dt): queued cross-thread notifications, then a pending scene replacement (the old
// scene exits and is released, the new one enters), then the scheduler (the action manager
// first, at priority below every update, then per-frame updates by priority, then interval
// and one-shot callbacks), then drawing (when a render target is attached), then the
// autorelease pool drains. While paused (the app in the background) step does nothing.
//
// Sizes: the design resolution is 640 wide with the fixed-width policy: the frame's width
// maps to 640 points and the visible height follows the frame's aspect ratio. The window
// size (getWinSize) and the visible size are both 640 × that height; the visible origin
// is (0, 0).
#include <memory>
#include <string>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

namespace platform {

class Scene;
class Scheduler;
class ActionManager;
class EventDispatcher;
class RenderTarget;

enum class ResolutionPolicy { FIXED_WIDTH };

// The drawing surface as the game sees it: a title and a frame size in pixels.
class View final {
public:
    static std::unique_ptr<View> create(const std::string& title, Size frameSizePixels = {640, 1136});
    const std::string& getTitle() const { return m_title; }
    Size getFrameSize() const { return m_frameSize; }
    void setFrameSize(Size pixels) { m_frameSize = pixels; }

private:
    std::string m_title;
    Size m_frameSize;
};

class Director final {
public:
    static Director& getInstance();
    // Tears everything down (scenes, scheduler, actions, listeners, caches keep theirs) and
    // starts a fresh director: tests call it between cases.
    static void reset();

    View* getView() const { return m_view.get(); }
    void setView(std::unique_ptr<View> view);
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return m_designSize; }
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    // Pixels per design point (frame width / 640).
    float getContentScale() const;
    // Converts a point in frame pixels (origin top-left, y down) to design points.
    Vec2 convertFramePixelsToPoints(const Vec2& pixels) const;

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);  // takes effect at the start of the next step
    Scene* getRunningScene() const { return m_running.get(); }
    Scene* getNextScene() const { return m_next.get(); }

    void step(float dt);
    void pause();   // background: the step loop stops
    void resume();  // foreground
    bool isPaused() const { return m_paused; }
    unsigned long getTotalFrames() const { return m_frames; }
    float getDeltaTime() const { return m_lastDt; }
    // Seconds of frame time since the director started (sum of stepped dt).
    double getElapsedTime() const { return m_elapsed; }

    Scheduler& getScheduler() { return *m_scheduler; }
    ActionManager& getActionManager() { return *m_actionManager; }
    EventDispatcher& getEventDispatcher() { return *m_eventDispatcher; }

    // The colour a frame is cleared to before the scene is drawn: it also fills the bars of
    // a window whose shape is not the game's.
    void setClearColour(Color4B colour) { m_clearColour = colour; }
    Color4B getClearColour() const { return m_clearColour; }

    void setRenderTarget(RenderTarget* target) { m_renderTarget = target; }
    RenderTarget* getRenderTarget() const { return m_renderTarget; }
    // Draws the running scene into the render target now (the renderer frames this).
    void drawScene();

    // The application calls end() to quit; the host ends its frame loop.
    void end() { m_endRequested = true; }
    bool isEndRequested() const { return m_endRequested; }

    ~Director();

private:
    Director();
    void applyPendingScene();

    std::unique_ptr<View> m_view;
    Size m_designSize{640, 960};
    RefPtr<Scene> m_running;
    RefPtr<Scene> m_next;
    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<EventDispatcher> m_eventDispatcher;
    RenderTarget* m_renderTarget = nullptr;
    Color4B m_clearColour{0, 0, 0, 255};
    bool m_paused = false;
    bool m_endRequested = false;
    unsigned long m_frames = 0;
    float m_lastDt = 0;
    double m_elapsed = 0;
};

}  // namespace platform
