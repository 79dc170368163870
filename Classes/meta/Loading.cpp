/*
 * Shows the start-up logo while the shared art is loaded, and covers a level screen with a timed
 * fade. In UILoadingLayer two timings run side by side from init(): the resource tick is due at
 * 0.6 s, and the logo text's animation ends at 0.7 s and leads through CloseLogo() to
 * loadResourceTick(), which switches the scene. That order puts the atlases in the caches before
 * the next screen is created. LoadingSpri runs on one clock, m_fTime, which update() advances and
 * compares with the fade constants.
 */
#include "meta/Loading.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "base/ECreate.h"
#include "base/UIScene.h"
#include "bridge/Advertisement.h"
#include "data/EManual.h"
#include "data/ESound.h"
#include "meta/SceneFlow.h"
#include "platform/action/Actions.h"
#include "platform/app/Director.h"
#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/scene/Armature.h"
#include "platform/scene/Button.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrameCache.h"

using platform::Vec2;

namespace {

// The atlases and animations every later screen takes from the caches, in loading order.
constexpr SharedAsset kSharedAssets[] = {
    {"ItemRes.png", "ItemRes.plist", nullptr},
    {"Guide.png", "Guide.plist", nullptr},
    {"clean.png", "clean.plist", "cleanAnim.ExportJson"},
    {"SuccessFail.png", "SuccessFail.plist", nullptr},
    {"zadan10.png", "zadan10.plist", "zadan1.ExportJson"},
    {"tishi0.png", "tishi0.plist", "tishi.ExportJson"},
    {"gift.png", "gift.plist", nullptr},
    {"cuizhi1.png", "cuizhi1.plist", nullptr},
    {"cuizhi2.png", "cuizhi2.plist", nullptr},
    {"cuizhi0.png", "cuizhi0.plist", "cuizhi.ExportJson"},
    {"shoujit0.png", "shoujit0.plist", "shoujit.ExportJson"},
    {"henshu10.png", "henshu10.plist", "henshu1.ExportJson"},
    {"yuans30.png", "yuans30.plist", "yuans3.ExportJson"},
    {"hecheng10.png", "hecheng10.plist", "hecheng1.ExportJson"},
    {"huoqiu10.png", "huoqiu10.plist", "huoqiu1.ExportJson"},
    {"jiac10.png", "jiac10.plist", "jiac1.ExportJson"},
    {"xxbz0.png", "xxbz0.plist", "xxbz.ExportJson"},
    {"slxc10.png", "slxc10.plist", "slxc1.ExportJson"},
    {"xzgq0.png", "xzgq0.plist", "xzgq.ExportJson"},
    {"bingkuai10.png", "bingkuai10.plist", "bingkuai1.ExportJson"},
    {"tukuai10.png", "tukuai10.plist", "tukuai1.ExportJson"},
    {"dianji_shou0.png", "dianji_shou0.plist", "dianji_shou.ExportJson"},
    {"hecheng1_10.png", "hecheng1_10.plist", "hecheng1_1.ExportJson"},
};

// Must stay below the 0.7 s of the logo text's animation in UILoadingLayer::init() (0.5 s of
// scaling plus a 0.2 s pause), or the next screen would be created before its atlases are cached.
constexpr float kResourceDelay = 0.6f;
// Seconds on LoadingSpri's own clock: black rises from 2.0 to 2.4 and clears from 2.4 to 3.0. The
// length of the rise is derived from the two starts, so moving one of them still ends the ramp at
// its top value.
constexpr float kFadeInStart = 2.0f;
constexpr float kFadeOutStart = 2.4f;
constexpr float kFadeInSeconds = kFadeOutStart - kFadeInStart;
constexpr float kFadeOutSeconds = 0.6f;
// Peak opacity out of 255. Both ramps use it, so they meet at the same value at 2.4 s and the
// shade does not jump there.
constexpr float kShadeTop = 250;

// Names the files of one entry that are not in the pack ("" when all are there).
std::string missingFiles(const SharedAsset& asset) {
    platform::FileUtils& files = platform::FileUtils::getInstance();
    std::string missing;
    for (const char* name : {asset.frames, asset.texture, asset.animation}) {
        // Null names are skipped, so a plain atlas is judged by two files only. With both gift
        // files absent the result reads "gift.plist", "gift.png": the first name opens with a bare
        // quote, later ones with a comma before it.
        if (!name || files.isFileExist(name)) continue;
        missing += missing.empty() ? "\"" : ", \"";
        missing += name;
        missing += "\"";
    }
    return missing;
}

// Rounded, not cut: time summed frame by frame lands a hair off 2.2 s or 2.7 s, and cutting
// would turn the half-way 125 into 124.
uint8_t toOpacity(float value) {
    // The fade-out ramp drops below zero after 3.0 s: at 3.3 s it gives 250 - 0.9 / 0.6 * 250 =
    // -125. Converting such a value to uint8_t is undefined in C++, so both ends are settled
    // before the cast.
    if (!(value > 0)) return 0;  // also NaN
    if (value >= 255) return 255;
    return static_cast<uint8_t>(std::lround(value));
}

// A full-screen transparent button that takes every touch meant for what lies under it.
void addTouchBlocker(platform::Node* parent) {
    platform::Button* blocker =
        platform::Button::create("kong.png", "kong.png", "kong.png", platform::TextureResType::PLIST);
    if (!blocker) return;
    platform::Director& director = platform::Director::getInstance();
    const platform::Size visible = director.getVisibleSize();
    blocker->setPosition(director.getVisibleOrigin() + Vec2(visible.width / 2, visible.height / 2));
    blocker->setTouchEnabled(true);
    // Enlarged around the centre of the visible area to reach its edges. The order -15 below puts
    // it beneath the parent's other children, which in LoadingSpri have orders from 0 to 10.
    blocker->setScale(20);
    parent->addChild(blocker, -15);
}

}  // namespace

