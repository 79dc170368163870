// The rules' hand-offs to the level screen, kept together: every notice the rules post, the
// sounds a move makes, the score label a scoring move floats and the short slide a new prop
// makes into its cell. The rest of the rules only decides.
#include "base/Notices.h"
#include "base/ScreenKit.h"
#include "board/EItemLogic.h"
#include "board/EItemProp.h"
#include "data/ESound.h"
#include "platform/action/Actions.h"
#include "platform/app/NotificationCenter.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"

using platform::Vec2;

void EItemLogic::notifyScreen(const char* name, platform::Ref* object) {
    platform::NotificationCenter::getInstance().postNotification(name, object);
}

namespace {
constexpr std::size_t kKeptScoreLabels = 8;
const Vec2 kDigitStep(16.0f, 0);
screen::DigitPictures& scoreDigits() {
    static screen::DigitPictures pictures("num_score_%d.png");
    return pictures;
}
}  // namespace

EItemLogic::ScoreLabel* EItemLogic::freeScoreLabel() {
    for (ScoreLabel& kept : m_vecScoreLabels) {
        platform::Sprite* label = kept.label.get();
        // Only this list holds it: off the screen, its float over.
        if (label->getReferenceCount() == 1 && !label->getParent() && label->getNumberOfRunningActions() == 0)
            return &kept;
    }
    if (m_vecScoreLabels.size() >= kKeptScoreLabels) return nullptr;
    m_vecScoreLabels.emplace_back();
    return &m_vecScoreLabels.back();
}

void EItemLogic::postScoreLabel(EItemBase* first, int points) {
    ScoreLabel* kept = freeScoreLabel();
    platform::Sprite* label = kept ? kept->label.get() : nullptr;
    if (label) {
        // What the screen's float changed, back to a new sprite's.
        label->setScale(1);
        label->setRotation(0);
        label->setOpacity(255);
        label->setVisible(true);
        label->setLocalZOrder(0);
    } else {
        label = platform::Sprite::create();
        if (kept) kept->label = label;
    }
    label->setPosition(first->getPosition());
    notifyScreen(notice::kShowScore, label);
    if (!kept) {
        screen::addDigits(label, scoreDigits(), points, Vec2(0, 0), kDigitStep);
        return;
    }

    int digits[10];
    const int count = screen::decimalDigits(points, digits);
    const unsigned frames = platform::SpriteFrameCache::getInstance().generation();
    if (kept->frames != frames) {
        for (int& value : kept->values) value = -1;
        kept->frames = frames;
    }
    if (count != kept->shown) {
        for (int i = 0; i < kept->shown; ++i) kept->digits[static_cast<std::size_t>(i)]->removeFromParent();
        kept->shown = 0;
    }
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (index == kept->digits.size()) {
            platform::Sprite* sprite = platform::Sprite::create();
            sprite->setPosition(kDigitStep * static_cast<float>(i));
            kept->digits.emplace_back(sprite);
            kept->values[i] = -1;
        }
        platform::Sprite* sprite = kept->digits[index].get();
        // Only the digits that changed take another picture.
        if (kept->values[i] != digits[i]) {
            platform::ResolvedFrame& picture = scoreDigits()[digits[i]];
            sprite->setSpriteFrame(picture.get(), picture.name);
            kept->values[i] = digits[i];
        }
        if (i >= kept->shown) {
            label->addChild(sprite, 0);
            kept->shown = i + 1;
        }
    }
}

void EItemLogic::showNewProp(EItemProp* prop, int kind) {
    prop->runAction(platform::MoveTo::create(0.1f, prop->getPosition()));
    notifyScreen(notice::kProp, prop);
    if (kind >= Prop_Heng && kind <= Prop_Tong6) ESound::play("propAdd.mp3");
}
