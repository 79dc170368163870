#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/ScreenKit.h"
#include "board/BoardGeometry.h"
#include "board/EItemBase.h"
#include "board/EItemBaseLogic.h"
#include "board/TargetIcon.h"
#include "data/EGameData.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "dialogs/LoadingSpri.h"
#include "dialogs/PopupLayer.h"
#include "dialogs/SettingsPanel.h"
#include "level/EItemLayer.h"
#include "level/LevelLayout.h"
#include "platform/action/Actions.h"
#include "platform/app/Director.h"
#include "platform/base/Log.h"
#include "platform/scene/BarIndicator.h"
#include "platform/scene/Label.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Sprite.h"

using platform::Vec2;

namespace {

constexpr int kLoadingZ = 1000000;
constexpr float kLoadingSeconds = 3.0f;
constexpr float kGuideDelay = 1.9f;
constexpr int kItemBadgeTag = 10;
constexpr int kIgnoreIconTag = 1;
constexpr int kSettingsZ = 10005;
// The item bar's row: the gear and the five items evenly across the window (106 points, a
// sixth of it, each), in the middle of the bar's shelf (y 4 to 132). Slots stand on their foot.
constexpr float kFirstSlotX = 159;
constexpr float kSlotPitch = 106;
constexpr float kSlotFoot = 22;
const Vec2 kGearPosition(53, 68);
// The pause menu's panel: its heading, the settings' rows, the round buttons' row and Resume
// one above the other, the round buttons this far apart.
constexpr float kPausePanelWidth = 560;
constexpr float kPauseHeadingRoom = 60;
constexpr float kPauseButtonsRoom = 84;
constexpr float kPauseResumeRoom = 72;
constexpr float kPauseButtonPitch = 120;
const platform::Color4B kPausePanelInk(52, 40, 110, 255);
// A target's count stands close beside its icon (which ends near x 63), its digits as far
// apart as they are wide, so "12" reads as one number.
constexpr float kTargetDigitX = 80;
constexpr float kTargetDigitStep = 19;
// The running score's plate ends where the steps tab does, just left of the score bar.
constexpr float kScorePlateX = 546;
constexpr float kScoreDigitStep = 13;

// Digits beyond the counters' slots would be dropped and show a smaller number: such counts
// are drawn as the largest number the slots hold.
int clampToSlots(int value) {
    // Becomes ten to the power of the slot count. With three slots the result is limited to 0 to
    // 999, so 1234 is drawn as 999 and -5 as 0.
    int largest = 1;
    for (int i = 0; i < EItemLayer::kDigitSlots; ++i) largest *= 10;
    return std::min(std::max(value, 0), largest - 1);
}

// Where the steps digits stand on their 40-point tab (x 560 to 600, centre 580). One or two
// digits 15 apart, centred: their outlines meet, so "12" reads as one number, not as "1 2".
// Three are drawn smaller and closer, so they stay on the tab instead of running under the
// score bar (frame from x 600, drawn over the counter).
struct StepDigitsLayout {
    float firstX, step, scale;
};

StepDigitsLayout stepDigitsLayout(int digitCount) {
    if (digitCount >= 3) return {568.0f, 12.0f, 0.8f};
    const float step = 15.0f;
    return {580.0f - step * static_cast<float>(digitCount - 1) / 2, step, 1.0f};
}

platform::Button* makeButton(const std::string& normal, const std::string& pressed,
                             const std::string& disabled) {
    // PLIST makes the names refer to frames of loaded sprite sheets, not to separate image files.
    return platform::Button::create(normal, pressed, disabled, platform::TextureResType::PLIST);
}

// changeMonster sizes later monsters from its own copy of these limits. Change both together, or
// the first monster is scaled by a different rule from its successors.
float monsterScale(int score) {
    if (score < 1001) return 0.8f;
    if (score < 3001) return 0.9f;
    return 1.0f;
}

// A neighbour that frames a cell: inside the board with a cell code other than 0.
bool present(const EGameData* data, int column, int row) {
    // The bounds test has to come first, because it keeps the array index in range. Codes below
    // zero count as neighbours here, although addBoardCells draws a frame just for codes above
    // zero.
    return board::inBoard(column, row) && data->m_iSetting[row][column] != 0;
}

// The frame piece of one cell. Its anchor moves to the sides that have no neighbour and it
// grows there, so the frames of neighbouring cells meet and the board's outline is closed.
void addFramePiece(platform::Node* container, const EGameData* data, int column, int row, float height) {
    platform::Sprite* piece = platform::Sprite::createWithSpriteFrameName("nine.png");
    double ax = 0.5, ay = 0.5;
    double sy = 0.985, sx = 0.985;
    if (!present(data, column, row - 1)) {
        ay -= 0.5;
        sy = 1.065;
    }
    if (!present(data, column, row + 1)) {
        sy += 0.08;
        ay += 0.5;
    }
    if (!present(data, column - 1, row)) {
        ax += 0.5;
        sx = 1.065;
    }
    if (!present(data, column + 1, row)) {
        sx += 0.08;
        ax -= 0.5;
    }
    piece->setAnchorPoint(Vec2(static_cast<float>(ax), static_cast<float>(ay)));
    piece->setScale(static_cast<float>(sx), static_cast<float>(sy));
    double ox = ax == 0 ? -20 : (ax == 1 ? 15 : 0);
    double oy = ay == 0 ? -20 : (ay == 1 ? 15 : 0);
    if (sx > 1.10001) ox -= 5.8;
    if (sy > 1.10001) oy -= 5;
    Vec2 centre = board::cellCentre(column, row, height);
    double x = centre.x + ((ax - 0.5) + sx - 1) * 32 + ox;
    double y = centre.y + ((ay - 0.5) + sy - 1) * 32 + oy;
    piece->setPosition(Vec2(static_cast<float>(x), static_cast<float>(y)));
    container->addChild(piece, -1999);
}

}  // namespace

