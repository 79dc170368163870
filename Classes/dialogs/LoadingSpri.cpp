#include "dialogs/LoadingSpri.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/ECreate.h"
#include "board/EItemTypes.h"
#include "data/EGameData.h"
#include "platform/action/Actions.h"
#include "platform/app/Director.h"
#include "platform/scene/Button.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Sprite.h"

using platform::Vec2;

namespace {

constexpr float kFadeInStart = 2.0f;
constexpr float kFadeOutStart = 2.4f;
constexpr float kFadeInSeconds = kFadeOutStart - kFadeInStart;
constexpr float kFadeOutSeconds = 0.6f;
constexpr float kShadeTop = 250;

// Rounded, not cut: time summed frame by frame lands a hair off 2.2 s or 2.7 s, and cutting
// would turn the half-way 125 into 124.
uint8_t toOpacity(float value) {
    if (!(value > 0)) return 0;  // also NaN
    if (value >= 255) return 255;
    return static_cast<uint8_t>(std::lround(value));
}

// A full-screen transparent button that takes every touch meant for what lies under it.
void addTouchBlocker(platform::Node* parent) {
    platform::Button* blocker =
        platform::Button::create("kong.png", "kong.png", "kong.png", platform::TextureResType::PLIST);
    platform::Director& director = platform::Director::getInstance();
    const platform::Size visible = director.getVisibleSize();
    blocker->setPosition(director.getVisibleOrigin() + Vec2(visible.width / 2, visible.height / 2));
    blocker->setTouchEnabled(true);
    blocker->setScale(20);
    parent->addChild(blocker, -15);
}

}  // namespace

LoadingSpri* LoadingSpri::create(bool show) {
    return eCreate<LoadingSpri>("LoadingSpri", "create", [show](LoadingSpri* o) { return o->init(show); });
}

LoadingSpri::~LoadingSpri() {
    if (m_pLoadingPic && m_pLoadingPic->getParent()) m_pLoadingPic->removeFromParent();
}

bool LoadingSpri::init(bool show) {
    using namespace platform;
    if (!UILayer::init()) return false;
    Director& director = Director::getInstance();
    const Size win = director.getWinSize();
    const float H = win.height;

    // Without `show` the overlay is only the fade and the touch blocker.
    if (show) {
        m_pLoadingPic = Sprite::create("loading.jpg");
        m_pLoadingPic->setPosition(win.width / 2, H / 2);
        addChild(m_pLoadingPic, 0);
        m_pBg1 = Sprite::createWithSpriteFrameName("loading_bg1.png");
        m_pBg1->setPosition(320, H - 100);
        addChild(m_pBg1, 1);
        m_pBg2 = Sprite::createWithSpriteFrameName("loading_bg2.png");
        m_pBg2->setPosition(285, H * 150 / 960 + 240);
        addChild(m_pBg2, 1);
        // One number drawn whatever the tip, as a random tip drew: the board dealt after it
        // stays the same.
        const long random = lrand48();
        char tip[32];
        std::snprintf(tip, sizeof tip, "rand_loading%d.png", tipFor(*EGameData::getInstance(), random));
        m_pTipPic = Sprite::createWithSpriteFrameName(tip);
        m_pTipPic->setPosition(320, H * 250 / 960);
        addChild(m_pTipPic, 1);
        m_pRunStar = Sprite::createWithSpriteFrameName("run_star_loading.png");
        m_pRunStar->setPosition(475, 835);
        m_pRunStar->runAction(Sequence::create(MoveTo::create(0.5f, Vec2(160, 475)),
                                               CallFuncN::create([this](Node* node) { showStarEnd(node); })));
        m_pRunStar->runAction(ScaleTo::create(0.5f, 0.5f));
        addChild(m_pRunStar, 1);
    }

    m_pShade = LayerColor::create(Color4B(0, 0, 0, 0), director.getVisibleSize().width,
                                  director.getVisibleSize().height);
    if (m_pShade) addChild(m_pShade, 10);

    schedule([this](float dt) { update(dt); }, 0.01f, "LoadingSpri.fade");
    addTouchBlocker(this);
    return true;
}

int LoadingSpri::tipFor(const EGameData& level, long random) {
    enum Tip { kRocket = 1, kCombine, kIce, kWoodAndMud, kWater, kFood, kFruit, kMonster };
    auto wanted = [&](int low, int high) {
        auto from = level.m_mapTarget.lower_bound(low);
        return from != level.m_mapTarget.end() && from->first <= high;
    };
    auto onBoard = [&](int low, int high) {
        for (const auto& row : level.m_iSetting)
            for (int32_t code : row)
                if (code >= low && code <= high) return true;
        return false;
    };
    bool water = wanted(13, 13);
    for (const auto& row : level.m_iBlisters)
        for (int32_t mark : row) water = water || mark == 1;

    if (wanted(3000, 3000) || !level.m_mapMonster.empty()) return kMonster;
    if (wanted(2002, 2999) || onBoard(2002, 2999)) return kFood;
    if (wanted(1001, 1999) || onBoard(1001, 1999)) return kFruit;
    if (water) return kWater;
    if (wanted(Star_Ice, Star_Ice) || onBoard(Star_Ice, Star_Ice)) return kIce;
    if (wanted(Star_Clod, Star_Wood) || onBoard(Star_Clod, Star_Wood)) return kWoodAndMud;
    return random % 2 == 0 ? kRocket : kCombine;
}

void LoadingSpri::update(float dt) {
    m_fTime += dt;
    const float t = m_fTime;
    if (t >= kFadeOutStart) {
        platform::Sprite* pictures[] = {m_pLoadingPic, m_pRunStar, m_pTipPic, m_pBg1, m_pBg2};
        for (platform::Sprite* picture : pictures) {
            if (picture) picture->setVisible(false);
        }
        if (m_pShade)
            m_pShade->setOpacity(toOpacity(kShadeTop - (t - kFadeOutStart) / kFadeOutSeconds * kShadeTop));
    } else if (t >= kFadeInStart) {
        if (m_pShade) m_pShade->setOpacity(toOpacity((t - kFadeInStart) / kFadeInSeconds * kShadeTop));
    }
}

void LoadingSpri::showStarEnd(platform::Node* node) {
    if (node) node->setVisible(false);
}
