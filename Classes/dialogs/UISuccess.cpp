#include "dialogs/UISuccess.h"

#include <cstdio>
#include <string>
#include <vector>

#include "base/KeyFocus.h"
#include "base/SceneFlow.h"
#include "base/ScreenKit.h"
#include "bridge/Advertisement.h"
#include "bridge/TalkingData.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "dialogs/ResultScreen.h"
#include "platform/action/Actions.h"
#include "platform/app/Director.h"
#include "platform/scene/Armature.h"
#include "platform/scene/Sprite.h"

using platform::Vec2;

namespace {

constexpr int kScreenZ = 10000000;
constexpr int kButtonZ = 10000;
constexpr int kStarZ = 10;
constexpr int kEmptyStarZ = 9;
constexpr int kBurstZ = 19999;
// The first level (from 0) whose pass is followed by a full-screen advertisement.
constexpr int kFirstLevelWithAdvertisement = 4;

// The empty middle star sits a little right of the earned one, which covers it.
Vec2 emptyStarPlace(int k) {
    static const float x[3] = {170, 324, 460};
    static const float dy[3] = {305, 340, 305};
    return Vec2(x[k], screen::windowHeight() / 2 + dy[k]);
}

Vec2 earnedStarPlace(int k) {
    static const float x[3] = {170, 315, 460};
    static const float dy[3] = {305, 340, 305};
    return Vec2(x[k], screen::windowHeight() / 2 + dy[k]);
}

platform::Sprite* popIn(platform::Node* screen, const char* frame, const Vec2& position, int z) {
    platform::Sprite* sprite = platform::Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(position);
    sprite->setScale(0);
    sprite->runAction(platform::ScaleTo::create(0.5f, 1));
    screen->addChild(sprite, z);
    return sprite;
}

// Each round of a turning ray is a plain half turn and a second turn together, then the next
// round. One RotateBy of their sum: two RotateBy on one node would each set the angle from
// their own start, and only one of them would show.
void turnRays(platform::Node* rays, float secondTurn, const std::function<void(platform::Node*)>& again) {
    using namespace platform;
    rays->runAction(Sequence::create(RotateBy::create(5, 180 + secondTurn), CallFuncN::create(again)));
}

}  // namespace

UISuccess::~UISuccess() = default;

int UISuccess::starGold(int stars, bool firstPass) {
    const int m = firstPass ? 2 : 1;
    switch (stars) {
        case 3:
            return 75 * m / 10;
        case 2:
            return 5 * m;
        case 1:
            return 45 * m / 18;
        default:
            return 0;
    }
}

int UISuccess::goldReward(int runScore, bool firstPass) {
    for (int stars = 3; stars >= 1; --stars) {
        if (result::starEarned(runScore, stars)) return starGold(stars, firstPass);
    }
    return 0;
}

int UISuccess::recordPass() {
    EGameData* run = EGameData::getInstance();
    EManual* profile = EManual::getInstance();
    const int level = run->getNowLevel();
    const int score = run->getRunScore();
    const int gold = goldReward(score, !profile->hasPassed(level));
    profile->recordPass(level, score, gold);
    return gold;
}

UISuccess* UISuccess::create(int gold) {
    return eCreate<UISuccess>("UISuccess", "create", [gold](UISuccess* screen) {
        screen->m_iReward = gold;
        return screen->init();
    });
}

bool UISuccess::init() {
    using namespace platform;
    if (!UILayer::init()) return false;
    setLocalZOrder(kScreenZ);
    float M = screen::windowHeight() / 2;

    popIn(this, "people_success.png", Vec2(315, M - 10), 10);
    popIn(this, "bg_jiaoxia.png", Vec2(340, M - 135), 9);
    Sprite* board = popIn(this, "success_bg.png", Vec2(315, M - 5), 0);
    screen::addModalBackdrop(this);
    result::addHeadline(this, true);
    // A pass below the first star earns neither stars nor gold: the screen says so instead of
    // showing an empty row of stars and a plaque of 0 gold as if they were a prize.
    m_bStarEarned = result::starEarned(1);

    if (board && m_bStarEarned) {
        m_pPlaque = Sprite::createWithSpriteFrameName("success_price.png");
        m_pPlaque->setPosition(board->getContentSize().width / 2, 400);
        board->addChild(m_pPlaque);
    }

    const int level = EGameData::getInstance()->getNowLevel();
    const int reward = m_iReward;

    if (!m_bStarEarned) {
        char line[64];
        std::snprintf(line, sizeof line, "Score over %d for a star",
                      EGameData::getInstance()->m_iStarScore[0]);
        result::addBoardLine(this, "Passed, without a star", Vec2(315, M + 120), 28);
        result::addBoardLine(this, line, Vec2(315, M + 82), 24);
    }
    if (m_pPlaque) {
        float middle = m_pPlaque->getContentSize().height / 2;
        float shift = screen::decimalDigits(reward).size() > 2 ? -10.0f : 0.0f;
        screen::addDigits(m_pPlaque, "%d.png", reward, Vec2(163 + shift, middle), Vec2(16, 0));
        Sprite* lives = Sprite::createWithSpriteFrameName("5.png");
        lives->setPosition(245, middle);
        m_pPlaque->addChild(lives);
    }

    auto after = [this](float delay, std::function<void()> step) {
        runAction(Sequence::create(DelayTime::create(delay), CallFunc::create(std::move(step))));
    };
    after(0.5f, [this] { AddSpri(); });
    for (float at : {0.3f, 0.8f, 1.3f}) after(at, [this] { starAni(); });
    after(2.5f, [this] { addAni(); });

    TalkingData::sharedTalkingData()->SuccessLevel(level);
    if (level >= kFirstLevelWithAdvertisement)
        Advertisement::sharedAdvertisement()->OpenFullScreen(kAdLevelPassed);
    ESound::play("success.ogg");
    return true;
}

