#pragma once
// Runs actions, target by target. Safe against changes during a step: an action removed
// (or its target removed from the scene, or destroyed) while the manager steps is not
// stepped again; actions added during a step start in the next one.
#include <cstddef>
#include <memory>

namespace platform {

class Action;
class Node;

class ActionManager final {
public:
    ActionManager();
    ~ActionManager();
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
