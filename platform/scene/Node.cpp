#include "platform/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "platform/action/Action.h"
#include "platform/action/ActionManager.h"
#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/app/NotificationCenter.h"
#include "platform/app/Scheduler.h"
#include "platform/base/Assert.h"
#include "platform/scene/RenderTarget.h"
#include "platform/scene/Scene.h"

namespace platform {

namespace {

// Shared by all parents and raised by each successful addChild, so a newly added child ranks
// behind its siblings of equal z until the counter wraps.
unsigned g_arrivalCounter = 0;

// Draw order: ascending z, ties by arrival.
bool drawsBefore(int aZ, unsigned aArrival, int bZ, unsigned bArrival) {
    // Equal keys give false, the strict ordering std::upper_bound needs. For example (z 0, arrival
    // 5) comes before (z 0, arrival 7), and (z -1, arrival 9) comes before both.
    return aZ < bZ || (aZ == bZ && aArrival < bArrival);
}

// Children retained for the length of a walk, so callbacks may add or remove children (or
// drop the last other reference to one) without the walk touching freed memory.
class RetainedChildren final {
public:
    explicit RetainedChildren(const std::vector<Node*>& children) : m_nodes(children) {
        for (Node* n : m_nodes) n->retain();
    }
    ~RetainedChildren() {
        for (Node* n : m_nodes) n->release();
    }
    RetainedChildren(const RetainedChildren&) = delete;
    RetainedChildren& operator=(const RetainedChildren&) = delete;
    const std::vector<Node*>& nodes() const { return m_nodes; }

private:
    std::vector<Node*> m_nodes;
};

}  // namespace

Node::Node() = default;

Node* Node::create() {
    auto* node = new Node();
    if (!node->init()) {
        PLATFORM_REPORT("Node::create initialize return false");
        delete node;
        return nullptr;
    }
    // The caller receives no reference of its own, so a node that must outlast the autorelease
    // pool has to be retained or added to a parent.
    node->autorelease();
    return node;
}

bool Node::init() { return true; }

Node::~Node() {
    for (Node* child : m_children) {
        // A child may live on through other references, so its parent link is cleared before the
        // release or it would point at freed memory. No onExit or childrenChanged runs here.
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    // Nothing may call back into a freed node: drop everything registered with it.
    Director& director = Director::getInstance();
    director.getActionManager().removeAllActionsFromTarget(this);
    director.getScheduler().unscheduleAllForTarget(this);
    director.getEventDispatcher().removeEventListenersForTarget(this);
    NotificationCenter::getInstance().removeAllObservers(this);
}

// --- tree

void Node::addChild(Node* child) {
    // The child is tested only so that its defaults can be read; null is passed on and reported by
    // the three-argument overload, which does the real work.
    addChild(child, child ? child->m_localZOrder : 0, child ? child->m_tag : kInvalidTag);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->m_tag : kInvalidTag);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        PLATFORM_REPORT("Node::addChild child must not be null");
        return;
    }
    if (child == this) {
        PLATFORM_REPORT("Node::addChild a node cannot be its own child");
        return;
    }
    if (child->m_parent) {
        PLATFORM_REPORT("Node::addChild child already has a parent");
        return;
    }
    // Climbs from this node to the root. Adding an ancestor would close a ring: the loops that
    // follow m_parent would never end, and the nodes would retain one another for good.
    for (const Node* p = this; p; p = p->m_parent) {
        if (p == child) {
            PLATFORM_REPORT("Node::addChild child is an ancestor of this node");
            return;
        }
    }
    child->retain();
    child->m_parent = this;
    child->m_localZOrder = localZOrder;
    child->m_tag = tag;
    // Each add takes a fresh number, so a child removed and added again draws after the siblings
    // that share its z.
    child->m_orderOfArrival = ++g_arrivalCounter;
    // Finds the first sibling that draws after the child. With siblings at z -1, 0, 0, 5, a new
    // child at z 0 goes in at index 3, just before the 5.
    auto at = std::upper_bound(m_children.begin(), m_children.end(), child, [](const Node* a, const Node* b) {
        return drawsBefore(a->m_localZOrder, a->m_orderOfArrival, b->m_localZOrder, b->m_orderOfArrival);
    });
    m_children.insert(at, child);
    childrenChanged();
    // Comes last, so the child's onEnter already sees its parent and its place in the list. Under
    // a parent that is not running, the child waits for the parent's own onEnter.
    if (m_running && !child->m_running) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    // Only direct children count; a deeper descendant or a foreign node is ignored without a
    // report.
    if (std::find(m_children.begin(), m_children.end(), child) == m_children.end()) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // The child's exit and cleanup may run game code that changes this list (or removes
    // the child itself), so the slot is looked up again afterwards.
    RefPtr<Node> guard(child);
    // Exit and cleanup run while the child is still linked, so its code can still reach the parent
    // and the scene.
    if (child->m_running) child->onExit();
    if (cleanup) child->cleanup();
    auto found = std::find(m_children.begin(), m_children.end(), child);
    // A nested removal has already erased and released the child. Going on would release it a
    // second time, or unlink it from a parent it has since moved to.
    if (found == m_children.end() || child->m_parent != this) return;
    m_children.erase(found);
    child->m_parent = nullptr;
    childrenChanged();
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    // Takes the first match in draw order, so when several children share a tag, one call removes
    // just one of them.
    Node* child = getChildByTag(tag);
    if (!child) return;
    removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Children that callbacks add during the loop are not in this snapshot and stay attached.
    RetainedChildren children(m_children);
    for (Node* child : children.nodes())
        if (child->m_parent == this) removeChild(child, cleanup);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may hold the last reference, so this node can be gone when the call returns; no
    // member may be touched after it.
    if (m_parent) m_parent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // This is the default tag, so searching for it would return an arbitrary untagged child.
    if (tag == kInvalidTag) return nullptr;
    for (Node* child : m_children)
        if (child->m_tag == tag) return child;
    return nullptr;
}

