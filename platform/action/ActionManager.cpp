#include "platform/action/ActionManager.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/action/Action.h"
#include "platform/base/Assert.h"
#include "platform/scene/Node.h"

namespace platform {

namespace {

// A live entry keeps its action and its target alive; a finished one holds nothing.
struct Entry {
    RefPtr<Action> action;
    RefPtr<Node> target;
    bool removed = false;
};

// The actions of one target. The element exists while the target has actions; an element
// whose target went away is flagged, so a step already holding it skips it.
struct Element {
    Node* target = nullptr;  // the key; the live entries keep it alive
    std::vector<Entry> entries;
    bool paused = false;
    bool gone = false;
    std::size_t live = 0;
};

}  // namespace

struct ActionManager::Impl {
    std::unordered_map<const Node*, std::shared_ptr<Element>> byTarget;
    std::vector<std::shared_ptr<Element>> order;  // first-action order: the stepping order
    int busy = 0;                                 // > 0 while a walk over the entries runs: compaction waits
    bool needsCompaction = false;
    // The bookkeeping of targets whose actions all finished, kept for the next target to
    // start one: a screen that runs a short action now and then (a wiggle, a blink) allocates
    // nothing for it. A handful is enough; more are let go.
    static constexpr std::size_t kSpares = 16;
    std::vector<std::shared_ptr<Element>> spareElements;
    std::vector<decltype(byTarget)::node_type> spareNodes;
    // update()'s list of what it steps, kept between frames so a step allocates nothing.
    std::vector<std::pair<std::shared_ptr<Element>, std::size_t>> snapshot;
    bool updating = false;

    Element* find(const Node* target) const {
        auto found = byTarget.find(target);
        return found == byTarget.end() ? nullptr : found->second.get();
    }

    // Stops one entry's action and drops the references it held. Safe while the action is
    // stepping: the step holds its own reference to the action and the target.
    void finishEntry(Element& element, std::size_t index, bool callStop) {
        Entry& entry = element.entries[index];
        if (entry.removed) return;
        entry.removed = true;
        --element.live;
        needsCompaction = true;
        // Out of the entry first: stop() may add actions, and the entries may move.
        RefPtr<Action> action = std::move(entry.action);
        RefPtr<Node> target = std::move(entry.target);
        if (callStop && action->getTarget()) action->stop();
        action.reset();
        // The last action of a target may hold the last reference to it: the element is
        // flagged first so the target's destructor finds nothing left to remove.
        if (element.live == 0 && !element.gone) {
            element.gone = true;
            auto node = byTarget.extract(element.target);
            if (!node.empty() && spareNodes.size() < kSpares) {
                node.mapped().reset();
                spareNodes.push_back(std::move(node));
            }
        }
        target.reset();
    }

    void compact() {
        if (busy > 0 || !needsCompaction) return;
        needsCompaction = false;
        for (auto& element : order)
            element->entries.erase(std::remove_if(element->entries.begin(), element->entries.end(),
                                                  [](const Entry& e) { return e.removed; }),
                                   element->entries.end());
        for (auto& element : order) {
            // Only an element nothing else holds (a running step may) is taken back.
            if (element->gone && element.use_count() == 1 && spareElements.size() < kSpares)
                spareElements.push_back(std::move(element));
        }
        order.erase(std::remove_if(order.begin(), order.end(),
                                   [](const std::shared_ptr<Element>& e) { return !e || e->gone; }),
                    order.end());
    }

