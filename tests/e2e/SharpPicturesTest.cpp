// The pack's high-density pictures: every atlas and picture has a twin of exactly twice the
// pixels in "2x/" with the same frames at doubled rectangles, and the game at --scale 2 draws
// them: its screenshot holds more fine detail than the plain pictures magnified, with everything
// in the same place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/data/ImageInfo.h"
#include "platform/data/PlistReader.h"
#include "support/GameRun.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Png;

class SharpPictures : public testing_support::GameRun {
protected:
    // The built pack without its 2x folder: the plain pictures magnified at --scale 2.
    std::string packWithoutTwins() {
        const std::string pack = dir + "/plain";
        fs::create_directories(pack);
        for (const auto& entry : fs::directory_iterator(testing_support::dataDir())) {
            if (entry.path().filename() != "2x")
                fs::create_symlink(entry.path(), pack + "/" + entry.path().filename().string());
        }
        return pack;
    }

    // Detail finer than two pixels: the share of pixels that differ from both their left and
    // right neighbours. A picture magnified twice has next to none (each picture pixel became
    // two equal ones); one drawn at the finer size has them along its edges and lines.
    static double fineDetail(const Png& p) {
        long lone = 0, count = 0;
        auto differ = [&](int x0, int x1, int y) {
            int sum = 0;
            for (int k = 0; k < 3; ++k) sum += std::abs(p.channel(x0, y, k) - p.channel(x1, y, k));
            return sum > 3;
        };
        for (int y = 0; y < p.height; ++y) {
            for (int x = 1; x + 1 < p.width; ++x) {
                lone += differ(x, x - 1, y) && differ(x, x + 1, y);
                ++count;
            }
        }
        return count ? static_cast<double>(lone) / count : 0;
    }

    // Mean absolute difference per channel of two pictures of one size after averaging each
    // 2 × 2 block of `a` and `b` down: whether the same things are in the same places.
    static double coarseDifference(const Png& a, const Png& b) {
        double sum = 0;
        long count = 0;
        for (int y = 0; y + 1 < a.height; y += 2) {
            for (int x = 0; x + 1 < a.width; x += 2) {
                for (int k = 0; k < 3; ++k) {
                    auto block = [&](const Png& p) {
                        return p.channel(x, y, k) + p.channel(x + 1, y, k) + p.channel(x, y + 1, k) +
                               p.channel(x + 1, y + 1, k);
                    };
                    sum += std::abs(block(a) - block(b)) / 4.0;
                    ++count;
                }
            }
        }
        return count ? sum / count : 1e9;
    }
    // The same against a picture of half the size each way.
    static double coarseDifferenceToPlain(const Png& a, const Png& plain) {
        double sum = 0;
        long count = 0;
        for (int y = 0; y < plain.height; ++y) {
            for (int x = 0; x < plain.width; ++x) {
                for (int k = 0; k < 3; ++k) {
                    const int block = a.channel(2 * x, 2 * y, k) + a.channel(2 * x + 1, 2 * y, k) +
                                      a.channel(2 * x, 2 * y + 1, k) + a.channel(2 * x + 1, 2 * y + 1, k);
                    sum += std::abs(block / 4.0 - plain.channel(x, y, k));
                    ++count;
                }
            }
        }
        return count ? sum / count : 1e9;
    }
};

struct Frame {
    int x = 0, y = 0, w = 0, h = 0;
};

bool readFrames(const std::string& plist, std::map<std::string, Frame>& frames, std::string& texture) {
    platform::ValueMap list = platform::PlistReader::readDictionary(plist);
    auto found = list.find("frames");
    if (found == list.end()) return false;
    for (const auto& [name, entry] : found->second.asValueMap()) {
        Frame f;
        const std::string rect = entry.asValueMap().at("frame").asString();
        if (std::sscanf(rect.c_str(), "{{%d,%d},{%d,%d}}", &f.x, &f.y, &f.w, &f.h) != 4) return false;
        frames[name] = f;
    }
    texture = list["metadata"].asValueMap()["textureFileName"].asString();
    return true;
}

