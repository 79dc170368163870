#pragma once
// Touch and key input.
//
// A touch event carries one or more touches with locations in design points. One-by-one
// listeners (buttons, scroll views) are offered each touch first, front-most node first
// (reverse draw order), then fixed-priority ones (lower first). A listener whose began
// handler returns true claims the touch: it gets the touch's moved/ended/cancelled phases,
// and when it swallows, no lower listener and no all-at-once listener sees the touch.
// All-at-once listeners (a layer that tracks several fingers) then get the unclaimed touches of each
// event, front-most first. Listeners bound to a node follow the node: paused while it is
// off the running scene, removed when it is cleaned up or destroyed. A listener removed
// during dispatch is not called afterwards.
// Touch::create and the listeners' create() never return null.
#include <functional>
#include <memory>
#include <vector>

#include "platform/app/Keys.h"  // the key codes keyboard listeners receive
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

namespace platform {

class Node;

class Touch final : public Ref {
public:
    static Touch* create(int id, const Vec2& location);
    int getId() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }
    void setTouchInfo(const Vec2& location);  // moves the touch (previous = old location)

private:
    Touch() = default;
    int m_id = 0;
    Vec2 m_location, m_previous, m_start;
};

class Event final {
public:
    enum class Type { Touch, Keyboard };
    explicit Event(Type type) : m_type(type) {}
    Type getType() const { return m_type; }
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }

private:
    Type m_type;
    bool m_stopped = false;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventListener : public Ref {
public:
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    Node* getNode() const { return m_node; }

protected:
    friend class EventDispatcher;
    Node* m_node = nullptr;  // not retained; the node unregisters itself when it goes
    int m_fixedPriority = 0;
    bool m_enabled = true;
    bool m_paused = false;
    bool m_registered = false;
};

class EventListenerTouchOneByOne final : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    bool isSwallowTouches() const { return m_swallow; }

private:
    friend class EventDispatcher;
    bool m_swallow = false;
    std::vector<Touch*> m_claimed;  // touches this listener took in began
};

class EventListenerTouchAllAtOnce final : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;
};

class EventListenerKeyboard final : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(int keyCode, Event*)> onKeyPressed;
    std::function<void(int keyCode, Event*)> onKeyReleased;
};

// A touch as a host reports it: an id and a location in design points.
struct TouchPoint {
    int id;
    Vec2 location;
};

class EventDispatcher final {
public:
    EventDispatcher();
    ~EventDispatcher();
    // The listener is retained until removed. Scene-graph listeners are ordered by their
    // node's draw order; fixed-priority ones by the priority (must not be 0).
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    std::size_t listenerCount() const;

    // Input from the host. A touch id that begins while already down is ended first.
    void dispatchTouches(TouchPhase phase, const std::vector<TouchPoint>& touches);
    void dispatchKey(int keyCode, bool pressed);
    // Convenience for tests and scripts: began then ended at one point.
    void tap(const Vec2& location, int id = 0);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
