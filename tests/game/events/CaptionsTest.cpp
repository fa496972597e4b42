// Captions on the first level: the lines a heard sound gives, in the player's language, with
// the side it comes from; none while the option is off; never for the player's own sounds.
#include "EventsFixture.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/events/Captions.h"
#include "game/interaction/SkaffDoorOpen.h"
#include "game/ui/Leng_select.h"

namespace eventstest {
namespace {

using engine::Vec3;
using game::CaptionDirection;
using game::CaptionSound;
using game::Captions;

// ---- what and where, as tables ----

struct SoundCase {
    const char* clip;
    CaptionSound sound;
};
class CaptionSoundOf : public ::testing::TestWithParam<SoundCase> {};
TEST_P(CaptionSoundOf, NamesTheKindOfSound) { EXPECT_EQ(Captions::soundOf(GetParam().clip), GetParam().sound) << GetParam().clip; }
INSTANTIATE_TEST_SUITE_P(
    Clips, CaptionSoundOf,
    ::testing::Values(SoundCase{"step_wood_2", CaptionSound::Footsteps}, SoundCase{"door_squeak_open", CaptionSound::DoorCreaks},
                      SoundCase{"door_close", CaptionSound::DoorCreaks}, SoundCase{"scream_1", CaptionSound::Scream},
                      SoundCase{"monster_scream", CaptionSound::Scream}, SoundCase{"growl_2", CaptionSound::Growl},
                      SoundCase{"whisper", CaptionSound::Whisper}, SoundCase{"wood_hit", CaptionSound::SomethingFalls},
                      SoundCase{"trap_hum", CaptionSound::Humming}, SoundCase{"gun_shot", CaptionSound::Shot},
                      SoundCase{"clock_ticking", CaptionSound::Ticking}, SoundCase{"pickup", CaptionSound::Count},
                      SoundCase{"danger_theme", CaptionSound::Count}));

struct SideCase {
    Vec3 forward;
    Vec3 at;  // the ear is at the origin
    CaptionDirection side;
};
class CaptionSide : public ::testing::TestWithParam<SideCase> {};
TEST_P(CaptionSide, IsSeenFromWhereThePlayerLooks) {
    EXPECT_EQ(Captions::directionOf({0, 1.6f, 0}, GetParam().forward, GetParam().at), GetParam().side);
}
INSTANTIATE_TEST_SUITE_P(
    Sides, CaptionSide,
    ::testing::Values(SideCase{{0, 0, 1}, {0, 0, 6}, CaptionDirection::Ahead}, SideCase{{0, 0, 1}, {0, 0, -6}, CaptionDirection::Behind},
                      SideCase{{0, 0, 1}, {6, 0, 0}, CaptionDirection::Right}, SideCase{{0, 0, 1}, {-6, 0, 0}, CaptionDirection::Left},
                      SideCase{{1, 0, 0}, {0, 0, 6}, CaptionDirection::Left}, SideCase{{1, 0, 0}, {0, 0, -6}, CaptionDirection::Right},
                      SideCase{{0, 0, 1}, {3, 5, 4}, CaptionDirection::Ahead},  // height does not count
                      SideCase{{0, 0, 1}, {0.5f, 0, 0.5f}, CaptionDirection::Near}));

TEST(CaptionLines, EveryLanguageHasEveryWord) {
    for (int lang = 1; lang <= 5; ++lang) {
        const game::CaptionTable& t = game::captionTable(lang);
        for (auto w : t.sounds) EXPECT_FALSE(w.empty()) << lang;
        for (auto w : t.directions) EXPECT_FALSE(w.empty()) << lang;
        EXPECT_FALSE(t.captionsOption.empty()) << lang;
        EXPECT_FALSE(t.gentleOption.empty()) << lang;
    }
    EXPECT_EQ(game::captionLine(2, CaptionSound::Footsteps, CaptionDirection::Behind), "Footsteps behind");
    EXPECT_EQ(game::captionLine(1, CaptionSound::Scream, CaptionDirection::Left), "Крик слева");
}

// ---- on the level ----

class LevelCaptions : public EventsFixture {
protected:
    Captions& captions() const { return *ev<Captions>("CaptionsUi/Line"); }
    // The level has other sounds too (the gun's shots across the field, props settling): the
    // line looked for is one of those shown.
    bool shows(const std::string& line) const {
        const std::string& all = captions().shown;
        size_t at = 0;
        while (at <= all.size()) {
            const size_t end = std::min(all.find('\n', at), all.size());
            if (all.compare(at, end - at, line) == 0) return true;
            at = end + 1;
        }
        return false;
    }
    engine::Text& line() const { return *ev<engine::Text>("CaptionsUi/Line"); }
    // South of the shed, looking north at its door.
    void beforeTheShed() {
        placePlayer({-11.9f, 0.01f, 13.5f}, 0);
        step(2);
    }
    void openShedDoor() {
        at<game::DoorOpenOnEvent>("Level1/Level1_Items/Shed/ShedDoor")->DoorActive();
        step(2);
    }
    // The barn's face screams at the player who walks into its corner.
    void meetTheFace() {
        for (int i = 0; i < 3; ++i)
            if (engine::SceneObject* face = ev("Barn/BarnScrimZone/ScrimPoint_" + std::to_string(i) + "/Scrimer_Face")) {
                placePlayer(face->transform().position() + Vec3(0, 0.01f, 0), 0);
                step(3);
                return;
            }
        FAIL() << "the barn has no screamer";
    }
};

TEST_F(LevelCaptions, TheDoorAndTheScreamAreCaptionedInTheChosenLanguage) {
    game::ComfortOptions::captions = true;
    enter();
    game::Leng_select::USLang();
    beforeTheShed();
    EXPECT_FALSE(shows("A door creaks ahead"));
    openShedDoor();
    EXPECT_TRUE(shows("A door creaks ahead")) << captions().shown;
    EXPECT_TRUE(line().enabled());
    EXPECT_EQ(line().text, captions().shown);
    EXPECT_TRUE(ev("CaptionsUi/Panel")->activeSelf());
    meetTheFace();
    EXPECT_TRUE(shows("A scream nearby")) << captions().shown;
    run(3.2f);
    EXPECT_FALSE(shows("A scream nearby")) << "a line stays 3 s";
    EXPECT_FALSE(shows("A door creaks ahead"));

    game::Leng_select::RULang();
    beforeTheShed();
    placePlayer({-11.9f, 0.01f, 13.5f}, 180);  // his back to the shed
    step(2);
    openShedDoor();  // it closes again: a creak behind him
    EXPECT_TRUE(shows("Скрип двери сзади")) << captions().shown;
}

TEST_F(LevelCaptions, NothingIsCaptionedWhileTheOptionIsOff) {
    enter();
    game::Leng_select::USLang();
    beforeTheShed();
    openShedDoor();
    meetTheFace();
    EXPECT_EQ(captions().shown, "");
    EXPECT_FALSE(line().enabled());
    EXPECT_FALSE(ev("CaptionsUi/Panel")->activeSelf());
    // Switched on later, only what is heard from then on is captioned.
    game::ComfortOptions::captions = true;
    step(2);
    EXPECT_FALSE(shows("A door creaks ahead"));
    EXPECT_FALSE(shows("A scream nearby"));
    beforeTheShed();
    openShedDoor();
    EXPECT_TRUE(shows("A door creaks ahead")) << captions().shown;
}

TEST_F(LevelCaptions, ThePlayersOwnFootstepsAreNotCaptioned) {
    game::ComfortOptions::captions = true;
    enter();
    auto* own = player()->getComponent<engine::AudioSource>();
    ASSERT_TRUE(own);
    own->PlayOneShot(engine::ClipRef{"step_wood_1"});
    step(2);
    EXPECT_EQ(captions().shown.find("Footsteps"), std::string::npos) << captions().shown;
}

}  // namespace
}  // namespace eventstest