// The list is sorted on insertion and on z changes, so a copy is enough. The copy does not retain
// the nodes.
std::vector<Node*> Node::getSortedChildren() const { return m_children; }

void Node::setLocalZOrder(int z) {
    if (z == m_localZOrder) return;
    m_localZOrder = z;
    if (!m_parent) return;
    std::vector<Node*>& siblings = m_parent->m_children;
    auto self = std::find(siblings.begin(), siblings.end(), this);
    if (self == siblings.end()) return;
    // Taken out before the search, because with its new z the node may break the sorted order the
    // binary search relies on. Its arrival number stays: a node moved from z 0 to 1 and back
    // returns to its old place among its equals. Reference counts do not change.
    siblings.erase(self);
    auto at = std::upper_bound(siblings.begin(), siblings.end(), this, [](const Node* a, const Node* b) {
        return drawsBefore(a->m_localZOrder, a->m_orderOfArrival, b->m_localZOrder, b->m_orderOfArrival);
    });
    siblings.insert(at, this);
}

// --- geometry

void Node::setPosition(const Vec2& p) { m_position = p; }

void Node::setAnchorPoint(const Vec2& anchor) { m_anchor = anchor; }

void Node::setContentSize(const Size& size) { m_contentSize = size; }

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 anchorInPoints(m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height);
    float x = m_position.x, y = m_position.y;
    // Shifts the target by the anchor, so an unscaled, unrotated node has its lower-left corner on
    // the position. Scale and rotation still turn about the anchor.
    if (m_ignoreAnchorPointForPosition) {
        x += anchorInPoints.x;
        y += anchorInPoints.y;
    }
    // Rotation is clockwise, so each axis turns by the negated angle; rotating the axes
    // separately gives the skews (skew Y of 180° flips x).
    float cx = 1, sx = 0, cy = 1, sy = 0;
    if (m_rotationX != 0 || m_rotationY != 0) {
        const float radiansX = -m_rotationX * static_cast<float>(M_PI) / 180.0f;
        const float radiansY = -m_rotationY * static_cast<float>(M_PI) / 180.0f;
        cx = std::cos(radiansX);
        sx = std::sin(radiansX);
        cy = std::cos(radiansY);
        sy = std::sin(radiansY);
    }
    AffineTransform t;
    // (a, b) is where the x axis goes and (c, d) where the y axis goes. A rotation of 90 at scale
    // 1 gives (0, -1) and (1, 0): x points down and y points right, which is clockwise with y up.
    t.a = cy * m_scaleX;
    t.b = sy * m_scaleX;
    t.c = -sx * m_scaleY;
    t.d = cx * m_scaleY;
    // The anchor (in content space) lands on the position.
    t.tx = x - (t.a * anchorInPoints.x + t.c * anchorInPoints.y);
    // With content 100x50, anchor (0.5, 0.5), scale 2 and position (10, 20), the anchor is (50,
    // 25) and the translation (-90, -30), so (50, 25) maps back to (10, 20).
    t.ty = y - (t.b * anchorInPoints.x + t.d * anchorInPoints.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // The node's own transform applies first, then each ancestor's outwards; swapping the operands
    // would give a different result once scale or rotation is involved.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->getNodeToParentTransform().after(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// --- visibility and colour

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->m_parent)
        if (!n->m_visible) return false;
    return true;
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned opacity = m_opacity;
    // Integer division rounds down at each level: 128 under a parent of 128 gives 16384 / 255 =
    // 64.
    for (const Node* p = m_parent; p; p = p->m_parent) opacity = opacity * p->m_opacity / 255;
    return static_cast<uint8_t>(opacity);
}

// --- lifecycle

