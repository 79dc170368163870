// The end of a level. Passing: the rules are paused, the props left on the board fire, every
// step left flies from the steps counter to a piece and turns it into a line prop, those fire
// too, and the passed screen opens once the board is quiet. Failing: out of steps, the board is
// paused and the extra-steps offer opens.
#include <cstdlib>
#include <string>

#include "base/Notices.h"
#include "board/EItemBase.h"
#include "board/EItemBaseLogic.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "dialogs/PopupLayer.h"
#include "dialogs/UIFail.h"
#include "dialogs/UISuccess.h"
#include "level/EItemLayer.h"
#include "level/LevelLayout.h"
#include "platform/action/Actions.h"
#include "platform/app/Director.h"
#include "platform/app/NotificationCenter.h"
#include "platform/base/Assert.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/scene/Sprite.h"

using platform::Vec2;

namespace {

constexpr float kBonusDelay = 3.0f;
constexpr int kBannerZ = 100000;
constexpr int kTokenZ = 10060;
constexpr float kTokenInterval = 0.3f;

void after(platform::Node* node, float seconds, const std::function<void()>& then) {
    node->runAction(
        platform::Sequence::create(platform::DelayTime::create(seconds), platform::CallFunc::create(then)));
}

}  // namespace

void EItemLayer::Success(platform::Ref*) {
    m_pItemLogic->setPause(true);
    // The rules say so every frame they run on a met target, the bonus's frames too.
    if (levelPhaseWon(m_ePhase) || !enterPhase(LevelPhase::Won)) return;
    showSettings(false);
    after(this, kBonusDelay, [this] { endDel(); });
}

void EItemLayer::endDel() {
    // Won on the last step, the passed screen may already be up: the props left still go off.
    if (m_ePhase != LevelPhase::Passed && !enterPhase(LevelPhase::Bonus)) return;
    m_pItemLogic->endLogic();
}

void EItemLayer::end(platform::Ref* object) { touch(object); }

void EItemLayer::useEndStep(platform::Ref*) {
    using namespace platform;
    if (m_pItemLogic->getEndPieces().empty()) {
        // Fewer colour pieces than steps left: the rules pick none, so no token would ever land
        // to spend a step, and the won level would wait for ever. Once the board's props have
        // gone off, the steps left are spent without props and the level ends.
        if (m_ePhase == LevelPhase::Bonus || m_ePhase == LevelPhase::Passed) {
            EGameData* run = EGameData::getInstance();
            run->setRunSteps(run->getRunSteps() + run->getStep());
            NotificationCenter::getInstance().postNotification(notice::kStepRefresh);
        }
        return;
    }
    float height = screen::windowHeight();
    Sprite* banner = Sprite::createWithSpriteFrameName("show_time.png");
    banner->setPosition(320, height / 2);
    banner->setScale(0);
    addChild(banner, kBannerZ);
    banner->runAction(Sequence::create(ScaleTo::create(0.5f, 1), DelayTime::create(0.5f),
                                       ScaleTo::create(0.3f, 0), RemoveSelf::create()));

    const Vec2 from = stepsCounterPosition(level_layout::hudTop());
    const EItemList& pieces = m_pItemLogic->getEndPieces();
    for (size_t k = 0; k < pieces.size(); ++k) {
        float leaves = kTokenInterval * static_cast<float>(k);
        Vec2 target = pieces[k]->getEItemBaseLogic()->getTargetPosition();
        Sprite* token = Sprite::createWithSpriteFrameName("end_tili.png");
        token->setPosition(from);
        token->setScale(0);
        token->setRotation(getAngle(from, target));
        addChild(token, kTokenZ);
        token->runAction(Sequence::create(ScaleTo::create(leaves, 0), ScaleTo::create(0.1f, 1),
                                          MoveTo::create(0.3f, target), ScaleTo::create(0.01f, 0),
                                          CallFunc::create([this] { spriFinish(); }), RemoveSelf::create()));
        after(this, leaves + 0.1f, [this] { playRunEffct(); });
    }
}

// Conversions since the game started: alternates the props made from steps (column first).
int EItemLayer::s_iStepConversions = 0;

void EItemLayer::resetSharedState() {
    s_iStepConversions = 0;
    s_fMonsterShakeClock = 0;
}