Vec2 EItemLayer::stepsCounterPosition(float height) { return Vec2(580, height - 18); }

// The pause menu stands between the item bar's top and the foot of the top bar's sky.
float EItemLayer::pauseMenuFloor() { return level_layout::barFoot() + 140; }
float EItemLayer::pauseMenuCeiling() { return level_layout::hudTop() - 236; }

bool EItemLayer::init() {
    if (!UILayer::init()) {
        ESound::getInstance()->playBackgroundMusic("closeBgMusic.ogg", true);
        return false;
    }
    const float height = screen::windowHeight();
    EGameData* data = EGameData::getInstance();

    m_pLoading = LoadingSpri::create(true);
    if (m_pLoading) addChild(m_pLoading, kLoadingZ);
    runAction(platform::Sequence::create(platform::DelayTime::create(kLoadingSeconds),
                                         platform::CallFunc::create([this] { removeLoading(); })));

    if (!m_pItemLogic || !m_pItemLogic->init()) return false;

    for (platform::Sprite*& icon : m_pTargetIcon) {
        if (icon) icon->removeFromParent();
        icon = nullptr;
    }
    m_bBeforeFirstMove = true;

    // The top bar's elements are placed from the line it hangs from, the item bar's from the
    // line it stands on (both the window's edges up to 1136 points).
    const float top = level_layout::hudTop(height);
    const float foot = level_layout::barFoot();
    addEdgeFills(height);
    screen::addPicture(this, "bg_1.png", Vec2(320, top - 170), -1);
    addScoreBar(top);
    addScoreNumber(top);
    if (!data->m_mapMonster.empty()) {
        addMonster(top);
    } else {
        addMascot(top);
    }
    screen::addPicture(this, "lastStep.png", stepsCounterPosition(top), 0);
    layoutStepDigits();
    addTargetCounters(top);
    m_pBottomBar = screen::addPicture(this, "fight_bg_down.png", Vec2(320, foot + 149), 0);
    addShelfBelow();
    addSettingsButtons();
    addItemBar();
    addKeyboard();
    m_pFrameContainer = platform::Sprite::create();
    m_pFrameContainer->setPosition(Vec2(0, 0));
    addChild(m_pFrameContainer, 0);
    addBoardCells(height);

    m_fIceTimer = 1.8f;
    m_iSelectItem = -1;

    platform::Director& director = platform::Director::getInstance();
    platform::Size visible = director.getVisibleSize();
    m_pDimLayer =
        platform::LayerColor::create(platform::Color4B(0, 0, 0, 110), visible.width, visible.height);
    m_pDimLayer->setVisible(false);
    addChild(m_pDimLayer, 1000);

    m_pBgButton = makeButton("kong.png", "kong.png", "kong.png");
    m_pBgButton->setPosition(director.getVisibleOrigin() + Vec2(visible.width / 2, visible.height / 2));
    m_pBgButton->setScale(20);
    m_pBgButton->setTouchEnabled(false);
    // The veil lifts on the tap that spends the item: the touch goes on to the board (and to an
    // item button under it), so a player never taps a piece and sees nothing happen.
    m_pBgButton->setSwallowTouches(false);
    m_pBgButton->addTouchEventListener(
        [this](platform::Ref* sender, TouchType type) { bgClick(sender, type); });
    addChild(m_pBgButton, -1000);

    addChangColor();
    schedule([this](float dt) { update(dt); }, 0.1f, "EItemLayer::update");

    ESound::getInstance()->playBackgroundMusic("closeBgMusic.ogg", true);
    return true;
}

