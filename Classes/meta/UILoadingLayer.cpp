#include "meta/UILoadingLayer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "base/ECreate.h"
#include "base/SceneFlow.h"
#include "base/UIScene.h"
#include "bridge/Advertisement.h"
#include "data/EManual.h"
#include "data/ESound.h"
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

constexpr float kResourceDelay = 0.6f;
// Names the files of one entry that are not in the pack ("" when all are there).
std::string missingFiles(const SharedAsset& asset) {
    platform::FileUtils& files = platform::FileUtils::getInstance();
    std::string missing;
    for (const char* name : {asset.frames, asset.texture, asset.animation}) {
        if (!name || files.isFileExist(name)) continue;
        missing += missing.empty() ? "\"" : ", \"";
        missing += name;
        missing += "\"";
    }
    return missing;
}

}  // namespace

UILoadingLayer::~UILoadingLayer() = default;

platform::Scene* UILoadingLayer::createScene() {
    UIScene* scene = UIScene::create();
    if (!scene) return nullptr;
    if (UILoadingLayer* layer = UILoadingLayer::create()) scene->addChild(layer);
    return scene;
}

bool UILoadingLayer::init() {
    using namespace platform;
    if (!UILayer::init()) return false;
    EManual::getInstance();

    const Size win = Director::getInstance().getWinSize();
    m_pLogo = Sprite::create("Loading_logo.jpg");
    const Size picture = m_pLogo->getContentSize();
    // Stretched, not fitted: the logo screen fills any window shape.
    if (picture.width > 0 && picture.height > 0) {
        m_pLogo->setScaleX(win.width / picture.width);
        m_pLogo->setScaleY(win.height / picture.height);
    }
    m_pLogo->setPosition(win.width / 2, win.height / 2);
    addChild(m_pLogo);

    Sprite* text = Sprite::create("GameLogTxt.png");
    text->setPosition(picture.width / 2, picture.height / 2);
    text->setScale(0);
    text->runAction(Sequence::create(ScaleTo::create(0.5f, 1), DelayTime::create(0.2f),
                                     CallFunc::create([this] { CloseLogo(); })));
    m_pLogo->addChild(text);

    scheduleOnce([](float) { runResourceTick(); }, kResourceDelay, "UILoadingLayer.resources");
    ESound::getInstance()->playBackgroundMusic("bg_music.mp3", true);
    return true;
}

void UILoadingLayer::onEnter() { UILayer::onEnter(); }
void UILoadingLayer::onExit() { UILayer::onExit(); }

const std::vector<SharedAsset>& UILoadingLayer::sharedAssets() {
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
            continue;
        }
        if (asset.animation) {
            platform::ArmatureDataManager::getInstance().addArmatureFileInfo(asset.texture, asset.frames,
                                                                             asset.animation);
        } else {
            platform::SpriteFrameCache::getInstance().addSpriteFramesWithFile(asset.frames, asset.texture);
        }
    }
}

void UILoadingLayer::CloseLogo() {
    scheduleOnce([this](float dt) { loadResourceTick(dt); }, 0, "UILoadingLayer.next");
}

void UILoadingLayer::loadResourceTick(float) {
    unschedule("UILoadingLayer.next");
    platform::Scene* next = flow::createFirstScreen();
    if (next) platform::Director::getInstance().replaceScene(next);

    EManual* profile = EManual::getInstance();
    if (!profile) return;
    if (!profile->m_bFirstInGame) {
        profile->HaveInGame();
    } else {
        Advertisement::sharedAdvertisement()->OpenFullScreen(kAdStartUp);
    }
}
