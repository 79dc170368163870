/*
 * Turns the host's touch points and key codes into callbacks on registered listeners.
 * dispatchTouches maps point ids to Touch objects that live from began to ended, then
 * dispatchPhase offers them to one-by-one listeners and passes what was not swallowed to
 * all-at-once listeners. Claims are kept per listener and swallowed touches in the shared Impl, so
 * later phases follow the decisions made at began. Callbacks may remove, pause or hide listeners,
 * so the dispatch loops run over retained snapshots and recheck state before calling, and removed
 * listeners are kept until the outermost dispatch ends.
 */
#include "platform/app/EventDispatcher.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "platform/app/Director.h"
#include "platform/base/Assert.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace platform {

// The result is autoreleased, so a caller that keeps it must hold a reference. The three locations
// start out equal, which makes getDelta zero until the first move.
Touch* Touch::create(int id, const Vec2& location) {
    auto* touch = new Touch();
    touch->m_id = id;
    touch->m_location = touch->m_previous = touch->m_start = location;
    touch->autorelease();
    return touch;
}

void Touch::setTouchInfo(const Vec2& location) {
    m_previous = m_location;
    m_location = location;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* listener = new EventListenerTouchAllAtOnce();
    listener->autorelease();
    return listener;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

namespace {

// Draw position of every node of the running scene (later = drawn later = more in front).
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    const std::vector<Node*>& children = node->getChildren();  // kept in draw order
    std::size_t i = 0;
    // Children with a negative z-order lie behind their parent and are numbered before it.
    // Childless children at -1, 0 and 2 get 0, 2 and 3, and the node itself gets 1. The split
    // relies on the children being sorted by z-order.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(children[i], order, next);
    order[node] = next++;
    for (; i < children.size(); ++i) numberInDrawOrder(children[i], order, next);
}

}  // namespace

struct EventDispatcher::Impl {
    std::vector<RefPtr<EventListener>> listeners;  // registration order
    std::vector<RefPtr<EventListener>> dropped;    // removed during dispatch, kept until it ends
    // Scene-graph listeners per node: most nodes have none, and entering, leaving and cleaning
    // up such a node need not walk every listener.
    std::unordered_map<const Node*, int> nodeCounts;
    std::map<int, RefPtr<Touch>> activeTouches;  // by id
    // Touches swallowed when they began: their later phases stay away from all-at-once
    // listeners even when the claimer is gone, hidden or disabled by then.
    std::vector<Touch*> swallowedTouches;
    // A nesting depth rather than a flag: a callback may dispatch again, for instance through tap,
    // and the end of the inner dispatch must not empty dropped while the outer one is running.
    int dispatching = 0;

    bool usable(const EventListener* l) const {
        if (!l->m_registered || !l->m_enabled || l->m_paused) return false;
        if (l->m_node && !l->m_node->isVisibleInTree()) return false;
        return true;
    }
    // A claimer hidden while it holds a touch still hears how the touch ends, so it can let
    // go of the press (a button would otherwise stay drawn pressed).
    static bool hearsClaimedPhases(const EventListener* l) {
        return l->m_registered && l->m_enabled && !l->m_paused;
    }