// On a window taller than 1136 points the bars leave the window's edges: the sky goes on
// above the top bar, and the steps tab and the score bar up to the top.
void EItemLayer::addEdgeFills(float height) {
    const float inset = level_layout::edgeInset(height);
    if (inset <= 0) return;
    const float top = level_layout::hudTop(height);
    // A strip `from` the given height up to the window's top, stretched from a 16-point picture.
    auto strip = [&](const std::string& picture, float x, float from, int z) {
        if (platform::Sprite* piece = screen::addPicture(this, picture, Vec2(x, (from + height) / 2), z))
            piece->setScaleY((height - from) / piece->getContentSize().height + 0.01f);
    };
    strip("bg_1_top.png", 320, top - 2, -1);  // under the backdrop's soft top edge
    // The steps tab and the score bar hang from the top bar's line; they reach on to the top.
    strip("lastStep_top.png", 580, top + 31, 0);
    strip("starScore_bg_top.png", 618, top - 1, 0);
}

// The shelf goes on below the bar picture (whose foot is its bottom edge) to the window's
// bottom: a child of the bar, so it is raised with it over the guide's veil.
void EItemLayer::addShelfBelow() {
    const float below = level_layout::barFoot() + 4;
    if (!m_pBottomBar || below <= 4) return;
    const float middle = m_pBottomBar->getContentSize().width / 2;
    if (platform::Sprite* base =
            screen::addPicture(m_pBottomBar, "fight_bg_down_foot.png", Vec2(middle, -below / 2), -1))
        base->setScaleY(below / base->getContentSize().height + 0.01f);
}

void EItemLayer::addScoreBar(float height) {
    const int32_t* stars = EGameData::getInstance()->m_iStarScore;
    m_pScoreBar = platform::BarIndicator::createWithSpriteFrameName("starScore_blood.png");
    m_pScoreBar->setAnchorPoint(Vec2(0, 1));
    m_pScoreBar->setPosition(Vec2(605, height + 4));
    m_pScoreBar->setMidpoint(Vec2(0, 1));
    m_pScoreBar->setBarChangeRate(Vec2(0, 1));
    m_pScoreBar->setPercentage(0);
    addChild(m_pScoreBar, 10);
    m_pScoreGlow = screen::addPicture(this, "starScore_guang.png", Vec2(625, height - 5), 13);
    if (platform::Sprite* frame = screen::addPicture(this, "starScore_bg.png", Vec2(600, height), 0)) {
        frame->setAnchorPoint(Vec2(0, 1));
    }
    // A level without a three-star score cannot place its marks on the bar: they sit at its top.
    long long top = stars[2];
    if (top <= 0)
        platform::logError("EItemLayer: level %d has no three-star score",
                           EGameData::getInstance()->getNowLevel());
    auto markDepth = [&](int score) { return top > 0 ? static_cast<float>(score * 234LL / top) : 0.0f; };
    m_pStarMark[0] =
        screen::addPicture(this, "starScore_small1.png", Vec2(622, height - markDepth(stars[0])), 11);
    m_pStarMark[1] =
        screen::addPicture(this, "starScore_small1.png", Vec2(622, height - markDepth(stars[1])), 11);
    m_pStarMark[2] = screen::addPicture(this, "starScore_big1.png", Vec2(617, height - 218), 11);
}

