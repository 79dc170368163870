// The browser host's own input rules: the first finger down is the game's touch, the others
// are dropped; the canvas is the largest rectangle of the game's shape the page holds.
#include <SDL.h>
#include <gtest/gtest.h>

#include <limits>

#include "hosts/web/FirstFinger.h"
#include "hosts/web/PageLayout.h"

namespace {

SDL_Event finger(Uint32 type, SDL_FingerID id) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    return event;
}

TEST(WebHostFirstFinger, OnlyTheFirstFingerDownPlaysUntilItLifts) {
    web::FirstFinger filter;
    EXPECT_TRUE(filter.keep(finger(SDL_FINGERDOWN, 7)));
    EXPECT_FALSE(filter.keep(finger(SDL_FINGERDOWN, 8))) << "a second finger lands";
    EXPECT_FALSE(filter.keep(finger(SDL_FINGERMOTION, 8)));
    EXPECT_TRUE(filter.keep(finger(SDL_FINGERMOTION, 7)));
    EXPECT_FALSE(filter.keep(finger(SDL_FINGERUP, 8))) << "its lifting is no tap either";
    EXPECT_TRUE(filter.keep(finger(SDL_FINGERUP, 7)));
    EXPECT_FALSE(filter.keep(finger(SDL_FINGERMOTION, 7))) << "lifted: no longer down";
    // Once the first has lifted, the next finger down plays.
    EXPECT_TRUE(filter.keep(finger(SDL_FINGERDOWN, 8)));
    filter.reset();  // the page was hidden: the touch was cancelled
    EXPECT_FALSE(filter.keep(finger(SDL_FINGERUP, 8)));
    EXPECT_TRUE(filter.keep(finger(SDL_FINGERDOWN, 9)));

    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    EXPECT_TRUE(filter.keep(mouse)) << "other input passes";
}

TEST(WebHostPageLayout, TheCanvasIsTheLargestLetterboxOfTheGamesShape) {
    struct Case {
        double pageWidth, pageHeight;
        int width, height;
    } cases[] = {
        {640, 1136, 640, 1136},   // exactly the game
        {1920, 1080, 608, 1080},  // a landscape screen: bars left and right
        {390, 844, 390, 692},     // a tall phone: bars above and below
        {1280, 1136, 640, 1136},  // wider than needed
        {0, 0, 1, 1},             // not laid out yet: still a canvas
        {-5, 1e300, 1, 1},
    };
    for (const Case& c : cases) {
        const web::CanvasSize size = web::fitCanvas(c.pageWidth, c.pageHeight, 640, 1136);
        EXPECT_EQ(size.width, c.width) << c.pageWidth << " x " << c.pageHeight;
        EXPECT_EQ(size.height, c.height) << c.pageWidth << " x " << c.pageHeight;
    }
    const web::CanvasSize nan = web::fitCanvas(std::numeric_limits<double>::quiet_NaN(), 500, 640, 1136);
    EXPECT_EQ(nan.width, 1);
}

}  // namespace