// --- UILoadingLayer

UILoadingLayer::~UILoadingLayer() = default;

platform::Scene* UILoadingLayer::createScene() {
    UIScene* scene = UIScene::create();
    if (!scene) return nullptr;
    // A layer that cannot be created leaves an empty scene; null is returned only when the scene
    // itself fails.
    if (UILoadingLayer* layer = UILoadingLayer::create()) scene->addChild(layer);
    return scene;
}

bool UILoadingLayer::init() {
    using namespace platform;
    if (!UILayer::init()) return false;
    EManual::getInstance();

    const Size win = Director::getInstance().getWinSize();
    m_pLogo = Sprite::create("Loading_logo.jpg");
    if (m_pLogo) {
        const Size picture = m_pLogo->getContentSize();
        // Stretched, not fitted: the logo screen fills any window shape.
        if (picture.width > 0 && picture.height > 0) {
            m_pLogo->setScaleX(win.width / picture.width);
            m_pLogo->setScaleY(win.height / picture.height);
        }
        m_pLogo->setPosition(win.width / 2, win.height / 2);
        addChild(m_pLogo);

        Sprite* text = Sprite::create("GameLogTxt.png");
        if (text) {
            // Half of the picture's own size, not of the window: the text is a child of the logo,
            // so it is placed in the logo's unscaled coordinates and stretched along with it.
            text->setPosition(picture.width / 2, picture.height / 2);
            text->setScale(0);
            text->runAction(Sequence::create(ScaleTo::create(0.5f, 1), DelayTime::create(0.2f),
                                             CallFunc::create([this] { CloseLogo(); })));
            m_pLogo->addChild(text);
        }
    }

    scheduleOnce([](float) { runResourceTick(); }, kResourceDelay, "UILoadingLayer.resources");
    ESound::getInstance()->playBackgroundMusic("bg_music.mp3", true);
    return true;
}

void UILoadingLayer::onEnter() { UILayer::onEnter(); }
void UILoadingLayer::onExit() { UILayer::onExit(); }

const std::vector<SharedAsset>& UILoadingLayer::sharedAssets() {
    // Copied from the table once, on the first call; later callers get a reference to the same
    // vector.
    static const std::vector<SharedAsset> assets(std::begin(kSharedAssets), std::end(kSharedAssets));
    return assets;
}

void UILoadingLayer::runResourceTick() {
    for (const SharedAsset& asset : kSharedAssets) {
        // One line per entry, then on without it: a screen missing some art still works.
        const std::string missing = missingFiles(asset);
        if (!missing.empty()) {
            platform::logError("Loading: shared %s %s missing from the data pack; going on without it",
                               asset.animation ? "animation" : "atlas", missing.c_str());
            // One missing file drops the whole entry, so neither cache is handed an incomplete
            // set.
            continue;
        }
        if (asset.animation) {
            // The two caches take the names in opposite order: texture before frames here, frames
            // before texture for a plain atlas. Both are const char*, so the compiler would not
            // notice a swap.
            platform::ArmatureDataManager::getInstance().addArmatureFileInfo(asset.texture, asset.frames,
                                                                             asset.animation);
        } else {
            platform::SpriteFrameCache::getInstance().addSpriteFramesWithFile(asset.frames, asset.texture);
        }
    }
}