void EItemLayer::addScoreNumber(float height) {
    m_pScorePlate = screen::addPicture(this, "ui_game_score_bg.png", Vec2(kScorePlateX, height - 88), 10);
    if (!m_pScorePlate) return;
    const platform::Size plate = m_pScorePlate->getContentSize();
    for (int i = 0; i < kScoreDigits; ++i) {
        m_pScoreDigit[i] =
            screen::addPicture(m_pScorePlate, "num_score_0.png",
                               Vec2(plate.width - 14 - kScoreDigitStep * i, plate.height / 2), 1);
    }
    showScoreNumber(0);
}

void EItemLayer::addMonster(float height) {
    EGameData* data = EGameData::getInstance();
    m_pMonster = platform::Sprite::createWithSpriteFrameName("monster1.png");
    m_pMonster->setAnchorPoint(Vec2(0.5f, 0));
    m_pMonster->setPosition(Vec2(320, height - 190));
    m_pMonster->setScale(monsterScale(data->getMonsterScore()));
    addChild(m_pMonster, 0);

    m_pMonsterBarLeft = platform::BarIndicator::createWithSpriteFrameName("boold_left.png");
    m_pMonsterBarLeft->setPosition(Vec2(280, height - 40));
    m_pMonsterBarLeft->setMidpoint(Vec2(0, 0));
    m_pMonsterBarLeft->setBarChangeRate(Vec2(1, 0));
    m_pMonsterBarLeft->setPercentage(100);
    addChild(m_pMonsterBarLeft, 12);
    m_pMonsterBarRight = platform::BarIndicator::createWithSpriteFrameName("boold_right.png");
    m_pMonsterBarRight->setPosition(Vec2(355, height - 40));
    m_pMonsterBarRight->setMidpoint(Vec2(1, 0));
    m_pMonsterBarRight->setBarChangeRate(Vec2(1, 0));
    m_pMonsterBarRight->setPercentage(100);
    addChild(m_pMonsterBarRight, 12);
    m_pMonsterBarBg = screen::addPicture(this, "boold_left_bg.png", Vec2(318, height - 38), 1);

    int need = data->getNeedScore();
    int total = data->getMonsterScore();
    m_pMonsterLabel =
        platform::Label::createWithSystemFont(std::to_string(need) + "/" + std::to_string(total), "", 18);
    m_pMonsterLabel->setHorizontalAlignment(platform::TextHAlignment::Center);
    m_pMonsterLabel->setPosition(Vec2(320, height - 38));
    addChild(m_pMonsterLabel, 103);

    const platform::Size& monsterSize = m_pMonster->getContentSize();
    m_pIgnoreBadge = screen::addPicture(m_pMonster, "monsterIngore.png", Vec2(0, monsterSize.height), 0);
    if (m_pIgnoreBadge) {
        int ignored = data->getMonsterIngore();
        const platform::Size& badgeSize = m_pIgnoreBadge->getContentSize();
        platform::Sprite* icon =
            screen::addPicture(m_pIgnoreBadge, screen::frameName("item_star_%d_0.png", ignored ? ignored : 1),
                               Vec2(badgeSize.width / 2, badgeSize.height / 2), 0);
        if (icon) {
            icon->setTag(kIgnoreIconTag);
            icon->setScale(0.43f);
            icon->setVisible(ignored != 0);
        }
        m_pIgnoreBadge->setVisible(ignored != 0);
    }

    m_pHitEffect = platform::Armature::create("shoujit");
    m_pHitEffect->setPosition(Vec2(monsterSize.width / 2, monsterSize.height / 2));
    m_pHitEffect->setVisible(false);
    m_pHitEffect->getAnimation()->setMovementEventCallFunc(
        [this](platform::Armature* armature, platform::MovementEventType type, const std::string& movement) {
            movementCallBack(armature, type, movement);
        });
    m_pMonster->addChild(m_pHitEffect, 10);
}

