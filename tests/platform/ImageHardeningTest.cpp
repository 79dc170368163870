// Pictures that claim more pixels than any picture of ours: refused from their header,
// with a log line naming the file, before anything is decoded (a 177-byte PNG claiming
// 60000 x 60000 took 14 GB and 23 s).
#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <sstream>
#include <string>

#include "platform/app/Director.h"
#include "platform/base/Log.h"
#include "platform/data/ImageInfo.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Label.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "support/PlatformTest.h"
#include "support/TestFiles.h"

namespace {

using namespace platform;
using testing_support::writePngHeader;

TEST(ImageLimits, HeadersBeyondTheDecodingLimitsAreRefused) {
    // Two limits apply: 16384 for a side and 16384 × 2048 = 33554432 for the pixels. 16385 × 1
    // fails on the side alone, while 16384 × 2049 has allowed sides and is one row too many. The
    // last case would overflow a 32-bit product, so it also guards the multiplication.
    struct Case {
        uint32_t width, height;
        bool decodable;
    } cases[] = {
        {60000, 60000, false},  // the hostile file
        {16385, 1, false},      // one side too long
        {1, 16385, false},
        {16384, 2048, true},  // exactly the pixel limit
        {16384, 2049, false},
        {1024, 3200, true},  // our tallest atlas
        {0x7fffffff, 0x7fffffff, false},
    };
    const std::string dir = ::testing::TempDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::string file = writePngHeader(dir, "limits.png", c.width, c.height);
        std::string why;
        EXPECT_EQ(checkImageBeforeDecoding(file, why), c.decodable) << why;
        if (!c.decodable) {
            EXPECT_NE(why.find("pixels"), std::string::npos) << why;
        }
    }
    std::string why;
    // The name ends in .png but the contents do not start like one, so the contents decide and not
    // the extension.
    EXPECT_FALSE(checkImageBeforeDecoding(testing_support::writeTextFile(dir, "gif.png", "GIF89a...."), why));
    EXPECT_FALSE(checkImageBeforeDecoding(dir + "/missing.png", why));
}

class ImageHardeningTest : public testing_support::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        renderer = Renderer::createOffscreen(320, 568);
        // A fatal failure in SetUp keeps the test body from running with a null renderer.
        ASSERT_TRUE(renderer);
        Director::getInstance().setRenderTarget(renderer.get());
    }
    void TearDown() override {
        // The Director holds a plain pointer, so it lets go of the target before the renderer is
        // destroyed. The renderer goes last, after the base fixture has been torn down.
        Director::getInstance().setRenderTarget(nullptr);
        PlatformTest::TearDown();
        renderer.reset();
    }
    // Makes the scene current, advances one frame and draws into the offscreen target. The tests
    // need a real draw because that is when pictures and label lines are turned into textures.
    void draw(Scene* scene) {
        Director::getInstance().runWithScene(scene);
        stepFrames(1);
        renderer->beginFrame();
        Director::getInstance().drawScene();
    }
    std::unique_ptr<Renderer> renderer;
};

TEST_F(ImageHardeningTest, AHugeClaimedPictureIsNotDecodedAndTheFileIsNamed) {
    // A header and a few bytes: all a hostile file needs.
    const std::string file = writePngHeader(tempDir(), "huge.png", 60000, 60000);
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::create(file);
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(160, 284);
    scene->addChild(sprite);
    // The sprite is created without an error even though its picture will be refused. The capture
    // starts afterwards, so the lines counted come from the two draws; the second draw must
    // neither try nor log again.
    LogCapture log;
    draw(scene);
    draw(scene);
    EXPECT_EQ(renderer->loadedTextureCount(), 0u);
    EXPECT_EQ(log.count("huge.png", LogLevel::Error), 1) << "once, naming the file";
    EXPECT_EQ(log.count("60000 x 60000", LogLevel::Error), 1);
}

// The message gives the length of the line, 200000 bytes. The short label in the same scene checks
// that no error is logged for it.
TEST_F(ImageHardeningTest, ALabelLineTooLongToBeAPictureIsNotRendered) {
    Scene* scene = Scene::create();
    Label* label = Label::createWithSystemFont(std::string(200000, 'W'), "Arial", 40);
    ASSERT_NE(label, nullptr);
    label->setPosition(160, 284);
    scene->addChild(label);
    Label* fine = Label::createWithSystemFont("fine", "Arial", 40);
    fine->setPosition(160, 100);
    scene->addChild(fine);
    LogCapture log;
    draw(scene);
    EXPECT_EQ(log.count("200000 bytes", LogLevel::Error), 1);
    EXPECT_EQ(log.count("fine", LogLevel::Error), 0);
}

}  // namespace
