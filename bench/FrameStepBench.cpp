// The frame step with a busy scene: 1,000 sprites, each running a repeating chain of a
// move, a scale, a fade and a rotation. Our first baseline for the cost of a frame.
#include <benchmark/benchmark.h>

#include "platform/action/Actions.h"
#include "platform/app/Director.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "support/RecordingTarget.h"

namespace {

using namespace platform;

void buildBusyScene(int sprites) {
    Director::reset();
    Director& director = Director::getInstance();
    director.setView(View::create("bench", Size(640, 1136)));
    director.setDesignResolutionSize(640, 960, ResolutionPolicy::FIXED_WIDTH);
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    // A picture that needs no file: the frame is made by hand.
    SpriteFrame* frame =
        SpriteFrame::create("bench.png", Rect(0, 0, 16, 16), false, Vec2(0, 0), Size(16, 16));
    for (int i = 0; i < sprites; ++i) {
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        sprite->setPosition(static_cast<float>(i % 40) * 16, static_cast<float>(i / 40) * 40);
        scene->addChild(sprite, i % 7);
        const float phase = 0.1f + 0.01f * static_cast<float>(i % 13);
        sprite->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(0.5f + phase, Vec2(8, 4)), ScaleTo::create(0.3f, 1.2f + phase),
            FadeTo::create(0.2f, static_cast<uint8_t>(100 + i % 100)), RotateBy::create(0.4f, 90))));
    }
    director.step(0);
}

void BM_FrameStep(benchmark::State& state) {
    LogCapture quiet;
    buildBusyScene(static_cast<int>(state.range(0)));
    Director& director = Director::getInstance();
    for (auto _ : state) director.step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Director::reset();
    AutoreleasePool::instance().clear();
}
BENCHMARK(BM_FrameStep)->Arg(1000);

// The same with drawing into a recording target (the scene walk and transforms).
void BM_FrameStepWithDrawing(benchmark::State& state) {
    LogCapture quiet;
    buildBusyScene(static_cast<int>(state.range(0)));
    Director& director = Director::getInstance();
    testing_support::RecordingTarget target;
    director.setRenderTarget(&target);
    for (auto _ : state) {
        target.draws.clear();
        director.step(1.0f / 60);
    }
    director.setRenderTarget(nullptr);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Director::reset();
    AutoreleasePool::instance().clear();
}
BENCHMARK(BM_FrameStepWithDrawing)->Arg(1000);

}  // namespace