void EItemLayer::addMascot(float height) {
    m_pMascot = platform::Sprite::createWithSpriteFrameName("tumbi0.png");
    m_pMascot->setAnchorPoint(Vec2(0.5f, 0));
    // Shares the monster's ground line at 190 below the top, and tumbiChange keeps that height
    // when it picks a new x.
    m_pMascot->setPosition(Vec2(330, height - 190));
    addChild(m_pMascot, 0);
}

void EItemLayer::layoutStepDigits() {
    const int shown = clampToSlots(EGameData::getInstance()->getStep());
    const float height = level_layout::hudTop();
    // Unchanged digits stay: rebuilding them every frame would allocate on every frame.
    if (shown == m_iShownSteps && height == m_fShownStepsHeight && m_pStepDigit[0] &&
        m_pStepDigit[0]->getParent() == this)
        return;
    m_iShownSteps = shown;
    m_fShownStepsHeight = height;
    for (platform::Sprite*& digit : m_pStepDigit) {
        if (digit) digit->removeFromParent();
        digit = nullptr;
    }
    int steps = clampToSlots(EGameData::getInstance()->getStep());
    const StepDigitsLayout place = stepDigitsLayout(static_cast<int>(screen::decimalDigits(steps).size()));
    std::vector<platform::Sprite*> digits = screen::addDigits(
        this, "start_step_%d.png", steps, Vec2(place.firstX, height - 50), Vec2(place.step, 0));
    for (size_t i = 0; i < digits.size() && i < static_cast<size_t>(kDigitSlots); ++i) {
        digits[i]->setScale(place.scale);
        m_pStepDigit[i] = digits[i];
    }
}

void EItemLayer::addTargetCounters(float height) {
    int t = 0;
    for (const auto& [code, remaining] : EGameData::getInstance()->m_mapTarget) {
        if (t >= kMaxTargets) break;
        if (const auto icon = board::targetIcon(code, 0.76f, "monster1.png")) {
            m_pTargetIcon[t] = screen::addPicture(this, icon->frame, Vec2(39, height - 40 - 53 * t), 0);
            if (m_pTargetIcon[t]) m_pTargetIcon[t]->setScale(icon->scale);
        }
        std::vector<platform::Sprite*> digits =
            screen::addDigits(this, "point_num%d.png", clampToSlots(remaining),
                              Vec2(kTargetDigitX, height - 45 - 53 * t), Vec2(kTargetDigitStep, 0));
        for (size_t j = 0; j < digits.size() && j < static_cast<size_t>(kDigitSlots); ++j) {
            m_pTargetDigit[t][j] = digits[j];
        }
        ++t;
    }
}