    std::shared_ptr<Element> newElement(Node* target, bool paused) {
        std::shared_ptr<Element> element;
        if (spareElements.empty()) {
            element = std::make_shared<Element>();
        } else {
            element = std::move(spareElements.back());
            spareElements.pop_back();
            element->entries.clear();  // keeps its storage
            element->gone = false;
            element->live = 0;
        }
        element->target = target;
        element->paused = paused;
        if (spareNodes.empty()) {
            byTarget[target] = element;
        } else {
            auto node = std::move(spareNodes.back());
            spareNodes.pop_back();
            node.key() = target;
            node.mapped() = element;
            byTarget.insert(std::move(node));
        }
        order.push_back(element);
        return element;
    }
};

ActionManager::ActionManager() : m_impl(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        PLATFORM_REPORT("ActionManager::addAction action and target must not be null");
        return;
    }
    if (action->getTarget()) {
        PLATFORM_REPORT("ActionManager::addAction the action is already running");
        return;
    }
    Element* element = m_impl->find(target);
    if (!element) element = m_impl->newElement(target, paused).get();
    element->entries.push_back(Entry{action, target});
    ++element->live;
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Node* target = action->getOriginalTarget();
    Element* element = m_impl->find(target);
    if (!element) return;
    RefPtr<Action> keep(action);
    ++m_impl->busy;
    for (std::size_t i = 0; i < element->entries.size(); ++i) {
        if (element->entries[i].action.get() == action && !element->entries[i].removed) {
            m_impl->finishEntry(*element, i, true);
            break;
        }
    }
    --m_impl->busy;
    m_impl->compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == Action::kInvalidTag) return;
    Element* element = m_impl->find(target);
    if (!element) return;
    ++m_impl->busy;
    for (std::size_t i = 0; i < element->entries.size(); ++i) {
        if (!element->entries[i].removed && element->entries[i].action->getTag() == tag) {
            m_impl->finishEntry(*element, i, true);
            break;
        }
    }
    --m_impl->busy;
    m_impl->compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto found = m_impl->byTarget.find(target);
    if (found == m_impl->byTarget.end()) return;
    std::shared_ptr<Element> element = found->second;
    // A stop() may run game code that adds actions to the same target: those stay.
    const std::size_t count = element->entries.size();
    ++m_impl->busy;
    for (std::size_t i = 0; i < count && !element->gone; ++i) m_impl->finishEntry(*element, i, true);
    --m_impl->busy;
    m_impl->compact();
}

void ActionManager::removeAllActions() {
    std::vector<std::shared_ptr<Element>> elements = m_impl->order;
    ++m_impl->busy;
    for (auto& element : elements) {
        const std::size_t count = element->entries.size();
        for (std::size_t i = 0; i < count && !element->gone; ++i) m_impl->finishEntry(*element, i, true);
    }
    --m_impl->busy;
    m_impl->compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::kInvalidTag) return nullptr;
    const Element* element = m_impl->find(target);
    if (!element) return nullptr;
    for (const Entry& entry : element->entries)
        if (!entry.removed && entry.action->getTag() == tag) return entry.action.get();
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = m_impl->find(target);
    return element ? element->live : 0;
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t total = 0;
    for (const auto& element : m_impl->order)
        if (!element->gone) total += element->live;
    return total;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = m_impl->find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = m_impl->find(target)) element->paused = false;
}

void ActionManager::update(float dt) {
    ++m_impl->busy;
    // Elements and actions added during this step start in the next one, whichever target
    // they join: each element's entries are counted before any action runs (entries are
    // only appended while busy, so the counted ones keep their places).
    // An update from inside an action's step (never done, but not forbidden) gets a list of
    // its own.
    std::vector<std::pair<std::shared_ptr<Element>, std::size_t>> nested;
    const bool outermost = !m_impl->updating;
    auto& snapshot = outermost ? m_impl->snapshot : nested;
    m_impl->updating = true;
    snapshot.clear();
    for (const auto& element : m_impl->order) snapshot.emplace_back(element, element->entries.size());
    for (const auto& [element, count] : snapshot) {
        if (element->gone || element->paused) continue;
        RefPtr<Node> target(element->target);
        for (std::size_t i = 0; i < count; ++i) {
            if (element->gone || element->paused) break;
            if (element->entries[i].removed) continue;
            RefPtr<Action> action(element->entries[i].action);
            action->step(dt);
            if (element->gone || element->entries[i].removed) continue;
            if (action->isDone()) m_impl->finishEntry(*element, i, true);
        }
    }
    // The elements are let go now: a finished target's must not wait for the next frame.
    snapshot.clear();
    if (outermost) m_impl->updating = false;
    --m_impl->busy;
    m_impl->compact();
}

}  // namespace platform
