// Playing a level from the keyboard. The cursor's Enter taps the cell's centre through the
// event dispatcher, so a key move is a tap in every way (the same filters, the guide, items);
// the items and the pause menu are pressed as their buttons, so nothing here decides a rule.
#include "base/KeyFocus.h"
#include "base/Notices.h"
#include "board/BoardGeometry.h"
#include "board/EItemLogic.h"
#include "level/EItemLayer.h"
#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/app/NotificationCenter.h"
#include "platform/scene/Layer.h"

namespace {

constexpr int kCursorZ = 5000;
constexpr float kCell = 65;
constexpr float kFrame = 5;

void addBar(platform::Node* parent, float x, float y, float w, float h, platform::Color4B colour) {
    platform::LayerColor* bar = platform::LayerColor::create(colour, w, h);
    bar->setPosition(x, y);
    parent->addChild(bar);
}

}  // namespace

void EItemLayer::addKeyboard() {
    m_pKeyCursor = platform::Node::create();
    m_pKeyCursor->setVisible(false);
    addChild(m_pKeyCursor, kCursorZ);
    auto* keys = platform::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int keyCode, platform::Event* event) { onKeyReleased(keyCode, event); };
    // Bound to the pause button, which the pause menu keeps running (the layer's own listeners
    // pause with the board): Escape and P must still close the menu.
    platform::Node* owner = m_pPauseButton ? static_cast<platform::Node*>(m_pPauseButton) : this;
    platform::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys,
                                                                                                  owner);
}

bool EItemLayer::pauseMenuShown() const { return m_pEffectButton && m_pEffectButton->isVisible(); }

// A dialog over the level has the keys: a catcher of the whole window that is not the
// level's own (the guide's and the item veil's are).
bool EItemLayer::dialogOverLevel() const {
    const platform::Button* blocker = keys::topBlocker();
    return blocker && blocker->getParent() != this;
}

void EItemLayer::pauseForKeyboard(platform::Ref*) {
    if (pauseMenuShown() || dialogOverLevel() || getSuccessStarted()) return;
    keys::press(m_pPauseButton);
}

void EItemLayer::onKeyReleased(int keyCode, platform::Event* event) {
    // A dialog over the level (a popup, a result screen) has the keys, through KeyFocus.
    const bool levelHasKeys = !dialogOverLevel();
    switch (keyCode) {
        case platform::kKeyBack:
            // The topmost dialog closes; with none, Escape opens (or closes) the pause menu.
            if (!keys::pressEscapeButton() && levelHasKeys && !getSuccessStarted())
                keys::press(m_pPauseButton);
            keys::KeyFocus::getInstance().clear();
            event->stopPropagation();
            return;
        case platform::kKeyPause:
            if (levelHasKeys && !getSuccessStarted()) keys::press(m_pPauseButton);
            event->stopPropagation();
            return;
        default:
            break;
    }
    if (!levelHasKeys || pauseMenuShown()) return;  // the menu's buttons are Tab's
    if (keyCode >= platform::kKeyDigit0 + 1 && keyCode <= platform::kKeyDigit0 + kItemCount) {
        keys::press(m_pItemButton[keyCode - platform::kKeyDigit0 - 1]);
        event->stopPropagation();
        return;
    }
    int columns = 0, rows = 0;
    switch (keyCode) {
        case platform::kKeyLeft:
            columns = -1;
            break;
        case platform::kKeyRight:
            columns = 1;
            break;
        case platform::kKeyUp:
            rows = -1;
            break;
        case platform::kKeyDown:
            rows = 1;
            break;
        case platform::kKeyEnter:
        case platform::kKeySpace:
            // A button chosen with Tab is pressed by KeyFocus; otherwise the cursor's cell is tapped.
            if (keys::KeyFocus::getInstance().focused()) return;
            if (m_pKeyCursor) m_pKeyCursor->setVisible(true);
            platform::Director::getInstance().getEventDispatcher().tap(
                board::cellCentre(m_iCursorColumn, m_iCursorRow), 9001);
            refreshCursor();
            event->stopPropagation();
            return;
        default:
            return;
    }
    keys::KeyFocus::getInstance().clear();
    moveCursor(columns, rows);
    event->stopPropagation();
}

void EItemLayer::moveCursor(int columns, int rows) {
    // The first key shows the cursor where it was; later ones move it, stopping at the edges.
    if (m_pKeyCursor && m_pKeyCursor->isVisible()) {
        m_iCursorColumn = std::min(board::kColumns - 1, std::max(0, m_iCursorColumn + columns));
        m_iCursorRow = std::min(board::kRows - 1, std::max(0, m_iCursorRow + rows));
    }
    if (m_pKeyCursor) m_pKeyCursor->setVisible(true);
    refreshCursor();
}

void EItemLayer::refreshCursor() {
    if (!m_pKeyCursor || !m_pKeyCursor->isVisible()) return;
    m_pKeyCursor->removeAllChildren();
    // The group a tap would clear, lit as one (a lone piece or a prop: only its cell).
    EItemList group;
    if (m_pItemLogic) {
        m_pItemLogic->getEliminateItems(
            platform::Vec2(static_cast<float>(m_iCursorColumn), static_cast<float>(m_iCursorRow)), group,
            false);
    }
    const platform::Color4B light(255, 255, 255, 90);
    std::vector<std::pair<int, int>> lit;
    for (const auto& item : group) {
        int column = 0, row = 0;
        if (!item || !board::cellAt(item->getPosition(), column, row)) continue;
        if (std::find(lit.begin(), lit.end(), std::make_pair(column, row)) != lit.end()) continue;
        lit.emplace_back(column, row);
    }
    if (lit.size() >= 2) {
        for (const auto& [column, row] : lit) {
            const platform::Vec2 centre = board::cellCentre(column, row);
            addBar(m_pKeyCursor, centre.x - kCell / 2, centre.y - kCell / 2, kCell, kCell, light);
        }
    }
    const platform::Vec2 centre = board::cellCentre(m_iCursorColumn, m_iCursorRow);
    const float x0 = centre.x - kCell / 2, y0 = centre.y - kCell / 2;
    const platform::Color4B frame(255, 236, 96, 255);
    addBar(m_pKeyCursor, x0, y0, kCell, kFrame, frame);
    addBar(m_pKeyCursor, x0, y0 + kCell - kFrame, kCell, kFrame, frame);
    addBar(m_pKeyCursor, x0, y0, kFrame, kCell, frame);
    addBar(m_pKeyCursor, x0 + kCell - kFrame, y0, kFrame, kCell, frame);
}