void EItemLayer::addSettingsButtons() {
    m_pPauseButton = makeButton("ui_game_pause.png", "ui_game_pause_1.png", "ui_game_pause_1.png");
    const Vec2 gear = kGearPosition + Vec2(0, level_layout::barFoot());
    m_pPauseButton->setPosition(gear);
    m_pPauseButton->setScale(0.9f);
    m_pPauseButton->setTouchEnabled(true);
    m_pPauseButton->addTouchEventListener(
        [this](platform::Ref* sender, TouchType type) { closeClick(sender, type); });
    addChild(m_pPauseButton, kSettingsZ);

    // The pause menu: the board dimmed, and over it between the bars an opaque panel with its
    // heading, the volumes and switches, the sound, music and leave buttons and Resume.
    platform::Director& director = platform::Director::getInstance();
    const platform::Size visible = director.getVisibleSize();
    m_pPauseVeil =
        platform::LayerColor::create(platform::Color4B(0, 0, 0, 150), visible.width, visible.height);
    m_pPauseVeil->setPosition(director.getVisibleOrigin());
    m_pPauseVeil->setVisible(false);
    addChild(m_pPauseVeil, kSettingsZ - 1);

    m_pSettingsPanel = SettingsPanel::create();
    const float rowsHeight = m_pSettingsPanel ? m_pSettingsPanel->getContentSize().height : 0;
    const float panelHeight = kPauseHeadingRoom + rowsHeight + kPauseButtonsRoom + kPauseResumeRoom;
    const float between = (pauseMenuFloor() + pauseMenuCeiling()) / 2;
    const float panelBottom = std::floor(between - panelHeight / 2);
    m_pPausePanel = platform::LayerColor::create(kPausePanelInk, kPausePanelWidth, panelHeight);
    m_pPausePanel->setPosition(Vec2(320 - kPausePanelWidth / 2, panelBottom));
    addChild(m_pPausePanel, kSettingsZ - 1);
    platform::Label* heading = platform::Label::createWithSystemFont("Paused", "Arial", 44);
    heading->setTextColor(platform::Color4B(255, 224, 140, 255));
    heading->setPosition(Vec2(kPausePanelWidth / 2, panelHeight - kPauseHeadingRoom / 2));
    m_pPausePanel->addChild(heading);
    m_pResumeButton = makeButton("messageBox_buy.png", "messageBox_buy1.png", "messageBox_buy1.png");
    m_pResumeButton->setPosition(Vec2(kPausePanelWidth / 2, kPauseResumeRoom / 2));
    m_pResumeButton->addTouchEventListener(
        [this](platform::Ref* sender, TouchType type) { closeClick(sender, type); });
    m_pPausePanel->addChild(m_pResumeButton);
    platform::Label* resume = platform::Label::createWithSystemFont("Resume", "Arial", 30);
    resume->setPosition(Vec2(kPausePanelWidth / 2, kPauseResumeRoom / 2 + 2));
    m_pPausePanel->addChild(resume, 1);
    if (m_pSettingsPanel) {
        m_pSettingsPanel->setPosition(
            Vec2(320 - SettingsPanel::kWidth / 2, panelBottom + kPauseResumeRoom + kPauseButtonsRoom));
        addChild(m_pSettingsPanel, kSettingsZ);
    }
    // The round buttons in a row between the rows and Resume.
    const float row = panelBottom + kPauseResumeRoom + kPauseButtonsRoom / 2;

    ESound* sound = ESound::getInstance();
    m_pEffectButton =
        sound->getEffect()
            ? makeButton("ui_game_setting_2.png", "ui_game_setting_2_1.png", "ui_game_setting_2_1.png")
            : makeButton("ui_game_setting_false_2_1.png", "ui_game_setting_false_2.png",
                         "ui_game_setting_false_2.png");
    m_pEffectButton->setPosition(Vec2(320 - kPauseButtonPitch, row));
    m_pEffectButton->addTouchEventListener(
        [this](platform::Ref* sender, TouchType type) { soundClick(sender, type); });
    addChild(m_pEffectButton, kSettingsZ);

    m_pMusicButton =
        sound->getBackGroundMusic()
            ? makeButton("ui_game_setting_1.png", "ui_game_setting_1_1.png", "ui_game_setting_1_1.png")
            : makeButton("ui_game_setting_.png", "ui_game_setting___.png", "ui_game_setting___.png");
    m_pMusicButton->setPosition(Vec2(320, row));
    m_pMusicButton->addTouchEventListener(
        [this](platform::Ref* sender, TouchType type) { musicClick(sender, type); });
    addChild(m_pMusicButton, kSettingsZ);

    m_pBackButton = makeButton("ui_game_setting_0.png", "ui_game_setting_0_1.png", "ui_game_setting_0_1.png");
    m_pBackButton->setPosition(Vec2(320 + kPauseButtonPitch, row));
    m_pBackButton->addTouchEventListener(
        [this](platform::Ref* sender, TouchType type) { backClick(sender, type); });
    addChild(m_pBackButton, kSettingsZ);

    showSettings(false);
}

void EItemLayer::addItemBar() {
    if (!m_pBottomBar) return;
    const int* counts = EManual::getInstance()->m_iItem;
    for (int i = 0; i < kItemCount; ++i) {
        platform::Sprite* slot = screen::addPicture(m_pBottomBar, "ui_game_item_0.png",
                                                    Vec2(kFirstSlotX + kSlotPitch * i, kSlotFoot), 0);
        if (!slot) continue;
        slot->setAnchorPoint(Vec2(0.5f, 0));
        m_pItemSlot[i] = slot;

        std::string picture = screen::frameName("ui_game_item_0_%d.png", i);
        platform::Button* button = makeButton(picture, picture, picture);
        button->setAnchorPoint(Vec2(0.5f, 0));
        button->setPosition(Vec2(slot->getContentSize().width / 2, 4));
        button->setTouchEnabled(true);
        button->addTouchEventListener(
            [this](platform::Ref* sender, TouchType type) { itemClick(sender, type); });
        slot->addChild(button, 199, i);
        m_pItemButton[i] = button;

        bool empty = counts[i] < 1;
        platform::Sprite* badge = screen::addPicture(slot, empty ? "start_add.png" : "ui_item_num.png",
                                                     Vec2(button->getContentSize().width - 9, 9), 200);
        if (badge) {
            badge->setTag(kItemBadgeTag);
            m_pItemCount[i] = platform::Label::createWithSystemFont(std::to_string(counts[i]), "Arial", 20);
            m_pItemCount[i]->setPosition(Vec2(20, 20));
            m_pItemCount[i]->setVisible(!empty);
            badge->addChild(m_pItemCount[i]);
        }

        slot->setScale(0);
        slot->runAction(platform::Sequence::create(platform::DelayTime::create(2.0f),
                                                   platform::ScaleTo::create(2.0f, 0.7f)));
    }
}

