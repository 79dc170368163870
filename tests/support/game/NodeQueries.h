#pragma once
// Looking things up in a screen's node tree, the way the screen tests check what is shown.
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/Sprite.h"

namespace testing_support {

// The direct children of `parent` that are a T (none for a null parent).
template <class T>
std::vector<T*> childrenOf(const platform::Node* parent) {
    std::vector<T*> found;
    if (!parent) return found;
    for (platform::Node* child : parent->getChildren()) {
        if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
    }
    return found;
}

template <class T>
int countChildren(const platform::Node* parent) {
    return static_cast<int>(childrenOf<T>(parent).size());
}

// The first T below `root`, depth first.
template <class T>
T* findChild(const platform::Node* root) {
    for (platform::Node* child : root->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
        if (T* deeper = findChild<T>(child)) return deeper;
    }
    return nullptr;
}

// The direct children of `parent` showing exactly `picture`.
inline std::vector<platform::Sprite*> spritesNamed(const platform::Node* parent, const std::string& picture) {
    std::vector<platform::Sprite*> found;
    for (platform::Sprite* sprite : childrenOf<platform::Sprite>(parent)) {
        if (sprite->getPictureName() == picture) found.push_back(sprite);
    }
    return found;
}

// The direct children of `parent` whose picture starts with `prefix`.
inline std::vector<platform::Sprite*> spritesStartingWith(const platform::Node* parent,
                                                          const std::string& prefix) {
    std::vector<platform::Sprite*> found;
    for (platform::Sprite* sprite : childrenOf<platform::Sprite>(parent)) {
        if (sprite->getPictureName().rfind(prefix, 0) == 0) found.push_back(sprite);
    }
    return found;
}

// Every sprite below `root`, depth first, showing exactly `picture`.
inline std::vector<platform::Sprite*> spritesBelow(const platform::Node* root, const std::string& picture) {
    std::vector<platform::Sprite*> found;
    for (platform::Node* child : root->getChildren()) {
        auto* sprite = dynamic_cast<platform::Sprite*>(child);
        if (sprite && sprite->getPictureName() == picture) found.push_back(sprite);
        for (platform::Sprite* deeper : spritesBelow(child, picture)) found.push_back(deeper);
    }
    return found;
}

// The first direct child of `parent` showing `picture`, or null.
inline platform::Sprite* childNamed(const platform::Node* parent, const std::string& picture) {
    std::vector<platform::Sprite*> found = spritesNamed(parent, picture);
    return found.empty() ? nullptr : found.front();
}

}  // namespace testing_support