void Node::onEnter() {
    // Running first: a child added by a sibling's onEnter enters through addChild and is
    // not in the snapshot, so it enters exactly once.
    m_running = true;
    resumeActionsAndSchedules();
    RetainedChildren children(m_children);
    // The tests are read afresh for each child: one that was moved away or has already entered is
    // skipped, and if this node exits midway the rest stay out.
    for (Node* child : children.nodes())
        if (child->m_parent == this && !child->m_running && m_running) child->onEnter();
}

void Node::onExit() {
    // Cleared first, so a child added by exit code does not enter, and an action started there is
    // added as paused.
    m_running = false;
    pauseActionsAndSchedules();
    RetainedChildren children(m_children);
    for (Node* child : children.nodes())
        if (child->m_parent == this && child->m_running) child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    // Notification observers are not dropped here; they last until the destructor. The running
    // flag is also left alone.
    Director::getInstance().getEventDispatcher().removeEventListenersForTarget(this);
    RetainedChildren children(m_children);
    for (Node* child : children.nodes())
        if (child->m_parent == this) child->cleanup();
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->m_parent) root = root->m_parent;
    // Null when the topmost node is not a Scene, as in a detached subtree.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// --- actions

Action* Node::runAction(Action* action) {
    if (!action) {
        PLATFORM_REPORT("Node::runAction action must not be null");
        return nullptr;
    }
    // The last argument asks for a paused start while the node is not running; onEnter resumes it
    // later.
    Director::getInstance().getActionManager().addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() { Director::getInstance().getActionManager().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    if (action) Director::getInstance().getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance().getActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance().getActionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

// Affects this node alone. A whole subtree pauses because onExit recurses, not through this call.
void Node::pauseActionsAndSchedules() {
    Director& director = Director::getInstance();
    director.getScheduler().pauseTarget(this);
    director.getActionManager().pauseTarget(this);
    director.getEventDispatcher().pauseEventListenersForTarget(this);
}

void Node::resumeActionsAndSchedules() {
    Director& director = Director::getInstance();
    director.getScheduler().resumeTarget(this);
    director.getActionManager().resumeTarget(this);
    director.getEventDispatcher().resumeEventListenersForTarget(this);
}

// --- scheduling

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback holds a plain pointer and does not retain the node; it stays valid because the
    // destructor unschedules everything for this target.
    Director::getInstance().getScheduler().scheduleUpdate(this, priority, !m_running,
                                                          [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { Director::getInstance().getScheduler().unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(const SchedulerFunc& callback, float interval, const std::string& key) {
    Director::getInstance().getScheduler().schedule(callback, this, interval, Scheduler::kRepeatForever, 0.0f,
                                                    !m_running, key);
}

void Node::scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key) {
    // No repeats and a zero interval leave the delay alone to decide when the single call comes.
    // Keys are shared with schedule().
    Director::getInstance().getScheduler().schedule(callback, this, 0.0f, 0, delay, !m_running, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance().getScheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance().getScheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() { Director::getInstance().getScheduler().unscheduleAllForTarget(this); }

// --- drawing

void Node::visit(RenderTarget& target, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    if (!m_visible) return;
    const AffineTransform world = parentToWorld.after(getNodeToParentTransform());
    const auto displayed = static_cast<uint8_t>(static_cast<unsigned>(m_opacity) * parentOpacity / 255);
    if (!m_clipped) {
        visitInOrder(target, world, displayed);
        return;
    }
    target.pushClip(parentToWorld.applyToRect(m_clipRect));
    visitInOrder(target, world, displayed);
    target.popClip();
}

void Node::visitInOrder(RenderTarget& target, const AffineTransform& world, uint8_t displayed) {
    if (m_children.empty()) {
        draw(target, world, displayed);
        return;
    }
    RefPtr<Node> self(this);
    // The children are held (and walked from a copy) in case a draw changes the tree; the
    // copies of every level of the walk share one stack, which stops growing after the first
    // frames, so drawing a frame allocates nothing.
    static std::vector<Node*> held;
    const std::size_t begin = held.size();
    held.insert(held.end(), m_children.begin(), m_children.end());
    const std::size_t end = held.size();
    for (std::size_t i = begin; i < end; ++i) held[i]->retain();
    bool drewSelf = false;
    for (std::size_t i = begin; i < end; ++i) {
        Node* child = held[i];  // indexed afresh: a deeper level may have grown the stack
        if (!drewSelf && child->m_localZOrder >= 0) {
            draw(target, world, displayed);
            drewSelf = true;
        }
        if (child->m_parent == this) child->visit(target, world, displayed);
    }
    if (!drewSelf) draw(target, world, displayed);
    for (std::size_t i = begin; i < end; ++i) held[i]->release();
    held.resize(begin);
}

void Node::setClipRect(const Rect& rectInParent) {
    m_clipRect = rectInParent;
    m_clipped = true;
}

void Node::draw(RenderTarget&, const AffineTransform&, uint8_t) {}

}  // namespace platform
