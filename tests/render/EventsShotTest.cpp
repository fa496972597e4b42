// Pictures of the first level's events as a player sees them on the desktop: the barn's
// screamer filling the screen, the beam across the chapel's corridor in the dark, and a caption
// line. The frames are kept in shotsDir() (events_*.png) for a look by eye.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "ContentShotFixture.h"
#include "GlFixture.h"
#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/Game.h"
#include "game/events/ComfortOptions.h"
#include "game/events/Traps.h"
#include "game/interaction/SkaffDoorOpen.h"
#include "game/level/LevelExits.h"
#include "game/level/ZadanieEchLevelNewVar.h"
#include "game/menu/FlowFixture.h"  // tests/game/menu: freshRun()
#include "game/menu/MenuGlav.h"
#include "game/player/CameraFPS.h"
#include "game/ui/Leng_select.h"
#include "render/Frontend.h"
#include "render/Window.h"
#include "render/gl/Screenshot.h"

using namespace engine;

namespace {

class EventsShot : public ContentShot {
protected:
    std::string shotPrefix() const override { return "events"; }
    void SetUp() override {
        ContentShot::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        game::ComfortOptions::captions = false;
        game::ComfortOptions::gentleScares = false;
        // Level 1 from the main menu, its monsters gone, its fade lifted.
        boot(0);
        menu().PrivasiOk();
        menu().ChouseLevel(1);
        run(1.1f);
        step();
        ASSERT_EQ(world().activeScene(), 1);
        world().findObjectOfType<game::ZadanieEchLevelNewVar>()->DestrEnem();
        run(3);
    }
    void TearDown() override {
        game::ComfortOptions::captions = false;
        ContentShot::TearDown();
    }
    void place(const Vec3& p, float yaw, float pitch = 0) {
        SceneObject* player = world().findWithTag("Player");
        game::movePlayerTo(*player, p);
        auto* look = player->getComponent<game::CameraFPS>();
        look->_Playerfinal.y = yaw;
        look->camFinel.x = pitch;
    }
    using ContentShot::count;
    template <class F>
    static int count(const render::gl::Image& img, int x0, int y0, int w, int h, F&& pass) {
        return count(img, Rect{float(x0), float(y0), float(w), float(h)}, pass);
    }
    SceneObject* barnFace() {
        for (int i = 0; i < 3; ++i)
            if (SceneObject* f = at("Level1/Level1_Events/Barn/BarnScrimZone/ScrimPoint_" + std::to_string(i) + "/Scrimer_Face")) return f;
        return nullptr;
    }
};

// A pale face with black eyes and mouth over a dark red screen, grown to its full size.
TEST_F(EventsShot, TheBarnsScreamerFillsTheScreen) {
    SceneObject* face = barnFace();
    ASSERT_TRUE(face);
    place(face->transform().position() + Vec3(0, 0.01f, 0), 90);
    run(0.6f);
    ASSERT_TRUE(face->findChild("Picture/Backdrop")->activeSelf());
    const auto img = draw("screamer");
    const auto pale = [](const uint8_t* p) { return p[0] > 150 && p[1] > 140 && p[2] > 120; };
    const auto darkRed = [](const uint8_t* p) { return p[0] > p[1] + 10 && p[0] < 90; };
    const int middle = count(img, kWidth / 2 - 200, kHeight / 2 - 200, 400, 400, pale);
    EXPECT_GT(middle, 400 * 400 / 4) << "the face in the middle";
    EXPECT_LT(middle, 400 * 400 * 9 / 10) << "with its hollow eyes and mouth";
    EXPECT_GT(count(img, 0, 0, 150, kHeight, darkRed), 150 * kHeight * 8 / 10) << "the dark red backdrop at the edge";
}

// In the dark corridor the beam is a thin red line from the emitter to the far wall.
TEST_F(EventsShot, TheBeamIsARedLineInTheDark) {
    place({9.8f, 0.01f, 28.3f}, 0, 8);
    // Drawn while it is lowered to a man's chest (every other 2 s).
    auto* mover = at("Level1/Level1_Events/Chapel/BeamRail/Emitter")->getComponent<game::LineShoot_Move>();
    for (int i = 0; i < 300 && (mover->UpOk || mover->_tm > 1.0f); ++i) step();
    ASSERT_FALSE(mover->UpOk);
    run(0.2f);
    const auto img = draw("beam");
    const auto red = [](const uint8_t* p) { return p[0] > 120 && p[0] > p[1] * 2 && p[0] > p[2] * 2; };
    int rows = 0;
    for (int y = 0; y < kHeight; ++y)
        if (count(img, 0, y, kWidth, 1, red) > 60) ++rows;
    EXPECT_GE(rows, 1) << "a red line across the corridor";
    EXPECT_LT(rows, 40) << "thin, not a red wash";
}

// With captions on, the creak of the shed's door reads at the bottom of the screen.
TEST_F(EventsShot, ACaptionLineReadsAtTheBottom) {
    game::ComfortOptions::captions = true;
    game::Leng_select::USLang();
    place({-11.9f, 0.01f, 13.5f}, 0);
    run(0.2f);
    at("Level1/Level1_Items/Shed/ShedDoor")->getComponent<game::DoorOpenOnEvent>()->DoorActive();
    step(3);
    ASSERT_EQ(at("Level1/Level1_Events/CaptionsUi/Line")->getComponent<Text>()->text, "A door creaks ahead");
    const auto img = draw("caption");
    const auto light = [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 180; };
    // The line's box: 980 x 120 reference pixels, 150 above the bottom edge (y grows upwards).
    const UiLayout* l = ui(world()).layoutOf(*at("Level1/Level1_Events/CaptionsUi/Line"));
    ASSERT_TRUE(l);
    EXPECT_GT(count(img, int(l->rect.x), int(l->rect.y), int(l->rect.w), int(l->rect.h), light), 300) << "the letters";
}

// The help panel offers the two comfort options with their labels, clear of the other rows and
// of the close button.
TEST_F(EventsShot, TheHelpPanelOffersCaptionsAndGentlerScares) {
    game::Leng_select::USLang();
    menu().HelpMenus();
    step(2);
    draw("help");
    const std::string base = "All MENU/HELPconvas/HelpPanel/";
    EXPECT_EQ(at(base + "ComfortOptions/CaptionsLabel")->getComponent<Text>()->text, "Sound captions");
    EXPECT_EQ(at(base + "ComfortOptions/GentleLabel")->getComponent<Text>()->text, "Gentler scares");
    const UiLayout* panel = ui(world()).layoutOf(*at(base.substr(0, base.size() - 1)));
    const UiLayout* close = ui(world()).layoutOf(*at(base + "Close"));
    ASSERT_TRUE(panel && close);
    for (const char* part : {"ComfortOptions/CaptionsToggle", "ComfortOptions/CaptionsLabel", "ComfortOptions/GentleToggle",
                             "ComfortOptions/GentleLabel"}) {
        const UiLayout* l = ui(world()).layoutOf(*at(base + part));
        ASSERT_TRUE(l) << part;
        EXPECT_GE(l->rect.x, panel->rect.x) << part;
        EXPECT_LE(l->rect.x + l->rect.w, panel->rect.x + panel->rect.w) << part;
        EXPECT_GE(l->rect.y, close->rect.y + close->rect.h) << part << " stands above the close button";
    }
    // A click on the captions toggle switches the option on.
    const auto c = ui(world()).centerOf(*at(base + "ComfortOptions/CaptionsToggle"));
    ASSERT_TRUE(c);
    ui(world()).tap(*c);
    step(2);
    EXPECT_TRUE(game::ComfortOptions::captions);
}

}  // namespace
