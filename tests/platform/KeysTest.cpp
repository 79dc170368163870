// Key names as scripts and the browser give them, and the codes the game hears.
#include <gtest/gtest.h>

#include "platform/app/Keys.h"

namespace {

TEST(Keys, ScriptAndBrowserNamesGiveTheSameCodes) {
    struct Case {
        const char* name;
        int code;
    } cases[] = {
        {"back", platform::kKeyBack},
        {"escape", platform::kKeyBack},
        {"Escape", platform::kKeyBack},
        {"menu", platform::kKeyMenu},
        {"enter", platform::kKeyEnter},
        {"Enter", platform::kKeyEnter},
        {"space", platform::kKeySpace},
        {" ", platform::kKeySpace},
        {"tab", platform::kKeyTab},
        {"backtab", platform::kKeyBackTab},
        {"left", platform::kKeyLeft},
        {"ArrowLeft", platform::kKeyLeft},
        {"ArrowDown", platform::kKeyDown},
        {"p", platform::kKeyPause},
        {"P", platform::kKeyPause},
        {"1", platform::kKeyDigit0 + 1},
        {"5", platform::kKeyDigit0 + 5},
        {"home", -1},
        {"", -1},
        {"12", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::keyCodeNamed(c.name), c.code) << "'" << c.name << "'";
}

TEST(Keys, EveryCodeHasANameThatReadsBackAsIt) {
    const int codes[] = {platform::kKeyBack,    platform::kKeyMenu,  platform::kKeyTab,
                         platform::kKeyBackTab, platform::kKeyEnter, platform::kKeySpace,
                         platform::kKeyLeft,    platform::kKeyRight, platform::kKeyUp,
                         platform::kKeyDown,    platform::kKeyPause, platform::kKeyDigit0 + 3};
    for (int code : codes) {
        const std::string name = platform::keyName(code);
        EXPECT_FALSE(name.empty()) << code;
        EXPECT_EQ(platform::keyCodeNamed(name), code) << name;
    }
    EXPECT_EQ(platform::keyName(-1), "");
}

}  // namespace