void UILoadingLayer::CloseLogo() {
    // The delay of 0 hands the switch to the scheduler, so the scene is not replaced from inside
    // the action still running on the logo's text.
    scheduleOnce([this](float dt) { loadResourceTick(dt); }, 0, "UILoadingLayer.next");
}

void UILoadingLayer::loadResourceTick(float) {
    unschedule("UILoadingLayer.next");
    // When no screen comes back the logo scene stays up, but the profile step below still runs.
    platform::Scene* next = flow::createFirstScreen();
    if (next) platform::Director::getInstance().replaceScene(next);

    EManual* profile = EManual::getInstance();
    if (!profile) return;
    // One of the two branches runs: a false flag leads to HaveInGame() and no ad, a true one to
    // the start-up ad.
    if (!profile->m_bFirstInGame) {
        profile->HaveInGame();
    } else {
        Advertisement::sharedAdvertisement()->OpenFullScreen(kAdStartUp);
    }
}

// --- LoadingSpri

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
        if (m_pLoadingPic) {
            m_pLoadingPic->setPosition(win.width / 2, H / 2);
            addChild(m_pLoadingPic, 0);
        }
        m_pBg1 = Sprite::createWithSpriteFrameName("loading_bg1.png");
        if (m_pBg1) {
            m_pBg1->setPosition(320, H - 100);
            addChild(m_pBg1, 1);
        }
        m_pBg2 = Sprite::createWithSpriteFrameName("loading_bg2.png");
        if (m_pBg2) {
            // Only part of the height follows the window: H = 960 gives 150 + 240 = 390, H = 1136
            // gives 177.5 + 240 = 417.5.
            m_pBg2->setPosition(285, H * 150 / 960 + 240);
            addChild(m_pBg2, 1);
        }
        char tip[32];
        // lrand48() is never negative, so the remainder is 0 to 2 and the picture number 1 to 3.
        // The name takes 18 of the 32 bytes, terminator included.
        std::snprintf(tip, sizeof tip, "rand_loading%ld.png", lrand48() % 3 + 1);
        m_pTipPic = Sprite::createWithSpriteFrameName(tip);
        if (m_pTipPic) {
            m_pTipPic->setPosition(320, H * 250 / 960);
            addChild(m_pTipPic, 1);
        }
        m_pRunStar = Sprite::createWithSpriteFrameName("run_star_loading.png");
        if (m_pRunStar) {
            m_pRunStar->setPosition(475, 835);
            // Two actions run on the star at once, both 0.5 s long: this one flies it and then
            // hides it, the next shrinks it to half size on the way.
            m_pRunStar->runAction(
                Sequence::create(MoveTo::create(0.5f, Vec2(160, 475)),
                                 CallFuncN::create([this](Node* node) { showStarEnd(node); })));
            m_pRunStar->runAction(ScaleTo::create(0.5f, 0.5f));
            addChild(m_pRunStar, 1);
        }
    }

    // Starts fully transparent and lies above the pictures' orders 0 and 1, so that it can darken
    // all of them.
    m_pShade = LayerColor::create(Color4B(0, 0, 0, 0), director.getVisibleSize().width,
                                  director.getVisibleSize().height);
    if (m_pShade) addChild(m_pShade, 10);

    schedule([this](float dt) { update(dt); }, 0.01f, "LoadingSpri.fade");
    addTouchBlocker(this);
    return true;
}

void LoadingSpri::update(float dt) {
    m_fTime += dt;
    const float t = m_fTime;
    // The later phase is tested first, since a time past 2.4 s would also pass the second test. At
    // 2.2 s the rise gives 0.2 / 0.4 * 250 = 125; at 2.7 s the fall gives 250 - 0.3 / 0.6 * 250 =
    // 125. Before 2.0 s neither branch runs and the shade stays clear.
    if (t >= kFadeOutStart) {
        platform::Sprite* pictures[] = {m_pLoadingPic, m_pRunStar, m_pTipPic, m_pBg1, m_pBg2};
        for (platform::Sprite* picture : pictures) {
            // Hidden rather than removed, so the raw pointers stay usable for the getters and for
            // later ticks, which repeat this loop. The change happens while the shade is near its
            // darkest. With show false all five pointers are null.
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
