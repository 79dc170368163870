// The level from the keyboard: Escape's one meaning (close the topmost dialog, else the pause
// menu), P, a lost focus, the board cursor with its group lit and Enter tapping it, the items
// on 1-5.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "AppDelegate.h"
#include "base/KeyFocus.h"
#include "base/Notices.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "dialogs/PopupLayer.h"
#include "level/EItemLayer.h"
#include "platform/app/Director.h"
#include "platform/app/EventDispatcher.h"
#include "platform/app/NotificationCenter.h"
#include "platform/scene/Label.h"
#include "support/game/BoardTest.h"
#include "support/game/LevelSceneTest.h"
#include "support/game/NodeQueries.h"

namespace {

using testing_support::BoardLayout;
using testing_support::childrenOf;

constexpr int kNoGuideLevel = 3;
const testing_support::LevelKeys kPlaying = {{"DelElement", "99"}};

class EItemLayerKeysTest : public testing_support::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        keys::KeyFocus::getInstance().install();
    }
    static void key(int code) {
        platform::EventDispatcher& dispatcher = platform::Director::getInstance().getEventDispatcher();
        dispatcher.dispatchKey(code, true);
        dispatcher.dispatchKey(code, false);
    }
    std::size_t popups() { return childrenOf<PopupLayer>(&layer()).size(); }
};

TEST_F(EItemLayerKeysTest, EscapeClosesTheTopmostDialogElseOpensOrClosesThePauseMenu) {
    // Each row: how the level stands, then what one Escape leaves.
    const struct {
        const char* what;
        std::function<void()> before;
        bool menuAfter;
        std::size_t popupsAfter;
        bool atStart = false;  // the row begins while the level's targets are still shown
    } cases[] = {
        {"the level's targets at the start: only they close", [] {}, false, 0, true},
        {"playing: the pause menu opens, the board pauses", [] {}, true, 0},
        {"the pause menu open: it closes", [this] { tapNode(layer().getPauseButton()); }, false, 0},
        {"'Leave the level?' open: only it closes",
         [this] {
             tapNode(layer().getPauseButton());
             tapNode(layer().getBackButton());
             stepSeconds(0.6f);
         },
         true, 0},
    };
    for (const auto& c : cases) {
        EItemLayer& screen = openLevel({}, kPlaying, kNoGuideLevel);
        if (c.atStart) {
            while (popups() == 0 && secondsSinceOpen() < 3) stepFrames(1);
            ASSERT_EQ(popups(), 1u) << c.what;
            stepSeconds(0.6f);  // the panel has popped in; its own two seconds are not over
            ASSERT_EQ(popups(), 1u) << c.what;
        } else {
            skipOpening();
        }
        c.before();
        key(platform::kKeyBack);
        stepSeconds(c.atStart ? 0.1f : 0.6f);
        EXPECT_EQ(screen.pauseMenuShown(), c.menuAfter) << c.what;
        EXPECT_EQ(screen.getBoardPaused(), c.menuAfter) << c.what;
        EXPECT_EQ(popups(), c.popupsAfter) << c.what;
        EXPECT_EQ(platform::Director::getInstance().getRunningScene(), scene())
            << c.what << ": still the level";
    }
}

TEST_F(EItemLayerKeysTest, PPausesAndALostFocusPausesButNeverUnpauses) {
    EItemLayer& screen = openLevel({}, kPlaying, kNoGuideLevel);
    skipOpening();
    key(platform::kKeyPause);
    EXPECT_TRUE(screen.getBoardPaused());
    key(platform::kKeyPause);
    EXPECT_FALSE(screen.getBoardPaused());
    AppDelegate().applicationDidLoseFocus();
    EXPECT_TRUE(screen.getBoardPaused());
    AppDelegate().applicationDidLoseFocus();
    EXPECT_TRUE(screen.getBoardPaused()) << "a second focus loss leaves it paused";
}

TEST_F(EItemLayerKeysTest, TheCursorLightsTheGroupUnderItAndEnterTapsIt) {
    EItemLayer& screen =
        openLevel(BoardLayout().set(3, 2, 1).set(4, 2, 1).set(5, 2, 1).rows(), kPlaying, kNoGuideLevel);
    skipOpening();
    ASSERT_FALSE(screen.getKeyCursor()->isVisible());
    key(platform::kKeyUp);  // the first key shows the cursor where it stands
    EXPECT_TRUE(screen.getKeyCursor()->isVisible());
    EXPECT_EQ(screen.getCursorRow(), 4);
    key(platform::kKeyUp);
    key(platform::kKeyUp);
    key(platform::kKeyLeft);
    for (int i = 0; i < 12; ++i) key(platform::kKeyLeft);  // stops at the edge
    EXPECT_EQ(screen.getCursorColumn(), 0);
    for (int i = 0; i < 3; ++i) key(platform::kKeyRight);
    ASSERT_EQ(screen.getCursorColumn(), 3);
    ASSERT_EQ(screen.getCursorRow(), 2);
    // The three red pieces lit, and the frame: a square per lit cell and four bars.
    EXPECT_EQ(screen.getKeyCursor()->getChildrenCount(), 3u + 4u);

    const int used = EGameData::getInstance()->getRunSteps();
    key(platform::kKeyEnter);
    stepSeconds(1.5f);
    EXPECT_EQ(EGameData::getInstance()->getRunSteps(), used + 1) << "Enter made the move a tap would";
}

TEST_F(EItemLayerKeysTest, TheDigitsPressTheItemsOfTheBarAsATapDoes) {
    // Each row: how an item is pressed and how many the player has, then what follows: the
    // item picked, or a note saying none is left (the same for the key and the tap).
    const struct {
        const char* what;
        bool byKey;
        int count;
        int selectedAfter;
        bool noteAfter;
    } cases[] = {
        {"key 2 with three", true, 3, 1, false},
        {"key 2 with none: the note", true, 0, -1, true},
        {"a tap with none: the same note", false, 0, -1, true},
    };
    for (const auto& c : cases) {
        EItemLayer& screen = openLevel({}, kPlaying, kNoGuideLevel);
        skipOpening();
        EManual::getInstance()->m_iItem[1] = c.count;
        if (c.byKey) {
            key(platform::kKeyDigit0 + 2);
        } else {
            tapNode(screen.getItemButton(1));
        }
        EXPECT_EQ(screen.getSelectItem(), c.selectedAfter) << c.what;
        const platform::RefPtr<platform::Label> note(screen.getNoneLeftNote());
        ASSERT_EQ(note.get() != nullptr, c.noteAfter) << c.what;
        if (!note.get()) continue;
        EXPECT_EQ(note->getString(), "None left: more in the shop") << c.what;
        stepSeconds(2.5f);
        EXPECT_EQ(screen.getNoneLeftNote(), nullptr) << c.what << ": the note goes by itself";
        EXPECT_EQ(note->getParent(), nullptr) << c.what;
    }
}

}  // namespace
