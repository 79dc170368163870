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

using platform::Vec2;

void EItemLogic::notifyScreen(const char* name, platform::Ref* object) {
    platform::NotificationCenter::getInstance().postNotification(name, object);
}

void EItemLogic::playSound(const char* file) { ESound::getInstance()->playEffect(file, false, 1, 0, 1); }

void EItemLogic::postScoreLabel(EItemBase* first, int points) {
    platform::Sprite* label = platform::Sprite::create();
    if (!label) return;
    label->setPosition(first->getPosition());
    notifyScreen(notice::kShowScore, label);
    static screen::DigitPictures digits("num_score_%d.png");
    screen::addDigits(label, digits, points, Vec2(0, 0), Vec2(16.0f, 0));
}

void EItemLogic::showNewProp(EItemProp* prop, int kind) {
    prop->runAction(platform::MoveTo::create(0.1f, prop->getPosition()));
    notifyScreen(notice::kProp, prop);
    if (kind >= Prop_Heng && kind <= Prop_Tong6) playSound("propAdd.mp3");
}