void EItemLayer::playRunEffct() { ESound::play("endStep.mp3"); }

void EItemLayer::spriFinish() {
    EItemList& pieces = m_pItemLogic->getEndPieces();
    if (pieces.empty()) return;
    platform::RefPtr<EItemBase> piece = pieces.front();
    piece->setVisible(false);
    srand48(platform::Clock::seconds());

    ++s_iStepConversions;
    int kind = s_iStepConversions % 2 + 1;
    Vec2 cell = piece->getEItemBaseLogic()->getTilePosition();
    m_pItemLogic->createPointProp(static_cast<int>(cell.x), static_cast<int>(cell.y), kind);

    EGameData* run = EGameData::getInstance();
    run->setRunSteps(run->getRunSteps() + 1);
    platform::NotificationCenter::getInstance().postNotification(notice::kStepRefresh);

    pieces.erase(pieces.begin());
    if (pieces.empty()) m_pItemLogic->endLogic();
}

void EItemLayer::addEndUI() { checkEnd(true); }

void EItemLayer::addFailUI() { checkEnd(false); }

void EItemLayer::checkEnd(bool withExtraWait) {
    bool outOfSteps = EGameData::getInstance()->getStep() <= 0;
    bool passed = m_pItemLogic->getTargetsDone();
    if (m_pItemLogic->getPause() && outOfSteps && passed && m_ePhase != LevelPhase::Passed) {
        openPassedScreen();
        return;
    }
    if (withExtraWait && m_pItemLogic->getEndDelay() > 0 && outOfSteps) {
        after(this, 1.0f, [this] { addFailUI(); });
        return;
    }
    if (outOfSteps && !passed && m_ePhase != LevelPhase::Passed && !levelPhaseFailed(m_ePhase) &&
        enterPhase(LevelPhase::OutOfSteps)) {
        platform::NotificationCenter::getInstance().postNotification(notice::kFail);
    }
}

void EItemLayer::outOfMoves() {
    if (m_ePhase != LevelPhase::Playing || m_pItemLogic->getTargetsDone()) return;
    enterPhase(LevelPhase::GivenUp);
    m_pItemLogic->setPause(true);
    platform::logWarning("EItemLayer: no move left with %d steps, level failed",
                         EGameData::getInstance()->getStep());
    if (UIFail* screen = UIFail::create()) addChild(screen);
}

void EItemLayer::openPassedScreen() {
    if (!enterPhase(LevelPhase::Passed)) return;
    const int gold = UISuccess::recordPass();
    // Only lives this level took come back: a level won without a single tap cost nothing.
    if (!m_bBeforeFirstMove) EManual::getInstance()->refundLevel();
    if (UISuccess* screen = UISuccess::create(gold)) addChild(screen);
}

void EItemLayer::Fail(platform::Ref*) {
    m_pItemLogic->setPause(true);
    if (!levelPhaseCanMove(m_ePhase, LevelPhase::Offered)) {
        enterPhase(LevelPhase::Offered);  // reported: only a level out of steps is offered more
        return;
    }
    PopupLayer* offer = PopupLayer::create(false);
    if (!offer) return;
    offer->AddStep();
    offer->setCallbackFunc(this, [this](platform::Node*) { enterPhase(LevelPhase::GivenUp); });
    addChild(offer);
    enterPhase(LevelPhase::Offered);
}

void EItemLayer::AddStep(platform::Ref*) {
    // Extra steps only resume a level whose failure was announced; a stray grant during the end
    // bonus or over the passed screen must not let the board run again.
    // Nor a video watched before the player gave up, whose reward comes in over the failed screen.
    if (m_ePhase != LevelPhase::OutOfSteps && m_ePhase != LevelPhase::Offered) return;
    m_pItemLogic->setPause(false);
    enterPhase(LevelPhase::Playing);
}

bool EItemLayer::enterPhase(LevelPhase next) {
    if (!levelPhaseCanMove(m_ePhase, next)) {
        const std::string message = std::string("EItemLayer: a level cannot go from ") +
                                    levelPhaseName(m_ePhase) + " to " + levelPhaseName(next);
        PLATFORM_REPORT(message.c_str());
        return false;
    }
    m_ePhase = next;
    return true;
}
