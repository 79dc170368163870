#pragma once
// The scene-graph node.
//
// Position is where the anchor point sits in the parent's space (from the parent's lower-left
// corner). Rotation is in degrees, clockwise; rotation skew X/Y rotates each axis separately
// (setRotationSkewY(180) mirrors left–right). Children draw in ascending local z, ties in the
// order they were added; children with z < 0 draw before their parent.
//
// Lifecycle: onEnter/onExit run when a node joins or leaves the running scene, recursively.
// Leaving pauses the node's actions, schedules and listeners; entering resumes them.
// removeFromParent(cleanup = true) also stops them for good (cleanup()).
// A node's destructor removes everything that refers to it (actions, schedules, listeners,
// notification observers registered with it as target), so no callback reaches a freed node.
// Node::create never returns null.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

namespace platform {

class Action;
class RenderTarget;
class Scene;

class Node : public Ref {
public:
    static Node* create();  // autoreleased
    ~Node() override;
    virtual bool init();

    // --- tree
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();  // with cleanup
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();  // with cleanup
    void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return m_children; }
    std::size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    // Children in draw order (ascending z, ties by insertion).
    std::vector<Node*> getSortedChildren() const;

    // --- geometry
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchor; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }
    virtual void setScale(float s) { m_scaleX = m_scaleY = s; }
    void setScale(float sx, float sy) {
        m_scaleX = sx;
        m_scaleY = sy;
    }
    virtual void setScaleX(float s) { m_scaleX = s; }
    virtual void setScaleY(float s) { m_scaleY = s; }
    // The x scale; when x and y differ this still returns x (as callers of "the scale" expect).
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    virtual void setRotation(float degrees) { m_rotationX = m_rotationY = degrees; }
    float getRotation() const { return m_rotationX; }
    virtual void setRotationSkewX(float degrees) { m_rotationX = degrees; }
    virtual void setRotationSkewY(float degrees) { m_rotationY = degrees; }
    float getRotationSkewX() const { return m_rotationX; }
    float getRotationSkewY() const { return m_rotationY; }
    // Box in the parent's space (the transformed content rectangle's bounds).
    Rect getBoundingBox() const;

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;

    // --- ordering, identity, visibility
    virtual void setLocalZOrder(int z);  // re-sorts among siblings; ties keep insertion order
    void setZOrder(int z) { setLocalZOrder(z); }
    int getLocalZOrder() const { return m_localZOrder; }
    int getZOrder() const { return m_localZOrder; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    // True when this node and every ancestor are visible.
    bool isVisibleInTree() const;
    // 0–255; cascades: the displayed opacity is the product with every ancestor's.
    virtual void setOpacity(uint8_t opacity) { m_opacity = opacity; }
    uint8_t getOpacity() const { return m_opacity; }
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color) { m_color = color; }
    const Color3B& getColor() const { return m_color; }
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }

    // --- lifecycle
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish() {}
    virtual void onExit();
    bool isRunning() const { return m_running; }
    // Stops actions, schedules and listeners of this node and its subtree for good.
    virtual void cleanup();
    Scene* getScene() const;

    // --- actions (through the director's action manager)
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;
    void pauseActionsAndSchedules();
    void resumeActionsAndSchedules();

    // --- scheduling (through the director's scheduler)
    // update(dt) every frame; lower priority runs first.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    using SchedulerFunc = std::function<void(float)>;
    // Calls `callback` whenever `interval` seconds have accumulated (0: every frame), with the
    // time since its previous call; `key` names it for unschedule. Rescheduling a key replaces it.
    void schedule(const SchedulerFunc& callback, float interval, const std::string& key);
    void scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // --- drawing: walks the subtree in draw order; a renderer calls it on the scene.
    virtual void visit(RenderTarget& target, const AffineTransform& parentToWorld, uint8_t parentOpacity);
    // Draws this node alone (nothing for a plain node). `world` maps content space to world.
    virtual void draw(RenderTarget& target, const AffineTransform& world, uint8_t displayedOpacity);
    // Draws the node and its subtree only inside `rect`, a rectangle of the parent's space: a
    // node moving in its parent stays seen through the same window (a piece dropping into a
    // frame). The clip rectangle does not move, scale or turn with the node.
    void setClipRect(const Rect& rectInParent);
    void clearClipRect() { m_clipped = false; }
    bool hasClipRect() const { return m_clipped; }
    const Rect& getClipRect() const { return m_clipRect; }

protected:
    Node();
    // Called when a child joins or leaves; subclasses (scroll views) may react.
    virtual void childrenChanged() {}

    Vec2 m_position;
    Vec2 m_anchor;
    Size m_contentSize;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotationX = 0, m_rotationY = 0;
    int m_localZOrder = 0;
    unsigned m_orderOfArrival = 0;
    int m_tag = -1;
    std::string m_name;
    bool m_visible = true;
    uint8_t m_opacity = 255;
    Color3B m_color;
    bool m_running = false;
    Node* m_parent = nullptr;
    std::vector<Node*> m_children;  // kept in draw order: ascending z, ties by arrival
    void* m_userData = nullptr;
    // Layers and scenes: the position is the lower-left corner whatever the anchor.
    bool m_ignoreAnchorPointForPosition = false;

private:
    void detachChild(Node* child, bool cleanup);
    void visitInOrder(RenderTarget& target, const AffineTransform& world, uint8_t displayed);

    bool m_clipped = false;
    Rect m_clipRect;
};

constexpr int kInvalidTag = -1;

}  // namespace platform
