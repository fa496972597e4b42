// The compass: choosing the target, the distance text, the fade, the first-use pause, and
// switching off; and the small pick-ups and props (ghost shop, large crystal, first-aid lamp,
// flickering lamp).
#include <cmath>

#include "InteractionFixture.h"

using namespace itest;

namespace {

// The compass tests put clock details at offsets from the player's eye, switch the compass on
// through on(), and read its target, the distance text and the alpha of the image. KompasOn is a
// toggle, so calling it again after on() switches the compass off. The details are placed before
// on(), which ends with one frame so that target and picture are up to date. The tests of pick-ups
// and props use the plain fixture and drive their components directly or by running frames.
class Compass : public InteractionFixture {
protected:
    game::Kompas* k = nullptr;
    Image* img = nullptr;
    Text* dist = nullptr;
    void SetUp() override {
        InteractionFixture::SetUp();
        // While this flag is true, the next KompasOn pauses the game to show the tutorial, so the
        // tests that only want the compass need it false.
        AllScore::_kompasButton = false;  // the tutorial was seen
        k = ui->getComponent<game::Kompas>();
        ASSERT_TRUE(k);
    }
    Ref<SceneObject> detail(Vec3 at) { return Ref<SceneObject>(placed("ClockDetail", at)); }
    void on() {
        k->KompasOn();
        img = find("All MENU/ItemsUi/All_PANEL/Detal_ImajKompas")->getComponent<Image>();
        dist = find("All MENU/ItemsUi/All_PANEL/Kompas_Dlina_Text")->getComponent<Text>();
        frames(1);
    }
    // The player's position at the camera height, so that details at that height are level.
    Vec3 eye() const { return player->transform().position(); }
};

TEST_F(Compass, PointsAtTheNearestDetailAhead) {
    const Vec3 p = eye();
    // About 6.02 m away and created first, so choosing the one at 4 m shows that distance decides,
    // not the order of creation.
    detail(p + Vec3(0.5f, 0, 6));  // farther, also ahead
    Ref<SceneObject> near = detail(p + Vec3(0, 0, 4));
    on();
    EXPECT_EQ(k->go.get(), near.get());
    EXPECT_EQ(dist->text, "4.0m");
    const float a = k->angleTo(*near);
    EXPECT_NEAR(k->KoDistance, 4, 1e-3f);
    // The alpha falls as the angle grows and is capped at 0.6: at 30 degrees it is 1 - 30/40 =
    // 0.25, at 40 it reaches 0, and below 16 the cap takes over.
    EXPECT_NEAR(img->color.a, std::min(0.6f, 1 - a / 40), 1e-3f);
    EXPECT_NEAR(dist->color.a, img->color.a, 1e-6f);
    EXPECT_EQ(img->sprite.name, "clock_detail");
}

TEST_F(Compass, IgnoresAnotherFloorAndShowsNothingFarAway) {
    const Vec3 p = eye();
    // Only about 2.8 m away but 2 m higher, so its height rules it out; the other one is level but
    // too far.
    Ref<SceneObject> upstairs = detail(p + Vec3(0, 2, 2));
    Ref<SceneObject> distant = detail(p + Vec3(0, 0, 12));
    on();
    EXPECT_EQ(k->go.get(), upstairs.get()) << "the first of the list stays the target when none qualifies";
    w->destroy(*upstairs);
    frames(2);
    EXPECT_EQ(k->go.get(), distant.get());
    EXPECT_FLOAT_EQ(img->color.a, 0) << "12 m away is beyond the 10 m limit";
}

TEST_F(Compass, StopsWhenNothingIsLeftAndTheNextPressSwitchesItOff) {
    Ref<SceneObject> d = detail(eye() + Vec3(0, 0, 3));
    on();
    SceneObject* image = find("All MENU/ItemsUi/All_PANEL/Detal_ImajKompas");
    EXPECT_TRUE(image->activeSelf());
    w->destroy(*d);
    frames(2);
    EXPECT_FALSE(image->activeSelf());
    EXPECT_TRUE(k->_activescript);
    // Running out of details hides the image but leaves _activescript true, so this press counts
    // as switching off.
    k->KompasOn();
    EXPECT_FALSE(k->_activescript);
}

TEST_F(Compass, TheFirstUseInAGamePausesAndShowsTheTutorial) {
    AllScore::_kompasButton = true;
    SceneObject& panel = w->createObject("KmpasTutorialPanel");
    panel.setActive(false);
    menu->_kompasTutorialPanal = &panel;
    detail(eye() + Vec3(0, 0, 3));
    on();
    EXPECT_TRUE(menu->m_isPause);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_FALSE(AllScore::_kompasButton);
    EXPECT_TRUE(k->_activescript) << "the compass starts at the same press";
}

TEST_F(Compass, TheButtonBlinks) {
    detail(eye() + Vec3(0, 0, 3));
    on();
    Image* button = &w->createObject("KompasButton").addComponent<Image>();
    k->_imageButom = button;
    k->KompasOn();  // off, then on again with the button in place
    k->KompasOn();
    // After 20 frames the alpha is in its dip, and after 49 in all it is back near 1; both counts
    // depend on the speed of the blink and have to change with it.
    frames(20);
    EXPECT_LT(button->color.a, 0.85f);
    frames(29);
    EXPECT_GT(button->color.a, 0.95f) << "the first cycle dims a quarter and comes back";
    k->KompasOn();
    const float kept = button->color.a;
    frames(10);
    EXPECT_FLOAT_EQ(button->color.a, kept) << "switched off, the button keeps its alpha";
}

// ---- pick-ups and props ----

// A fresh shop has nothing left to count: its first crystal leaves it ready at once; every later
// one refuses the shop for the whole cool-down, counting down whole seconds, and then makes it
// ready again; asking while it runs changes nothing.
TEST_F(InteractionFixture, TheGhostShopCountsDownFromItsSecondCrystalOn) {
    SceneObject& shop = w->createObject("Shop");
    SceneObject& crystal = w->createObject("Crystal", &shop);
    auto& t = shop.addComponent<game::GhostShopTimer>();
    t._cristalactive = &crystal;
    EXPECT_TRUE(t._TimerOff);
    t.Timeractive();
    EXPECT_TRUE(t._TimerOff) << "the first crystal";
    EXPECT_TRUE(crystal.activeSelf());
    EXPECT_FLOAT_EQ(t._timerchek, 120);
    for (int round = 0; round < 2; ++round) {
        t.Timeractive();
        EXPECT_FALSE(t._TimerOff) << "round " << round;
        EXPECT_FALSE(crystal.activeSelf());
        EXPECT_FLOAT_EQ(t._timerchek, 119);
        // The count already reads 119 after the request, so 60 s bring it to about 59; the further
        // 61 s make 121 in all, enough to pass the end.
        seconds(60);
        EXPECT_NEAR(t._timerchek, 59, 1);
        t.Timeractive();
        EXPECT_NEAR(t._timerchek, 59, 1) << "a second request does not restart the count";
        seconds(61);
        EXPECT_TRUE(t._TimerOff) << "round " << round;
        EXPECT_TRUE(crystal.activeSelf());
    }
}

struct BigCrystalCase {
    const char* name;
    int before;
    bool destroyOn;
    int after;
    bool stays;
};

class BigCrystals : public InteractionFixture, public ::testing::WithParamInterface<BigCrystalCase> {};

TEST_P(BigCrystals, FillToThree) {
    const BigCrystalCase& c = GetParam();
    AllScore::CurentPlayerHelth = c.before;
    SceneObject& o = w->createObject("BigCrystal");
    auto& big = o.addComponent<game::HelthPlussBig>();
    big._destroyOn = c.destroyOn;
    Ref<SceneObject> ref = &o;
    // The trigger is called directly, so the player need not be moved into contact. Health 1 goes
    // straight to 3; at 3 the crystal stays even with _destroyOn set.
    big.onTriggerEnter(*player->getComponent<CharacterController>());
    seconds(0.3f);
    EXPECT_EQ(AllScore::CurentPlayerHelth, c.after);
    EXPECT_EQ(alive(ref), c.stays);
}

INSTANTIATE_TEST_SUITE_P(Pickup, BigCrystals,
                         ::testing::Values(BigCrystalCase{"OneBecomesThree", 1, true, 3, false},
                                           BigCrystalCase{"FullDoesNothing", 3, true, 3, true},
                                           BigCrystalCase{"KeptWithoutDestroyOn", 2, false, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InteractionFixture, TheFirstAidLampIsLitWhileCrystalsAreMissing) {
    SceneObject& kit = w->createObject("Kit");
    SceneObject& lamp = w->createObject("Lamp", &kit);
    auto& a = kit.addComponent<game::AptecActive>();
    a._aptekLight = &lamp;
    AllScore::StartPlayerHelth = 3;
    // One crystal short of the start value of 3 lights the lamp; a frame has to run after each
    // change for the lamp to follow.
    AllScore::CurentPlayerHelth = 2;
    frames(1);
    EXPECT_TRUE(lamp.activeSelf());
    AllScore::CurentPlayerHelth = 3;
    frames(1);
    EXPECT_FALSE(lamp.activeSelf());
}

TEST_F(InteractionFixture, TheFlickeringLampIsOffInAboutOneFrameInTen) {
    SceneObject& o = w->createObject("Lamp");
    SceneObject& light = w->createObject("Light", &o);
    auto& l = o.addComponent<game::LampMercanie>();
    l.Point_Lite = &light;
    int off = 0;
    for (int i = 0; i < 2000; ++i) {
        frames(1);
        off += !light.activeSelf();
        ASSERT_EQ(light.activeSelf(), l._rang >= l.speed);
    }
    // One dark frame in ten gives about 200 of 2000. With independent draws the spread is about
    // 13, so limits 80 away on either side hardly ever fail by chance.
    EXPECT_GT(off, 120);
    EXPECT_LT(off, 280);
}

}  // namespace
