#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ScreenKit.h"
#include "board/BoardGeometry.h"
#include "data/EGameData.h"
#include "level/EItemLayer.h"
#include "level/LevelLayout.h"
#include "platform/action/Actions.h"
#include "platform/scene/BarIndicator.h"
#include "platform/scene/Sprite.h"

using platform::Vec2;

namespace {

constexpr int kScorePopupZ = 10022;
constexpr int kBarClimbPerTick = 2;
// The largest count the digit slots hold; set-up draws larger counts the same way.
constexpr int kLargestCount = 999;
// The largest score the running score's seven digits hold.
constexpr int kLargestScore = 9999999;

screen::DigitPictures& scoreDigits() {
    static screen::DigitPictures pictures("num_score_%d.png");
    return pictures;
}

}  // namespace

// Drawn by the same rule as at set-up, so three-digit counts stay inside the panel too.
void EItemLayer::refreshStep(platform::Ref*) { layoutStepDigits(); }

// Slots are matched to targets by the map's iteration order, so the entry at position t uses digit
// row t. The row's digits are hidden first; otherwise a count going from 10 to 9 would leave its
// second digit on show.
void EItemLayer::refreshLevelPoint(platform::Ref*) {
    const auto& targets = EGameData::getInstance()->m_mapTarget;
    int t = 0;
    for (auto it = targets.begin(); it != targets.end() && t < kMaxTargets; ++it, ++t) {
        const int remaining = it->second;
        for (platform::Sprite* digit : m_pTargetDigit[t])
            if (digit) digit->setVisible(false);
        if (remaining < 1) {
            // The finish mark is made once and kept. The first digit, though hidden by now, still
            // supplies its position.
            if (!m_pTargetDone[t] && m_pTargetDigit[t][0]) {
                m_pTargetDone[t] = platform::Sprite::createWithSpriteFrameName("Point_finish.png");
                m_pTargetDone[t]->setPosition(m_pTargetDigit[t][0]->getPosition() + Vec2(10, 0));
                addChild(m_pTargetDone[t]);
            }
            continue;
        }
        const std::vector<int> digits = screen::decimalDigits(std::min(remaining, kLargestCount));
        for (size_t j = 0; j < digits.size() && j < static_cast<size_t>(kDigitSlots); ++j) {
            platform::Sprite* digit = m_pTargetDigit[t][j];
            if (!digit) continue;
            digit->setSpriteFrame(screen::digitFrame("point_num%d.png", digits[j]));
            digit->setVisible(true);
        }
    }
}

void EItemLayer::showScore(platform::Ref* object) {
    auto* label = dynamic_cast<platform::Node*>(object);
    if (!label) return;
    const float wait = static_cast<float>(static_cast<int>(m_pItemLogic->getFireOrder()));
    // Scale 0 keeps the label unseen while it waits for its turn in the sequence.
    label->setScale(0);
    if (!label->getParent()) addChild(label, kScorePopupZ);
    label->runAction(platform::Sequence::create(
        platform::DelayTime::create(wait), platform::ScaleTo::create(0, 1.0f),
        platform::MoveBy::create(1.0f, Vec2(0, 50)), platform::RemoveSelf::create()));
}

// Counts up with the bar rather than jumping: a quarter of the way (at least one point) a tick.
void EItemLayer::tickScoreNumber() {
    const int score = std::max(EGameData::getInstance()->getRunScore(), 0);
    if (score == m_iShownScore) return;
    const int gap = score - m_iShownScore;
    showScoreNumber(gap > 0 ? m_iShownScore + std::max(1, gap / 4) : score);
}

void EItemLayer::showScoreNumber(int score) {
    m_iShownScore = score;
    int digits[10];
    const int count = screen::decimalDigits(std::min(score, kLargestScore), digits);
    for (int i = 0; i < kScoreDigits; ++i) {
        platform::Sprite* digit = m_pScoreDigit[i];
        if (!digit) continue;
        digit->setVisible(i < count);
        if (i >= count) continue;
        platform::ResolvedFrame& picture = scoreDigits()[digits[count - 1 - i]];
        digit->setSpriteFrame(picture.get(), picture.name);
    }
}

void EItemLayer::tickScoreBar() {
    if (!m_pScoreBar) return;
    const EGameData* data = EGameData::getInstance();
    const int s1 = data->m_iStarScore[0];
    const int s2 = data->m_iStarScore[1];
    const int s3 = data->m_iStarScore[2];
    // A level without a three-star score has no scale for the bar.
    if (s3 <= 0) return;
    const float current = m_pScoreBar->getPercentage();
    // In 64 bits: a run score or a star score above 21 million would overflow the percentage.
    auto percentOf = [s3](int score) { return static_cast<float>(static_cast<int64_t>(score) * 100 / s3); };
    const float goal = percentOf(data->getRunScore());
    if (!(current < goal)) return;
    m_pScoreBar->setPercentage(current + kBarClimbPerTick < goal ? current + kBarClimbPerTick : goal);
    const float percent = m_pScoreBar->getPercentage();
    const float height = level_layout::hudTop();
    if (m_pScoreGlow) m_pScoreGlow->setPosition(627 - percent * 5 / 100, height - percent * 235 / 100);
    if (m_pStarMark[0] && percentOf(s1) <= percent) m_pStarMark[0]->setSpriteFrame("starScore_small.png");
    if (m_pStarMark[1] && percentOf(s2) <= percent) m_pStarMark[1]->setSpriteFrame("starScore_small.png");
    if (100 <= percent) {
        if (m_pStarMark[2]) m_pStarMark[2]->setSpriteFrame("starScore_big.png");
        if (m_pScoreGlow) m_pScoreGlow->setVisible(false);
    }
}