void EItemLayer::addBoardCells(float height) {
    EGameData* data = EGameData::getInstance();
    for (int row = 0; row < board::kRows; ++row) {
        for (int column = 0; column < board::kColumns; ++column) {
            Vec2 centre = board::cellCentre(column, row, height);
            // Codes of zero or less get neither ground nor frame, yet the water mark below is
            // decided by its own table.
            bool cell = data->m_iSetting[row][column] > 0;
            if (cell) screen::addPicture(this, "colorGround.png", centre, -999);
            // The flat array has a stride of 9 per row: row 2, column 3 is entry 21. Writing null
            // where there is no water leaves each visited entry defined.
            platform::Sprite*& water = m_pWaterMark[row * 9 + column];
            water = data->m_iBlisters[row][column] == 1
                        ? screen::addPicture(this, "item_star_13_0.png", centre, 10)
                        : nullptr;
            if (cell) addFramePiece(m_pFrameContainer, data, column, row, height);
        }
    }
}

// The row counter lives in the rules object and has to be zeroed before the first step, because
// each step takes its row from it and then advances it.
void EItemLayer::openingAnimation() {
    m_pItemLogic->setStepIndex(0);
    m_pItemLogic->setOpeningAnim(true);
    openingAnimationStep();
}

// One row per step, the bottom row first; within a row the pieces set off left to right.
void EItemLayer::openingAnimationStep() {
    const float height = screen::windowHeight();
    int row = board::kRows - 1 - m_pItemLogic->getStepIndex();
    for (int column = 0; column < board::kColumns; ++column) {
        EItemBase* piece = board::inBoard(column, row) ? m_pItemLogic->getItem(column, row) : nullptr;
        if (!piece) continue;
        piece->setPosition(Vec2(board::cellCentre(column, row, height).x, height + 50));
        piece->setClipRect(board::boardRect(height));
        if (!piece->getParent()) addChild(piece);
        piece->runAction(platform::Sequence::create(
            platform::DelayTime::create(0.1f * column),
            platform::MoveTo::create(0.1f, piece->getEItemBaseLogic()->getTargetPosition()),
            platform::CallFuncN::create([](platform::Node* node) { node->clearClipRect(); })));
    }
    m_pItemLogic->setStepIndex(m_pItemLogic->getStepIndex() + 1);
    if (m_pItemLogic->getStepIndex() >= board::kRows) {
        openingAnimationFinish();
        return;
    }
    runAction(platform::Sequence::create(platform::DelayTime::create(0.1f),
                                         platform::CallFunc::create([this] { openingAnimationStep(); })));
}

void EItemLayer::openingAnimationFinish() { m_pItemLogic->setOpeningAnim(false); }

void EItemLayer::removeLoading() {
    if (m_pLoading) {
        m_pLoading->removeFromParent();
        // Clearing the pointer after the removal lets a second call skip this block instead of
        // touching a released node.
        m_pLoading = nullptr;
    }
    if (PopupLayer* targets = PopupLayer::create(false)) {
        targets->AddPoint();
        addChild(targets);
    }
    // Counted from the moment the cover lifts, so the guide begins about 4.9 s after init.
    runAction(platform::Sequence::create(platform::DelayTime::create(kGuideDelay),
                                         platform::CallFunc::create([this] { NewPlayerGuide(); })));
}