void UISuccess::AddSpri() {
    using namespace platform;
    float y = screen::windowHeight() / 2 - 225;
    auto handler = [this](void (UISuccess::*click)(Ref*, TouchType)) {
        return [this, click](Ref* sender, TouchType type) { (this->*click)(sender, type); };
    };
    m_pHomeButton = screen::addButton(this, "success_home_1.png", "success_home_0.png", Vec2(155, y),
                                      kButtonZ, handler(&UISuccess::home));
    if (m_pHomeButton) m_pHomeButton->setName(keys::kEscapeButton);
    m_pRestartButton = screen::addButton(this, "success_restart_1.png", "success_restart_0.png", Vec2(320, y),
                                         kButtonZ, handler(&UISuccess::restart));
    m_pNextButton = screen::addButton(this, "success_next_1.png", "success_next_0.png", Vec2(475, y),
                                      kButtonZ, handler(&UISuccess::next));
    for (Button* button : {m_pHomeButton, m_pRestartButton, m_pNextButton}) {
        if (!button) continue;
        button->setOpacity(0);
        button->runAction(FadeTo::create(1.5f, 255));
    }

    for (int k = 0; k < 3 && m_bStarEarned; ++k) {
        m_pEmptyStars[k] = Sprite::createWithSpriteFrameName(screen::digitFrame("star_0_%d.png", k + 1));
        if (!m_pEmptyStars[k]) continue;
        m_pEmptyStars[k]->setPosition(emptyStarPlace(k));
        addChild(m_pEmptyStars[k], kEmptyStarZ);
    }

    result::rollUpScore(
        EGameData::getInstance()->getRunScore(),
        [this](int digit, const Vec2& position, float delay) { changScore(digit, position, delay); });
}

void UISuccess::changScore(int digit, const Vec2& position, float delay) {
    result::rollDigit(this, digit, position, delay);
}

void UISuccess::starAni() {
    using namespace platform;
    int k = m_iStarChecks;
    if (k < 3 && result::starEarned(k + 1)) {
        Armature* burst = Armature::create("slxc1");
        burst->setPosition(earnedStarPlace(k));
        addChild(burst, kBurstZ);
        burst->getAnimation()->play("Animation1");
        ESound::play(screen::digitFrame("starMusic%d.mp3", k + 1));
    }
    ++m_iStarChecks;
    runAction(Sequence::create(DelayTime::create(0.4f), CallFunc::create([this] { addStar(); })));
}

void UISuccess::addStar() {
    using namespace platform;
    int k = m_iStarsShown;
    if (k < 3 && result::starEarned(k + 1)) {
        Sprite* star = Sprite::createWithSpriteFrameName(screen::digitFrame("star_1_%d.png", k + 1));
        star->setPosition(earnedStarPlace(k));
        addChild(star, kStarZ);
        if (m_pEmptyStars[k]) m_pEmptyStars[k]->setVisible(false);
    }
    ++m_iStarsShown;
}

void UISuccess::addAni() {
    using namespace platform;
    float M = screen::windowHeight() / 2;
    Armature* fireworks = Armature::create("xxbz");
    fireworks->setPosition(Director::getInstance().getWinSize().width / 2, M - 125);
    addChild(fireworks, kBurstZ);
    fireworks->getAnimation()->play("Animation1");
    Sprite* rays[4] = {};
    for (int i = 0; i < 4; ++i) {
        rays[i] = Sprite::createWithSpriteFrameName(screen::digitFrame("bg_ani_%d.png", i + 1));
        if (!rays[i]) continue;
        rays[i]->setPosition(315, M + 191);
        addChild(rays[i], i - 4);
    }
    if (rays[1]) Ani2(rays[1]);
    if (rays[2]) Ani3(rays[2]);
}

void UISuccess::Ani2(platform::Node* node) {
    turnRays(node, 180, [this](platform::Node* rays) { Ani2(rays); });
}

void UISuccess::Ani3(platform::Node* node) {
    turnRays(node, 90, [this](platform::Node* rays) { Ani3(rays); });
}

void UISuccess::home(platform::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    ESound::playClick();
    flow::openLevelMap(true);
}

void UISuccess::restart(platform::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    ESound::playClick();
    result::restartLevel(this);
}

void UISuccess::next(platform::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    ESound::playClick();
    if (EManual::getInstance()->canPayForLevel()) {
        flow::openLevelMap(false);
    } else {
        result::openLivesPopup(this);
    }
}