    // Listeners of type T in the order they are offered events: scene-graph ones front-most
    // first (reverse draw order), then fixed-priority ones, lower first. Listeners whose
    // node is not in the running scene are left out.
    template <class T>
    std::vector<T*> ordered(bool forClaimedPhases = false) {
        std::vector<std::pair<T*, long>> graph;
        std::vector<std::pair<T*, long>> fixed;
        std::unordered_map<const Node*, int> drawOrder;
        bool numbered = false;
        for (const RefPtr<EventListener>& held : listeners) {
            EventListener* l = held.get();
            auto* typed = dynamic_cast<T*>(l);
            if (!typed || !(forClaimedPhases ? hearsClaimedPhases(l) : usable(l))) continue;
            if (l->m_node) {
                // Numbering walks the whole scene, so it happens at most once per call, and only
                // after a node-bound listener has passed the filter. With no running scene the map
                // stays empty and node-bound listeners are skipped.
                if (!numbered) {
                    int next = 0;
                    if (Scene* scene = Director::getInstance().getRunningScene())
                        numberInDrawOrder(scene, drawOrder, next);
                    numbered = true;
                }
                auto found = drawOrder.find(l->m_node);
                if (found == drawOrder.end()) continue;
                graph.emplace_back(typed, found->second);
            } else {
                fixed.emplace_back(typed, l->m_fixedPriority);
            }
        }
        // Stable sorting keeps registration order among equals, such as two listeners on one node.
        // Draw positions 1, 7 and 4 are offered as 7, 4, 1; fixed priorities 5, -1 and 2 then
        // follow as -1, 2, 5.
        std::stable_sort(graph.begin(), graph.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        std::stable_sort(fixed.begin(), fixed.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
        std::vector<T*> result;
        result.reserve(graph.size() + fixed.size());
        for (auto& entry : graph) result.push_back(entry.first);
        for (auto& entry : fixed) result.push_back(entry.first);
        return result;
    }

    void remove(EventListener* listener) {
        auto found =
            std::find_if(listeners.begin(), listeners.end(),
                         [listener](const RefPtr<EventListener>& held) { return held.get() == listener; });
        if (found == listeners.end()) return;
        // Holds the listener for the rest of the function: the list's reference may be the last
        // one, and its fields are still written after the erase.
        RefPtr<EventListener> held = std::move(*found);
        listeners.erase(found);
        // A dispatch loop may still have this listener in its snapshot; the cleared flag is what
        // makes the loop skip it.
        listener->m_registered = false;
        if (listener->m_node) {
            auto counted = nodeCounts.find(listener->m_node);
            // The entry goes with the node's last listener, so a lookup tells whether the node has
            // any, and no key is left behind for a node that may be destroyed.
            if (counted != nodeCounts.end() && --counted->second <= 0) nodeCounts.erase(counted);
        }
        listener->m_node = nullptr;
        if (auto* oneByOne = dynamic_cast<EventListenerTouchOneByOne*>(listener)) oneByOne->m_claimed.clear();
        // A listener may be removed from inside its own callback: it lives until the
        // dispatch is over.
        if (dispatching > 0) dropped.push_back(std::move(held));
    }

    void endDispatch() {
        if (--dispatching > 0) return;
        // Swapping first leaves dropped empty before any listener is destroyed, so a destructor
        // that re-enters the dispatcher does not meet a vector in the middle of being cleared.
        std::vector<RefPtr<EventListener>> releasing;
        releasing.swap(dropped);  // released here, after the dispatch
    }

    void dispatchPhase(TouchPhase phase, const std::vector<Touch*>& touches);

    // A finished touch is forgotten by every listener, also by those that missed its end
    // (paused or disabled at the time), so no stale pointer can match a later touch.
    void forget(const std::vector<Touch*>& finished) {
        auto isFinished = [&](Touch* t) {
            return std::find(finished.begin(), finished.end(), t) != finished.end();
        };
        swallowedTouches.erase(std::remove_if(swallowedTouches.begin(), swallowedTouches.end(), isFinished),
                               swallowedTouches.end());
        for (const RefPtr<EventListener>& l : listeners) {
            auto* oneByOne = dynamic_cast<EventListenerTouchOneByOne*>(l.get());
            if (!oneByOne) continue;
            auto& claimed = oneByOne->m_claimed;
            claimed.erase(std::remove_if(claimed.begin(), claimed.end(), isFinished), claimed.end());
        }
    }
};

EventDispatcher::EventDispatcher() : m_impl(std::make_unique<Impl>()) {}

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    m_impl->activeTouches.clear();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        PLATFORM_REPORT(
            "EventDispatcher::addEventListenerWithSceneGraphPriority listener and node must not be null");
        return;
    }
    if (listener->m_registered) {
        PLATFORM_REPORT(
            "EventDispatcher::addEventListenerWithSceneGraphPriority listener already registered");
        return;
    }
    listener->m_node = node;
    ++m_impl->nodeCounts[node];
    listener->m_fixedPriority = 0;
    listener->m_registered = true;
    // A listener added before its node is running starts paused and hears nothing until
    // resumeEventListenersForTarget reaches it.
    listener->m_paused = !node->isRunning();
    m_impl->listeners.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) {
        PLATFORM_REPORT("EventDispatcher::addEventListenerWithFixedPriority listener must not be null");
        return;
    }
    // Zero is reported but not refused: the listener is registered with priority 1, behind any
    // negative ones.
    if (fixedPriority == 0) {
        PLATFORM_REPORT(
            "EventDispatcher::addEventListenerWithFixedPriority priority 0 is for scene-graph listeners");
        fixedPriority = 1;
    }
    if (listener->m_registered) {
        PLATFORM_REPORT("EventDispatcher::addEventListenerWithFixedPriority listener already registered");
        return;
    }
    listener->m_node = nullptr;
    listener->m_fixedPriority = fixedPriority;
    listener->m_registered = true;
    listener->m_paused = false;
    m_impl->listeners.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener) m_impl->remove(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node || !m_impl->nodeCounts.count(node)) return;
    // Collected first, because remove erases from the very list this loop walks.
    std::vector<EventListener*> bound;
    for (const RefPtr<EventListener>& l : m_impl->listeners)
        if (l->m_node == node) bound.push_back(l.get());
    for (EventListener* l : bound) m_impl->remove(l);
}

