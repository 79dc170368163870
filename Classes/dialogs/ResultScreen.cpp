#include "dialogs/ResultScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/SceneFlow.h"
#include "base/ScreenKit.h"
#include "bridge/TalkingData.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "dialogs/PopupLayer.h"
#include "platform/action/Actions.h"
#include "platform/app/Director.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Sprite.h"

namespace result {

using platform::Vec2;

namespace {
constexpr const char* kScoreDigit = "score_%d.png";
constexpr int kScoreDigitZ = 10000;
constexpr int kHeadlineZ = 10001;
constexpr float kHeadlineSize = 44;
// The headline stands on a band across the window's top, above the stars (their tops reach half
// the height + 400). On a short window the band covers the level's targets, steps and score
// (the screen shows the score and the open targets itself); on a tall one it stays above the
// mascot.
constexpr float kBandHeight = 76;
const platform::Color4B kBandInk(58, 34, 96, 255);
const platform::Color4B kHeadlineInk(255, 250, 235, 255);
const platform::Color4B kHeadlineShadow(70, 30, 10, 200);
const platform::Color4B kBoardInk(138, 74, 26, 255);

platform::Sprite* addScoreDigit(platform::Node* screen, int digit, const Vec2& position) {
    platform::Sprite* sprite =
        platform::Sprite::createWithSpriteFrameName(screen::digitFrame(kScoreDigit, digit));
    sprite->setPosition(position);
    sprite->setScale(0);
    screen->addChild(sprite, kScoreDigitZ);
    return sprite;
}
}  // namespace

bool starEarned(int runScore, int star) {
    if (star < 1 || star > 3) return false;
    return runScore > EGameData::getInstance()->m_iStarScore[star - 1];
}

bool starEarned(int star) { return starEarned(EGameData::getInstance()->getRunScore(), star); }

Vec2 scoreDigitPosition(int index, int count) {
    return Vec2(345.0f - 20.0f * count + 40.0f * index, std::floor(screen::windowHeight() / 2 + 195.0f));
}

float scoreDigitDelay(int index, int count) { return (count - index) * 0.3f; }

void rollDigit(platform::Node* screen, int digit, const Vec2& position, float delay) {
    using namespace platform;
    if (!screen) return;
    for (int k = 0; k <= 9; ++k) {
        if (Sprite* flick = addScoreDigit(screen, k, position)) {
            flick->runAction(Sequence::create(DelayTime::create(delay + 0.05f * k), ScaleTo::create(0, 1),
                                              MoveTo::create(0.05f, position), RemoveSelf::create()));
        }
    }
    if (Sprite* settled = addScoreDigit(screen, digit, position)) {
        settled->runAction(Sequence::create(DelayTime::create(delay + 0.5f), ScaleTo::create(0, 1),
                                            MoveTo::create(0.05f, position)));
    }
}

void rollUpScore(int score, const DigitRoll& changScore) {
    std::vector<int> digits = screen::decimalDigits(score);
    int count = static_cast<int>(digits.size());
    for (int i = 0; i < count; ++i)
        changScore(digits[i], scoreDigitPosition(i, count), scoreDigitDelay(i, count));
    ESound::play("scoreChange.mp3");
}

std::string headline(int level, bool passed) {
    char text[48];
    std::snprintf(text, sizeof text, passed ? "Level %d passed!" : "Level %d failed", level + 1);
    return text;
}

platform::Label* addHeadline(platform::Node* screen, bool passed) {
    using namespace platform;
    if (!screen) return nullptr;
    const float height = screen::windowHeight();
    const float y = std::floor(height - kBandHeight / 2);
    LayerColor* band =
        LayerColor::create(kBandInk, platform::Director::getInstance().getVisibleSize().width, kBandHeight);
    band->setPosition(0, height - kBandHeight);
    band->setName(kHeadlineBandName);
    screen->addChild(band, kHeadlineZ - 1);
    const std::string text = headline(EGameData::getInstance()->getNowLevel(), passed);
    // A shadow a little down and right keeps the light words legible over any dimmed board.
    Label* shadow = Label::createWithSystemFont(text, "Arial", kHeadlineSize);
    shadow->setTextColor(kHeadlineShadow);
    shadow->setPosition(322, y - 3);
    screen->addChild(shadow, kHeadlineZ);
    Label* label = Label::createWithSystemFont(text, "Arial", kHeadlineSize);
    label->setTextColor(kHeadlineInk);
    label->setPosition(320, y);
    screen->addChild(label, kHeadlineZ);
    return label;
}

platform::Label* addBoardLine(platform::Node* screen, const std::string& text, const Vec2& position,
                              float fontSize) {
    if (!screen) return nullptr;
    platform::Label* label = platform::Label::createWithSystemFont(text, "Arial", fontSize);
    label->setTextColor(kBoardInk);
    label->setHorizontalAlignment(platform::TextHAlignment::Center);
    label->setPosition(position);
    screen->addChild(label, kHeadlineZ);
    return label;
}

void openLivesPopup(platform::Node* screen) {
    PopupLayer* popup = PopupLayer::create(false);
    if (!popup || !screen) return;
    popup->AddTili();
    screen->addChild(popup);
}

void restartLevel(platform::Node* screen) {
    if (!EManual::getInstance()->canPayForLevel()) {
        openLivesPopup(screen);
        return;
    }
    int level = EGameData::getInstance()->getNowLevel();
    EGameData::getInstance()->init(level);
    flow::openLevel();
    TalkingData::sharedTalkingData()->SelectLevel(level);
}

}  // namespace result