TEST_F(SharpPictures, EveryPictureHasATwinOfTwiceItsSizeWithTheSameFramesDoubled) {
    expectDataPack();
    const std::string twins = testing_support::dataDir() + "/2x";
    int pictures = 0, atlases = 0;
    for (const auto& entry : fs::directory_iterator(testing_support::dataDir())) {
        const std::string name = entry.path().filename().string();
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file()) continue;
        if (extension == ".png" || extension == ".jpg") {
            platform::Size plain, sharp;
            ASSERT_TRUE(platform::readImageSize(entry.path().string(), plain)) << name;
            ASSERT_TRUE(platform::readImageSize(twins + "/" + name, sharp))
                << name << " has no readable twin";
            EXPECT_EQ(sharp.width, plain.width * 2) << name;
            EXPECT_EQ(sharp.height, plain.height * 2) << name;
            ++pictures;
        } else if (extension == ".plist") {
            std::map<std::string, Frame> plainFrames, sharpFrames;
            std::string plainTexture, sharpTexture;
            ASSERT_TRUE(readFrames(entry.path().string(), plainFrames, plainTexture)) << name;
            ASSERT_TRUE(readFrames(twins + "/" + name, sharpFrames, sharpTexture)) << name << " has no twin";
            EXPECT_EQ(sharpTexture, plainTexture) << name;
            ASSERT_EQ(sharpFrames.size(), plainFrames.size()) << name;
            for (const auto& [frameName, f] : plainFrames) {
                auto twin = sharpFrames.find(frameName);
                ASSERT_NE(twin, sharpFrames.end()) << name << ": " << frameName;
                const Frame& s = twin->second;
                EXPECT_TRUE(s.x == 2 * f.x && s.y == 2 * f.y && s.w == 2 * f.w && s.h == 2 * f.h)
                    << name << ": " << frameName << " at " << s.x << "," << s.y << " " << s.w << "x" << s.h
                    << ", plain " << f.x << "," << f.y << " " << f.w << "x" << f.h;
            }
            ++atlases;
        }
    }
    EXPECT_GT(atlases, 10);
    EXPECT_GT(pictures, atlases);  // every atlas has its texture, and there are plain pictures
}

TEST_F(SharpPictures, AtScaleTwoTheTwinsAreDrawnSharperWithEverythingInItsPlace) {
    expectDataPack();
    // The first level's opening: board, pieces, bars and the targets dialog.
    const std::string common = "--headless --level 0 --frames 200 --seed 3 --clock 1700000000 ";
    ASSERT_EQ(runGame(common + "--scale 2 --screenshot sharp.png"), 0) << errors();
    ASSERT_EQ(runGame(common + "--scale 2 --screenshot magnified.png", packWithoutTwins()), 0) << errors();
    ASSERT_EQ(runGame(common + "--scale 1 --screenshot plain.png"), 0) << errors();
    const Png sharp = Png::read(dir + "/sharp.png"), magnified = Png::read(dir + "/magnified.png");
    const Png plain = Png::read(dir + "/plain.png");
    ASSERT_FALSE(sharp.empty() || magnified.empty() || plain.empty());
    ASSERT_EQ(sharp.width, 2 * plain.width);
    ASSERT_EQ(magnified.width, sharp.width);
    ASSERT_EQ(magnified.height, sharp.height);

    const double sharpDetail = fineDetail(sharp), magnifiedDetail = fineDetail(magnified);
    EXPECT_GT(sharpDetail, magnifiedDetail * 3)
        << "sharp " << sharpDetail << ", magnified " << magnifiedDetail;
    // Averaged back to the plain pixels they agree with each other and with the game at scale 1:
    // the same pictures at the same places.
    EXPECT_LT(coarseDifference(sharp, magnified), 1.5);
    EXPECT_LT(coarseDifferenceToPlain(sharp, plain), 2.0);
    EXPECT_LT(coarseDifferenceToPlain(sharp, plain), 3.0);
}

}  // namespace