namespace {
bool inSubtree(const Node* node, const Node* root) {
    for (const Node* n = node; n; n = n->getParent())
        if (n == root) return true;
    return false;
}
}  // namespace

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    // The shortcut holds only for the node itself. A recursive call has to look through the
    // listeners even when this node has none, because a descendant may have some.
    if (!recursive && !m_impl->nodeCounts.count(node)) return;
    for (const RefPtr<EventListener>& l : m_impl->listeners)
        if (l->m_node && (l->m_node == node || (recursive && inSubtree(l->m_node, node)))) l->m_paused = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!recursive && !m_impl->nodeCounts.count(node)) return;
    for (const RefPtr<EventListener>& l : m_impl->listeners)
        if (l->m_node && (l->m_node == node || (recursive && inSubtree(l->m_node, node))))
            l->m_paused = false;
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all;
    for (const RefPtr<EventListener>& l : m_impl->listeners) all.push_back(l.get());
    for (EventListener* l : all) m_impl->remove(l);
}

std::size_t EventDispatcher::listenerCount() const { return m_impl->listeners.size(); }

void EventDispatcher::Impl::dispatchPhase(TouchPhase phase, const std::vector<Touch*>& touches) {
    Event event(Event::Type::Touch);
    std::vector<Touch*> unclaimed;
    // Retained for the dispatch: a callback may remove (and so free) any listener.
    std::vector<RefPtr<EventListenerTouchOneByOne>> oneByOne;
    // Later phases use the looser filter, so a claimer hidden since began stays in the list. One
    // whose node has left the running scene is still left out by ordered.
    for (auto* l : ordered<EventListenerTouchOneByOne>(phase != TouchPhase::Began)) oneByOne.emplace_back(l);

    for (Touch* touch : touches) {
        bool swallowed = false;
        for (auto& holder : oneByOne) {
            EventListenerTouchOneByOne* l = holder.get();
            // Checked again for each touch, as an earlier callback in this dispatch may have
            // removed, disabled, paused or hidden the listener.
            if (phase == TouchPhase::Began ? !usable(l) : !hearsClaimedPhases(l)) continue;
            auto& claimed = l->m_claimed;
            if (phase == TouchPhase::Began) {
                if (!l->onTouchBegan) continue;
                if (!l->onTouchBegan(touch, &event)) continue;
                // The began callback may have removed its own listener. Its claims are then
                // already cleared, and a new one would leave a pointer that forget no longer
                // reaches. Such a listener can still swallow the touch below.
                if (l->m_registered) claimed.push_back(touch);
            } else {
                auto found = std::find(claimed.begin(), claimed.end(), touch);
                if (found == claimed.end()) continue;
                // The claim is dropped before the callback runs: a callback that removes its
                // listener clears the claimed list, which would invalidate the iterator.
                if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) claimed.erase(found);
                if (phase == TouchPhase::Moved && l->onTouchMoved) l->onTouchMoved(touch, &event);
                if (phase == TouchPhase::Ended && l->onTouchEnded) l->onTouchEnded(touch, &event);
                if (phase == TouchPhase::Cancelled && l->onTouchCancelled) l->onTouchCancelled(touch, &event);
            }
            // A claim without swallowing does not end the search: the next listeners are offered
            // the touch too, and several can hold claims on it.
            if (l->m_swallow) {
                swallowed = true;
                break;
            }
            if (event.isStopped()) break;
        }
        if (swallowed && phase == TouchPhase::Began) swallowedTouches.push_back(touch);
        // One event object serves all touches of the phase, so stopping it for one touch also
        // withholds the touches after it and the all-at-once round.
        if (event.isStopped()) return;
        const bool swallowedAtBegin =
            std::find(swallowedTouches.begin(), swallowedTouches.end(), touch) != swallowedTouches.end();
        // A touch claimed by a listener that does not swallow gets through as well. If touch A was
        // swallowed and touch B merely claimed, the all-at-once listeners receive just B.
        if (!swallowed && !swallowedAtBegin) unclaimed.push_back(touch);
    }
    if (unclaimed.empty()) return;

    std::vector<RefPtr<EventListenerTouchAllAtOnce>> allAtOnce;
    for (auto* l : ordered<EventListenerTouchAllAtOnce>()) allAtOnce.emplace_back(l);
    for (auto& holder : allAtOnce) {
        EventListenerTouchAllAtOnce* l = holder.get();
        if (!usable(l)) continue;
        switch (phase) {
            case TouchPhase::Began:
                if (l->onTouchesBegan) l->onTouchesBegan(unclaimed, &event);
                break;
            case TouchPhase::Moved:
                if (l->onTouchesMoved) l->onTouchesMoved(unclaimed, &event);
                break;
            case TouchPhase::Ended:
                if (l->onTouchesEnded) l->onTouchesEnded(unclaimed, &event);
                break;
            case TouchPhase::Cancelled:
                if (l->onTouchesCancelled) l->onTouchesCancelled(unclaimed, &event);
                break;
        }
        if (event.isStopped()) return;
    }
}

