#pragma once
// The one modal message box of the game. A fresh popup is an animated empty panel; the caller
// fills it with one of three contents (AddPoint: the level's targets for 2 s; AddTili: the
// time to the next life and an offer of a level's lives for gold; AddStep: the offer of extra
// steps), or creates it in its confirmation form (yes / no with a callback; the AddStep form
// calls it when the player gives up). Every popup closes on "Other", except an offer given up:
// it holds the failed screen.
#include <functional>

#include "base/UILayer.h"
#include "platform/scene/Button.h"

namespace platform {
class Label;
class Node;
class Sprite;
}  // namespace platform

class PopupLayer final : public UILayer {
public:
    using TouchType = platform::Button::TouchEventType;
    using Callback = std::function<void(platform::Node*)>;

    static PopupLayer* create(bool confirmation);

    PopupLayer() = default;
    ~PopupLayer() override;
    bool init(bool confirmation);
    using UILayer::init;

    // The confirmation's "yes": called with the sender before the popup closes.
    void setCallbackFunc(platform::Ref* target, const Callback& callback);
    // The confirmation asks `question` (in its title band, named kQuestionName) instead of
    // whether to leave the level, with `detail` in words under it.
    static constexpr const char* kQuestionName = "question";
    void setQuestion(const std::string& question, const std::string& detail = "");
    void AddPoint();
    void AddTili();
    // Where the out-of-lives form sends a player whose gold is short (the shop's gold): with it
    // the form shows a "Get gold" button beside the greyed offer. Call before AddTili.
    void setGetGold(const std::function<void()>& getGold) { m_fnGetGold = getGold; }
    void AddStep();

    void closeClick(platform::Ref* sender, TouchType type);
    void returnClick(platform::Ref* sender, TouchType type);
    void FreeAddStepClick(platform::Ref* sender, TouchType type);
    // The out-of-lives form's offer: buys a level's lives (EManual::buyLives) and closes, or
    // says the gold is short.
    void buyLivesClick(platform::Ref* sender, TouchType type);
    void getGoldClick(platform::Ref* sender, TouchType type);
    void Closelayer(platform::Ref* object);
    void remove();
    // The countdown of the out-of-lives form, every 0.1 s (the map beneath refreshes as often).
    void update(float dt) override;
    void starShack(platform::Node* node);
    void backgroundFinish();

    platform::Sprite* getPanel() const { return m_pPanel; }
    // The countdown digits (minutes tens, minutes, seconds tens, seconds); null outside AddTili.
    platform::Sprite* getCountdownDigit(int i) const;
    // The out-of-lives form's buy button and its words; null in the other forms.
    platform::Button* getBuyLivesButton() const { return m_pBuyLivesButton; }
    platform::Label* getBuyLivesLabel() const { return m_pBuyLivesLabel; }
    // The "Get gold" button, shown while the gold is short of the offer; null without setGetGold.
    platform::Button* getGetGoldButton() const { return m_pGetGoldButton; }

private:
    void addBuyLives();
    // Greys the offer and shows the way to gold while the gold is short, at once and whenever
    // the gold changes (a player back from the shop finds the offer live).
    void showBuyLivesState();

    platform::Sprite* m_pPanel = nullptr;
    platform::Sprite* m_pQuestion = nullptr;  // the confirmation's picture of its question
    platform::Ref* m_pCallbackTarget = nullptr;
    Callback m_pfnCallback;
    platform::Sprite* m_pMinuteTens = nullptr;
    platform::Sprite* m_pSecondTens = nullptr;
    platform::Sprite* m_pMinuteOnes = nullptr;
    platform::Sprite* m_pSecondOnes = nullptr;
    platform::Button* m_pBuyLivesButton = nullptr;
    platform::Label* m_pBuyLivesLabel = nullptr;
    platform::Button* m_pGetGoldButton = nullptr;
    platform::Label* m_pGetGoldLabel = nullptr;
    std::function<void()> m_fnGetGold;
    int m_iShownGold = -1;
    bool m_bGivenUp = false;
    bool m_bVideoAsked = false;
};
