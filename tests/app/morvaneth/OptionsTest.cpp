// The runner's flags for the bot: what they set and how a wrong value is named.
#include <gtest/gtest.h>

#include "app/morvaneth/Options.h"

namespace {

struct FlagCase {
    std::vector<std::string> args;
    bool ok;
    int difficulty;
    bool sceneGiven;
    const char* error;  // a part of the message when refused
};

class BotFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(BotFlags, SetTheBotOrNameTheBadValue) {
    const FlagCase& c = GetParam();
    std::string error;
    const auto o = app::parseOptions(c.args, error);
    ASSERT_EQ(o.has_value(), c.ok) << error;
    if (!c.ok) {
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        return;
    }
    EXPECT_TRUE(o->autoplay);
    EXPECT_TRUE(o->headless);  // the bot always plays headless
    EXPECT_EQ(o->difficulty, c.difficulty);
    EXPECT_EQ(o->sceneGiven, c.sceneGiven);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BotFlags,
    ::testing::Values(FlagCase{{"--autoplay"}, true, 1, false, ""},
                      FlagCase{{"--autoplay", "--difficulty", "ghost"}, true, 0, false, ""},
                      FlagCase{{"--autoplay", "--difficulty", "hard", "--scene", "1"}, true, 2, true, ""},
                      FlagCase{{"--autoplay", "--scene", "0"}, true, 1, true, ""},
                      FlagCase{{"--autoplay", "--difficulty", "nightmare"}, false, 0, false, "--difficulty: expected ghost, easy or hard, got 'nightmare'"},
                      FlagCase{{"--autoplay", "--difficulty"}, false, 0, false, "--difficulty needs ghost, easy or hard"}));

}  // namespace