void EventDispatcher::dispatchTouches(TouchPhase phase, const std::vector<TouchPoint>& points) {
    ++m_impl->dispatching;
    std::vector<RefPtr<Touch>> touches;  // alive until every listener has seen them
    if (phase == TouchPhase::Began) {
        for (const TouchPoint& point : points) {
            // One finger is one touch: an id repeated within the event is the same touch again.
            const bool repeated = std::any_of(touches.begin(), touches.end(),
                                              [&](const RefPtr<Touch>& t) { return t->getId() == point.id; });
            if (repeated) continue;
            auto active = m_impl->activeTouches.find(point.id);
            if (active != m_impl->activeTouches.end()) {
                // The host lost the lift of this finger: end it where it was first.
                RefPtr<Touch> stale = std::move(active->second);
                // Taken out of the map before the callbacks run, since they may dispatch again and
                // change it. The old touch ends at its last known location, and a new Touch then
                // begins under the same id.
                m_impl->activeTouches.erase(active);
                m_impl->dispatchPhase(TouchPhase::Ended, {stale.get()});
                m_impl->forget({stale.get()});
            }
            Touch* touch = Touch::create(point.id, point.location);
            m_impl->activeTouches[point.id] = touch;
            touches.emplace_back(touch);
        }
    } else {
        for (const TouchPoint& point : points) {
            auto active = m_impl->activeTouches.find(point.id);
            if (active == m_impl->activeTouches.end()) continue;
            active->second->setTouchInfo(point.location);
            touches.emplace_back(active->second);
            // The id is freed before the dispatch, so a callback that begins it again starts a new
            // touch instead of ending this one a second time. The touches vector keeps the object
            // alive meanwhile.
            if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
                m_impl->activeTouches.erase(active);
            }
        }
    }
    std::vector<Touch*> raw;
    raw.reserve(touches.size());
    for (auto& touch : touches) raw.push_back(touch.get());
    if (!raw.empty()) m_impl->dispatchPhase(phase, raw);
    // Forgetting waits until after the dispatch because dispatchPhase needs the claims and the
    // swallow record to route this last phase.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) m_impl->forget(raw);
    m_impl->endDispatch();
}

// Keys are not claimed: usable listeners hear them in order until one stops the event, and a
// release is delivered whether or not the listener heard the press.
void EventDispatcher::dispatchKey(int keyCode, bool pressed) {
    ++m_impl->dispatching;
    Event event(Event::Type::Keyboard);
    std::vector<RefPtr<EventListenerKeyboard>> keyboards;
    for (auto* l : m_impl->ordered<EventListenerKeyboard>()) keyboards.emplace_back(l);
    for (auto& holder : keyboards) {
        EventListenerKeyboard* l = holder.get();
        if (!m_impl->usable(l)) continue;
        if (pressed && l->onKeyPressed) l->onKeyPressed(keyCode, &event);
        if (!pressed && l->onKeyReleased) l->onKeyReleased(keyCode, &event);
        if (event.isStopped()) break;
    }
    m_impl->endDispatch();
}

void EventDispatcher::tap(const Vec2& location, int id) {
    // Both calls use the same id, so the second finds the touch that the first registered. If the
    // id was already down, that older touch is ended first.
    dispatchTouches(TouchPhase::Began, {TouchPoint{id, location}});
    dispatchTouches(TouchPhase::Ended, {TouchPoint{id, location}});
}

}  // namespace platform
