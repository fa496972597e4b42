// The death recap on the first level: a fall and a deadly place each tell their own cause, with
// the drop measured, for the level's 2 s wait; switched off, nothing shows; every line reads in the five languages with its
// numbers filled in.
#include <set>
#include <string>

#include "game/events/ComfortOptions.h"
#include "game/menu/FlowFixture.h"
#include "game/player/DamagOnTrig.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/ui/DeathRecap.h"
#include "game/ui/Leng_select.h"
#include "game/ui/RecapTexts.h"

namespace flowtest {
namespace {

class Recap : public FlowFixture {
protected:
    std::string line(const char* name) {
        auto* t = at<engine::Text>(std::string("Player/DeathRecapUi/Panel/") + name);
        return t ? t->text : "<none>";
    }
    // A panel that does not exist counts as not shown, just like one hidden by itself or by a
    // parent.
    bool shown() {
        engine::SceneObject* p = at("Player/DeathRecapUi/Panel");
        return p && p->activeInHierarchy();
    }
    // Waits until he dies (at most `limit` seconds); false when he does not.
    bool untilDead(float limit) {
        // The limit is turned into whole frames of kDt, and the loop ends early at the death.
        for (int i = 0; i < int(limit / kDt) && !game::FPSCharControlerPlayer::_playerdead; ++i) step();
        // Two more frames run before a caller looks at the panel; the waits that follow count from
        // there.
        step(2);
        return game::FPSCharControlerPlayer::_playerdead;
    }
};

TEST_F(Recap, AFallTellsHowFarHeFell) {
    enterLevelOne();
    run(1);
    // Well above the 4 m that kill. The recap gives the drop in whole metres, hence the 6 below.
    world->findWithTag("Player")->transform().setPosition({-10, 6.05f, -3});
    ASSERT_TRUE(untilDead(3));
    EXPECT_TRUE(shown());
    EXPECT_EQ(line("Cause"), "You fell 6 m");
    EXPECT_EQ(line("Detail"), "A drop of more than 4 m kills");
    auto* cause = at<engine::Text>("Player/DeathRecapUi/Panel/Cause");
    EXPECT_LT(cause->color.a, 0.3f) << "the lines come up as the fade darkens";
    run(0.6f);
    EXPECT_FLOAT_EQ(cause->color.a, 1);
    // With the 0.6 s before, about 1.8 s of the 2 s wait have passed and the panel must still be
    // there. The next 0.3 s lead past the end.
    run(1.2f);
    EXPECT_TRUE(shown()) << "all through the level's wait";
    run(0.3f);
    EXPECT_FALSE(game::FPSCharControlerPlayer::_playerdead) << "he is back 2 s after the death, as ever";
    EXPECT_FALSE(shown());
}

TEST_F(Recap, ADeadlyPlaceSaysSoInThePlayersLanguage) {
    enterLevelOne();
    game::Leng_select::DutchLang();  // German
    run(1);
    game::DamagOnTrig* zone = world->findObjectOfType<game::DamagOnTrig>();
    ASSERT_TRUE(zone) << "the first level has a deadly place";
    // He is put right into the zone, so the cause must be the place and not a fall.
    world->findWithTag("Player")->transform().setPosition(zone->transform().position());
    ASSERT_TRUE(untilDead(1));
    EXPECT_TRUE(shown());
    EXPECT_EQ(line("Cause"), game::recapText(game::RecapLine::Zone, 3));
    EXPECT_EQ(line("Title"), "Was geschah");
}

TEST_F(Recap, SwitchedOffNothingShows) {
    enterLevelOne();
    // The option is static and outlives the test. The destructor puts it back even when a failed
    // ASSERT leaves the function early.
    struct Restore {
        ~Restore() { game::ComfortOptions::deathRecap = true; }
    } restore;
    game::ComfortOptions::deathRecap = false;
    run(1);
    world->findWithTag("Player")->transform().setPosition({-10, 6.05f, -3});
    ASSERT_TRUE(untilDead(3));
    run(1);
    EXPECT_FALSE(shown());
    run(1.1f);
    EXPECT_FALSE(game::FPSCharControlerPlayer::_playerdead) << "back after the level's own 2 s";
}

TEST(RecapTexts, EveryLineInEveryLanguageWithItsNumbers) {
    // Walks the enum by number, so it relies on Monster being the last line. One added behind it
    // would not be covered until this bound is moved.
    for (int line = 0; line <= int(game::RecapLine::Monster); ++line) {
        std::set<std::string> seen;
        for (int lang = 1; lang <= 5; ++lang) {
            // The name and the number are passed to every line, including those with no place for
            // them.
            const std::string s = game::recapText(game::RecapLine(line), lang, "WHO", "7");
            EXPECT_FALSE(s.empty()) << line << " in " << lang;
            EXPECT_EQ(s.find('{'), std::string::npos) << s << ": a place left unfilled";
            seen.insert(s);
        }
        // The set drops equal texts. A line left in English for one other language would give 4.
        EXPECT_EQ(seen.size(), 5u) << "line " << line << " is translated";
    }
    EXPECT_EQ(game::recapText(game::RecapLine::SeenFrom, 2, "The scarecrow", "9"), "The scarecrow saw you from 9 m");
    EXPECT_EQ(game::recapText(game::RecapLine::Fall, 5, {}, "6"), "Caíste desde 6 m");
    EXPECT_EQ(game::recapText(game::RecapLine::Title, 9), "What happened") << "English for an unknown language";
}

}  // namespace
}  // namespace flowtest
