#include "dialogs/UIFail.h"

#include <string>
#include <vector>

#include "base/KeyFocus.h"
#include "base/SceneFlow.h"
#include "base/ScreenKit.h"
#include "board/TargetIcon.h"
#include "data/EGameData.h"
#include "data/ESound.h"
#include "dialogs/ResultScreen.h"
#include "platform/action/Actions.h"
#include "platform/app/Director.h"
#include "platform/scene/Sprite.h"

using platform::Vec2;

namespace {

constexpr int kScreenZ = 10000000;
constexpr int kButtonZ = 10;
constexpr int kStarZ = 10;
constexpr int kTargetZ = 11;
// The open targets stand between the score and the sad mascot, at most four in a row.
constexpr float kTargetsCaptionRise = 150;
constexpr float kTargetsRise = 98;
constexpr float kTargetSpacing = 120;
constexpr size_t kMostTargetsShown = 4;

void popIn(platform::Node* screen, const char* frame, const Vec2& position, int z) {
    platform::Sprite* sprite = platform::Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(position);
    sprite->setScale(0);
    sprite->runAction(platform::ScaleTo::create(0.5f, 1));
    screen->addChild(sprite, z);
}

}  // namespace

UIFail::~UIFail() = default;

bool UIFail::init() {
    using namespace platform;
    if (!UILayer::init()) return false;
    setLocalZOrder(kScreenZ);
    float M = screen::windowHeight() / 2;
    popIn(this, "people_fail.png", Vec2(300, M - 10), 10);
    popIn(this, "people_fail_bg.png", Vec2(300, M - 60), 9);
    popIn(this, "bg_jiaoxia.png", Vec2(320, M - 135), 9);
    popIn(this, "success_bg.png", Vec2(315, M - 5), 0);
    screen::addModalBackdrop(this);

    result::addHeadline(this, false);
    addOpenTargets();

    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { AddSpri(); })));
    ESound::play("fail.ogg");
    return true;
}

void UIFail::AddSpri() {
    using namespace platform;
    float M = screen::windowHeight() / 2;
    m_pHomeButton = screen::addButton(this, "success_home_1.png", "success_home_0.png", Vec2(220, M - 225),
                                      kButtonZ, [this](Ref* sender, TouchType type) { home(sender, type); });
    if (m_pHomeButton) m_pHomeButton->setName(keys::kEscapeButton);
    m_pRestartButton =
        screen::addButton(this, "success_restart_1.png", "success_restart_0.png", Vec2(430, M - 225),
                          kButtonZ, [this](Ref* sender, TouchType type) { restart(sender, type); });

    // Stars the score passed are shown earned even though the level was lost.
    static const Vec2 kPlaces[3] = {Vec2(170, 305), Vec2(315, 340), Vec2(460, 305)};
    for (int k = 0; k < 3; ++k) {
        const char* pattern = result::starEarned(k + 1) ? "star_1_%d.png" : "star_0_%d.png";
        Sprite* star = Sprite::createWithSpriteFrameName(screen::digitFrame(pattern, k + 1));
        star->setPosition(kPlaces[k].x, M + kPlaces[k].y);
        addChild(star, kStarZ);
    }

    result::rollUpScore(
        EGameData::getInstance()->getRunScore(),
        [this](int digit, const Vec2& position, float delay) { changScore(digit, position, delay); });
}

void UIFail::addOpenTargets() {
    using namespace platform;
    std::vector<std::pair<int, int>> open;
    for (const auto& [code, count] : EGameData::getInstance()->m_mapTarget) {
        if (count > 0 && open.size() < kMostTargetsShown) open.emplace_back(code, count);
    }
    if (open.empty()) return;
    const float M = screen::windowHeight() / 2;
    result::addBoardLine(this, "Still to clear", Vec2(315, M + kTargetsCaptionRise), 24);
    // Each target is its picture with its count beside it; the row is centred on the board.
    const float first = 315 - kTargetSpacing * static_cast<float>(open.size() - 1) / 2;
    for (size_t i = 0; i < open.size(); ++i) {
        const float x = first + kTargetSpacing * static_cast<float>(i);
        const float y = M + kTargetsRise;
        if (const auto picture = board::targetIcon(open[i].first, 0.8f, "monster0.png")) {
            if (Sprite* icon = screen::addPicture(this, picture->frame, Vec2(x - 22, y), kTargetZ)) {
                icon->setScale(picture->scale);
                m_vecTargetIcons.push_back(icon);
            }
        }
        if (Label* count = result::addBoardLine(this, std::to_string(open[i].second), Vec2(x + 26, y), 30))
            m_vecTargetCounts.push_back(count);
    }
}

void UIFail::changScore(int digit, const Vec2& position, float delay) {
    result::rollDigit(this, digit, position, delay);
}

void UIFail::home(platform::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    ESound::playClick();
    flow::openLevelMap(true);
}

void UIFail::restart(platform::Ref*, TouchType type) {
    if (type != TouchType::ENDED) return;
    ESound::playClick();
    result::restartLevel(this);
}
