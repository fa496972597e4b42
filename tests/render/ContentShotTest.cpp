// Pictures of the game's own content as a player first sees it on the desktop: the main menu
// after the privacy notice, the first level once its fade has lifted, and the fade itself.
// The frames are kept in shotsDir() (content_*.png) for a look by eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ContentShotFixture.h"
#include "GlFixture.h"
#include "SdlEvents.h"
#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/TypeInfo.h"
#include "engine/gfx/Gfx.h"
#include "engine/ui/TouchControls.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/Game.h"
#include "game/enemies/EnemyCore.h"
#include "game/menu/FlowFixture.h"  // tests/game/menu: freshRun()
#include "game/menu/LevelDifficul.h"
#include "game/menu/MenuGlav.h"
#include "game/player/CameraFPS.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/ui/DesktopOptions.h"
#include "game/ui/JoystikMenu.h"
#include "game/state/AllScore.h"
#include "render/Frontend.h"
#include "render/Window.h"
#include "render/DesktopOptionsLink.h"
#include "render/DesktopSettings.h"
#include "render/input/SdlInput.h"
#include "render/gl/Screenshot.h"

using namespace engine;

namespace {

float luma(const uint8_t* p) { return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]; }


struct Stats {
    float meanLuma = 0, spread = 0;  // mean and standard deviation of the brightness
    float litFraction = 0;           // share of pixels brighter than 40 of 255
};

Stats statsOf(const render::gl::Image& img) {
    double sum = 0, sq = 0;
    long lit = 0;
    const long n = long(img.width) * img.height;
    for (long k = 0; k < n; ++k) {
        const float l = luma(&img.rgba[size_t(k) * 4]);
        sum += l;
        sq += double(l) * l;
        if (l > 40) ++lit;
    }
    Stats s;
    s.meanLuma = float(sum / n);
    s.spread = float(std::sqrt(std::max(0.0, sq / n - (sum / n) * (sum / n))));
    s.litFraction = float(double(lit) / n);
    return s;
}

// The title's red letters fill the middle of its box on the dark menu; every button's light
// label can be read on its dark face.
TEST_F(ContentShot, MainMenuShowsTheTitleAndReadableButtons) {
    openMainMenu("privacy");
    const auto img = draw("menu");
    const std::string title = "All MENU/START_MENU/Title";
    ASSERT_EQ(at(title)->getComponent<Text>()->text, "MORVANETH");
    const Rect box = rectOf(title);
    ASSERT_GT(box.w, kWidth * 0.3f);
    ASSERT_GT(box.y, kHeight * 0.6f) << "the title stands in the top part of the screen";

    const auto red = [](const uint8_t* p) { return p[0] > 140 && p[0] > p[1] + 90 && p[0] > p[2] + 90; };
    int letters = 0, minX = kWidth, maxX = -1;
    for (int y = int(box.y); y < int(box.y + box.h); ++y)
        for (int x = std::max(0, int(box.x)); x < std::min(kWidth, int(box.x + box.w)); ++x)
            if (red(img.at(x, y))) {
                ++letters;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    EXPECT_GT(letters, int(box.w * box.h * 0.08f)) << "the title's letters are drawn";
    // Centred in the box, and wide: nine letters, not a blot.
    EXPECT_NEAR((minX + maxX) / 2.0f, box.center().x, box.w * 0.03f);
    EXPECT_GT(maxX - minX, box.w * 0.35f);
    // Behind the letters the menu stays dark.
    const Rect above{box.x, box.y + box.h, box.w, std::min(float(kHeight) - (box.y + box.h), 40.0f)};
    EXPECT_LT(img.meanLuma(int(std::max(0.0f, above.x)), int(above.y), int(std::min(above.w, float(kWidth))), int(above.h)), 20);
    EXPECT_EQ(count(img, above, red), 0) << "no red outside the title's box";

    const Rect settings = rectOf("All MENU/START_MENU/Settings");
    for (const char* button : {"NewGame", "Continue", "SelectLocation", "Help", "Quit"}) {
        SCOPED_TRACE(button);
        const std::string path = std::string("All MENU/START_MENU/Buttons/") + button;
        const Rect face = rectOf(path);
        EXPECT_FALSE(at(path + "/Text")->getComponent<Text>()->text.empty());
        const int label = count(img, face, [](const uint8_t* p) { return luma(p) > 150; });
        const int dark = count(img, face, [](const uint8_t* p) { return luma(p) < 60; });
        EXPECT_GT(label, int(face.w * face.h * 0.02f)) << "the label is drawn in light letters";
        EXPECT_GT(dark, int(face.w * face.h * 0.6f)) << "on a dark face";
        // The buttons stand apart from the settings panel at their right.
        EXPECT_LT(face.x + face.w, settings.x) << "the button overlaps the settings panel";
    }
}

// Once the level's fade has lifted, the first room is lit: a good part of the screen is
// bright and the picture has light and shade, not one flat colour.
TEST_F(ContentShot, FirstLevelIsLitAndVaried) {
    openMainMenu();
    menu().ChouseLevel(1);
    run(1.1f);
    step();
    ASSERT_EQ(world().activeScene(), 1);
    run(5);  // the banner and the quest line go, the fade is up
    const Graphic* fade = at("All MENU/FADE_CONVAS/FadeImag")->getComponent<Graphic>();
    ASSERT_LT(fade->color.a, 0.01f);
    const auto img = draw("level1");
    const Stats s = statsOf(img);
    EXPECT_GT(s.litFraction, 0.4f);
    EXPECT_GT(s.meanLuma, 35);
    EXPECT_GT(s.spread, 20);
    // The room itself, away from the interface at the sides: the middle of the screen has
    // both light and shade.
    const Rect middle{kWidth * 0.35f, kHeight * 0.2f, kWidth * 0.3f, kHeight * 0.6f};
    const int area = int(middle.w * middle.h);
    EXPECT_GT(count(img, middle, [](const uint8_t* p) { return luma(p) > 60; }), area / 10);
    EXPECT_GT(count(img, middle, [](const uint8_t* p) { return luma(p) < 40; }), area / 50);
}

// The menu's fade to black covers the whole screen once its tween is over, the loading line
// aside, and lifts again the same way.
TEST_F(ContentShot, FadeCoversTheScreenWhileDark) {
    openMainMenu();
    SceneObject* fadeObject = at("All MENU/FADE_CONVAS/FadeImag");
    Animator* anim = fadeObject->getComponent<Animator>();
    const Graphic* fade = fadeObject->getComponent<Graphic>();
    ASSERT_TRUE(anim && anim->hasParameter("ONOFF"));
    ASSERT_EQ(anim->tweens().size(), 1u);
    const Tween& tween = *anim->tweens()[0];

    menu().FadeDarkOn();
    EXPECT_TRUE(anim->GetBool("ONOFF"));
    step(5);
    EXPECT_GT(tween.u, 0);
    EXPECT_LT(tween.u, 1) << "the fade takes its time";
    int frames = 0;
    while (tween.u < 1 && frames < 600) step(), ++frames;
    ASSERT_GE(tween.u, 1) << "the tween ends";
    step();
    EXPECT_NEAR(fade->color.a, 1, 1e-4);
    const auto dark = draw("fade_dark");

    const Rect loading = rectOf("All MENU/FADE_CONVAS/FadeImag/Loading");
    const auto inLoading = [&](int x, int y) {
        return x >= loading.x && x < loading.x + loading.w && y >= loading.y && y < loading.y + loading.h;
    };
    int lit = 0;
    float brightest = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (inLoading(x, y)) continue;
            const float l = luma(dark.at(x, y));
            brightest = std::max(brightest, l);
            if (l > 4) ++lit;
        }
    EXPECT_EQ(lit, 0) << "brightest pixel " << brightest;
    EXPECT_GT(count(dark, loading, [](const uint8_t* p) { return luma(p) > 80; }), 50)
        << "the loading line shows on the black";

    menu().FadeDarkOff();
    frames = 0;
    while (tween.u > 0 && frames < 600) step(), ++frames;
    step();
    const auto back = draw("fade_lifted");
    const Rect title = rectOf("All MENU/START_MENU/Title");
    EXPECT_GT(count(back, title, [](const uint8_t* p) { return p[0] > 140 && p[0] > p[1] + 90; }), int(title.w * title.h * 0.08f));
    EXPECT_EQ(count(back, loading, [](const uint8_t* p) { return luma(p) > 80; }), 0) << "the loading line goes with the fade";
}

// A desktop player's first session, with the real mouse and keyboard events the window
// delivers: the privacy notice accepted, a new game, the story read, a walk into the first
// level, the pause, the language changed in the help panel, and the game left from the pause.
class DesktopJourney : public ContentShot {
protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            input_->poll();
            frontend_->beginFrame(kWidth, kHeight);
            world().step(kDt);
            input_->applyCursor();
        }
    }
    void seconds(float s) { frames(int(std::lround(s / kDt))); }
    // A left click at the middle of an interface object, where the window counts y from the top.
    void click(const std::string& path) {
        SceneObject* o = at(path);
        ASSERT_TRUE(o) << path;
        const auto c = ui(world()).centerOf(*o);
        ASSERT_TRUE(c) << path << " is not laid out";
        clickAt(*c);
    }
    void clickAt(Vec2 p) {
        for (bool down : {true, false}) {
            sdltest::pushMouseButton(int(p.x), kHeight - 1 - int(p.y), down);
            frames(1);
        }
        frames(1);
    }
    void key(SDL_Scancode code, bool down) { sdltest::pushKey(code, down); }
    std::unique_ptr<render::SdlInput> input_;
};

TEST_F(DesktopJourney, PrivacyNewGameStoryWalkPauseLanguageAndQuit) {
    input_ = std::make_unique<render::SdlInput>(world(), *window_, render::InputMode::Keyboard);
    frontend_->connectInput(*input_);
    frontend_->beginFrame(kWidth, kHeight);
    ASSERT_TRUE(world().loadSceneNow(0));
    // Keyboard and mouse, as the desktop sets it before the first frame.
    menu()._androiOff = true;
    menu()._cursorOff = true;
    frames(1);

    Canvas* privacy = at("All MENU/Privacy_Policy_Canvas")->getComponent<Canvas>();
    ASSERT_TRUE(privacy->enabled());
    click("All MENU/Privacy_Policy_Canvas/Panel/Ok");
    ASSERT_FALSE(privacy->enabled()) << "the notice's OK button closes it";

    click("All MENU/START_MENU/Buttons/NewGame");
    seconds(2.2f);
    Canvas* story = at("All MENU/ZADANIE_Canvas")->getComponent<Canvas>();
    ASSERT_TRUE(story->enabled()) << "a new game tells its story first";
    seconds(2);  // the fade lifts off it
    const auto storyShot = draw("journey_story");
    const Text* storyText = at("All MENU/ZADANIE_Canvas/Story")->getComponent<Text>();
    EXPECT_GT(storyText->text.size(), 100u);
    EXPECT_GT(count(storyShot, rectOf("All MENU/ZADANIE_Canvas/Story"), [](const uint8_t* p) { return luma(p) > 150; }), 500)
        << "the story's letters are drawn";

    click("All MENU/ZADANIE_Canvas/Continue");
    seconds(2.2f);
    ASSERT_EQ(world().activeScene(), 1);
    seconds(3);
    EXPECT_FALSE(at("All MENU/JOYSTICK_can")->getComponent<Canvas>()->enabled()) << "no touch controls with a keyboard";

    // W walks him north, from the spawn point towards the house.
    SceneObject* player = world().findWithTag("Player");
    ASSERT_TRUE(player);
    const float startZ = player->transform().position().z;
    key(SDL_SCANCODE_W, true);
    seconds(1);
    key(SDL_SCANCODE_W, false);
    frames(2);
    EXPECT_GT(player->transform().position().z, startZ + 3) << "a second of W is about four metres";
    draw("journey_walk");

    // Escape pauses: the game's time stands, the pause menu shows with the pointer.
    key(SDL_SCANCODE_ESCAPE, true);
    frames(1);
    key(SDL_SCANCODE_ESCAPE, false);
    frames(1);
    ASSERT_TRUE(menu().m_isPause);
    EXPECT_TRUE(at("All MENU/PAUSE_Convas")->getComponent<Canvas>()->enabled());
    EXPECT_FLOAT_EQ(world().time().timeScale, 0);
    const float pausedZ = player->transform().position().z;
    draw("journey_pause");

    // The language, in the help panel: German from the drop-down's list.
    const std::string quitLabel = at("All MENU/PAUSE_Convas/PausePanel/Quit/Text")->getComponent<Text>()->text;
    click("All MENU/PAUSE_Convas/PausePanel/Help");
    ASSERT_TRUE(at("All MENU/HELPconvas")->getComponent<Canvas>()->enabled());
    Dropdown* language = at("All MENU/HELPconvas/HelpPanel/LanguageDropdown")->getComponent<Dropdown>();
    click("All MENU/HELPconvas/HelpPanel/LanguageDropdown");
    ASSERT_TRUE(language->expanded());
    frontend_->beginFrame(kWidth, kHeight);
    const auto german = std::find(language->options.begin(), language->options.end(), "Deutsch");
    ASSERT_NE(german, language->options.end());
    const size_t row = size_t(german - language->options.begin());
    ASSERT_LT(row, language->itemRects.size());
    clickAt(language->itemRects[row].center());
    EXPECT_EQ(language->value, int(row));
    draw("journey_language");
    click("All MENU/HELPconvas/HelpPanel/Close");
    EXPECT_EQ(game::AllScore::LangSel, 3);
    EXPECT_NE(at("All MENU/PAUSE_Convas/PausePanel/Quit/Text")->getComponent<Text>()->text, quitLabel) << "the pause menu speaks German";
    EXPECT_FLOAT_EQ(player->transform().position().z, pausedZ) << "nothing moved while paused";

    // Quit, from the pause menu: the desktop loop ends on it.
    EXPECT_FALSE(frontend_->quitRequested());
    click("All MENU/PAUSE_Convas/PausePanel/Quit");
    EXPECT_TRUE(frontend_->quitRequested());
}

// On a phone: SDL's finger events, as the touch screen delivers them, work the on-screen
// controls of the first level. One thumb pushes the joystick forward and the player walks;
// meanwhile a second finger drags across the look field and the view turns; the thumb lifted,
// he stops.
TEST_F(DesktopJourney, FingersWalkAndLookWithTheOnScreenControls) {
    input_ = std::make_unique<render::SdlInput>(world(), *window_, render::InputMode::Touch);
    frontend_->connectInput(*input_);
    openMainMenu();
    menu().ChouseLevel(1);
    seconds(1.1f);
    frames(1);
    ASSERT_EQ(world().activeScene(), 1);
    seconds(5);  // the banner goes, the fade is up
    ASSERT_TRUE(at("All MENU/JOYSTICK_can")->getComponent<Canvas>()->enabled()) << "touch mode shows the on-screen controls";
    SceneObject* player = world().findWithTag("Player");
    ASSERT_TRUE(player);
    Camera* cam = drawnCamera(world());
    ASSERT_TRUE(cam);
    const Vec3 start = player->transform().position();
    const Vec3 look0 = cam->transform().forward();

    // SDL's touch coordinates: shares of the window, y from the top.
    auto share = [&](Vec2 p) { return Vec2(p.x / kWidth, 1.0f - p.y / kHeight); };
    const Rect stick = rectOf("All MENU/JOYSTICK_can/Fixed Joystick");
    const Vec2 thumb = share(stick.center());
    const Vec2 pushed = share(stick.center() + Vec2(0, stick.h * 0.45f));
    sdltest::pushFinger(SDL_FINGERDOWN, 7, thumb.x, thumb.y);
    frames(1);
    sdltest::pushFinger(SDL_FINGERMOTION, 7, pushed.x, pushed.y);
    frames(1);
    Joystick* joystick = at("All MENU/JOYSTICK_can/Fixed Joystick")->getComponent<Joystick>();
    EXPECT_GT(joystick->Vertical(), 0.8f) << "the thumb pushes the stick forward";
    seconds(1);
    const Vec3 walked = player->transform().position();
    EXPECT_GT(glm::length(Vec3(walked.x - start.x, 0, walked.z - start.z)), 2.0f) << "a second with the stick forward walks him on";

    // A second finger drags from the middle of the look field to the right, while the thumb holds.
    const Rect field = rectOf("All MENU/JOYSTICK_can/TochFild");
    Vec2 look = share({field.x + field.w * 0.5f, field.y + field.h * 0.5f});
    sdltest::pushFinger(SDL_FINGERDOWN, 9, look.x, look.y);
    frames(1);
    for (int i = 0; i < 10; ++i) {
        look.x += 0.015f;
        sdltest::pushFinger(SDL_FINGERMOTION, 9, look.x, look.y);
        frames(1);
    }
    sdltest::pushFinger(SDL_FINGERUP, 9, look.x, look.y);
    frames(1);
    const Vec3 look1 = cam->transform().forward();
    const float turned = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(Vec3(look0.x, 0, look0.z)), glm::normalize(Vec3(look1.x, 0, look1.z))), -1.0f, 1.0f)));
    EXPECT_GT(turned, 5.0f) << "dragging the second finger turns the view";
    EXPECT_GT(joystick->Vertical(), 0.8f) << "the thumb still holds the stick";
    draw("touch_walk");

    // The thumb lifted, the stick springs back and he stops.
    sdltest::pushFinger(SDL_FINGERUP, 7, pushed.x, pushed.y);
    frames(2);
    EXPECT_NEAR(joystick->Vertical(), 0, 0.01f);
    const Vec3 stopped = player->transform().position();
    seconds(0.5f);
    const Vec3 later = player->transform().position();
    EXPECT_LT(glm::length(Vec3(later.x - stopped.x, 0, later.z - stopped.z)), 0.3f) << "without the thumb he stands";
}

// The desktop's options in the help panel: shown with the settings' values, each change the
// player makes reported once, changes made elsewhere (F11) followed, the words in the chosen
// language.
TEST_F(DesktopJourney, TheHelpPanelCarriesTheDesktopsOwnOptions) {
    input_ = std::make_unique<render::SdlInput>(world(), *window_, render::InputMode::Touch);
    frontend_->connectInput(*input_);
    frontend_->beginFrame(kWidth, kHeight);
    ASSERT_TRUE(world().loadSceneNow(0));
    render::DesktopOptionsLink link(world());
    render::DesktopSettings settings;
    settings.masterVolume = 0.8f;
    settings.brightnessCalibrated = true;  // a player past the first start's brightness screen
    frames(1);
    EXPECT_FALSE(link.update(settings).any());
    const std::string group = "All MENU/HELPconvas/HelpPanel/DesktopOptions";
    ASSERT_TRUE(at(group)->activeSelf()) << "the desktop shows its options";
    click("All MENU/Privacy_Policy_Canvas/Panel/Ok");
    click("All MENU/START_MENU/Buttons/Help");
    ASSERT_TRUE(at("All MENU/HELPconvas")->getComponent<Canvas>()->enabled());
    Dropdown* mode = at(group + "/InputDropdown")->getComponent<Dropdown>();
    Toggle* full = at(group + "/FullscreenToggle")->getComponent<Toggle>();
    Slider* volume = at(group + "/VolumeSlider")->getComponent<Slider>();
    EXPECT_EQ(mode->value, 0);
    EXPECT_EQ(mode->options, (std::vector<std::string>{"Touch screen", "Keyboard and mouse"}));
    EXPECT_FALSE(full->isOn);
    EXPECT_FLOAT_EQ(volume->value, 0.8f);
    draw("desktop_options");

    click(group + "/InputDropdown");
    ASSERT_TRUE(mode->expanded());
    frontend_->beginFrame(kWidth, kHeight);
    ASSERT_EQ(mode->itemRects.size(), 2u);
    clickAt(mode->itemRects[1].center());
    render::DesktopOptionsLink::Picked picked = link.update(settings);
    ASSERT_TRUE(picked.input);
    EXPECT_EQ(*picked.input, render::InputMode::Keyboard);
    EXPECT_FALSE(picked.fullscreen || picked.volume);
    EXPECT_FALSE(link.update(settings).input) << "a change is reported once";
    settings.input = render::InputMode::Keyboard;

    click(group + "/FullscreenToggle");
    picked = link.update(settings);
    ASSERT_TRUE(picked.fullscreen);
    EXPECT_TRUE(*picked.fullscreen);
    settings.fullscreen = true;

    // A press a quarter of the way along the volume bar.
    const Rect bar = rectOf(group + "/VolumeSlider");
    clickAt({bar.x + 20 + (bar.w - 40) * 0.25f, bar.y + bar.h / 2});
    picked = link.update(settings);
    ASSERT_TRUE(picked.volume);
    EXPECT_NEAR(*picked.volume, 0.25f, 0.05f);

    // The brightness: a press three quarters of the way along its bar.
    Slider* brightness = at(group + "/BrightnessSlider")->getComponent<Slider>();
    EXPECT_FLOAT_EQ(brightness->value, 0.5f) << "the setting's value shows";
    const Rect light = rectOf(group + "/BrightnessSlider");
    EXPECT_GT(light.y, rectOf("All MENU/HELPconvas/HelpPanel/Close").y + rectOf("All MENU/HELPconvas/HelpPanel/Close").h) << "above the Close button";
    EXPECT_LT(light.y + light.h, bar.y + 1) << "below the volume";
    clickAt({light.x + 20 + (light.w - 40) * 0.75f, light.y + light.h / 2});
    picked = link.update(settings);
    ASSERT_TRUE(picked.brightness);
    EXPECT_NEAR(*picked.brightness, 0.75f, 0.05f);
    EXPECT_FALSE(picked.volume) << "only what was touched is reported";
    draw("desktop_options_brightness");

    // F11 left full screen: the box follows without reporting a change.
    settings.fullscreen = false;
    EXPECT_FALSE(link.update(settings).any());
    EXPECT_FALSE(full->isOn);

    // In German.
    Dropdown* language = at("All MENU/HELPconvas/HelpPanel/LanguageDropdown")->getComponent<Dropdown>();
    const auto german = std::find(language->options.begin(), language->options.end(), "Deutsch");
    ASSERT_NE(german, language->options.end());
    language->SetValue(int(german - language->options.begin()));
    frames(2);
    EXPECT_EQ(mode->options[1], "Tastatur und Maus");
    EXPECT_EQ(at(group + "/InputLabel")->getComponent<Text>()->text, "Steuerung:");
    EXPECT_EQ(at(group + "/BrightnessLabel")->getComponent<Text>()->text, "Helligkeit");
    EXPECT_EQ(mode->value, 1) << "the choice stays through the new words";
    draw("desktop_options_german");
}

// The desktop menus as a player sees them: the main menu after the privacy notice, in touch
// mode as a first start has it.
class DesktopMenus : public DesktopJourney {
protected:
    void SetUp() override {
        DesktopJourney::SetUp();
        if (IsSkipped()) return;
        input_ = std::make_unique<render::SdlInput>(world(), *window_, render::InputMode::Touch);
        frontend_->connectInput(*input_);
        frontend_->beginFrame(kWidth, kHeight);
        ASSERT_TRUE(world().loadSceneNow(0));
        frames(1);
        click("All MENU/Privacy_Policy_Canvas/Panel/Ok");
    }
    static bool onScreen(const Rect& r) { return r.y >= 0 && r.y + r.h <= kHeight && r.x >= 0 && r.x + r.w <= kWidth; }
    // Pixels of a rectangle that differ between two pictures of the same screen.
    static int differing(const render::gl::Image& a, const render::gl::Image& b, const Rect& r, int tolerance) {
        return count(a, r, [&](const uint8_t* p) {
            const uint8_t* q = b.rgba.data() + (p - a.rgba.data());
            return std::abs(int(p[0]) - int(q[0])) + std::abs(int(p[1]) - int(q[1])) + std::abs(int(p[2]) - int(q[2])) > tolerance;
        });
    }
    void enterLevelOne() {
        click("All MENU/START_MENU/Buttons/SelectLocation");
        click("All MENU/ChousLevelCanvas/Levels/Level1");
        seconds(1.2f);
        ASSERT_EQ(world().activeScene(), 1);
        seconds(3.5f);
    }
};

// Every language of the main menu's list can be seen and picked on the screen; the wheel
// scrolls a list longer than the room below it; after a pick the help panel's list agrees.
TEST_F(DesktopMenus, TheMainMenusLanguageListFitsTheScreen) {
    const std::string path = "All MENU/START_MENU/Settings/LanguageDropdown";
    Dropdown* list = at(path)->getComponent<Dropdown>();
    click(path);
    ASSERT_TRUE(list->expanded());
    frontend_->beginFrame(kWidth, kHeight);
    draw("menu_language_list_open");
    ASSERT_EQ(list->itemRects.size(), list->options.size());
    for (const char* language : {"Français", "Español"}) {
        const auto it = std::find(list->options.begin(), list->options.end(), language);
        ASSERT_NE(it, list->options.end()) << language;
        const Rect r = list->itemRects[size_t(it - list->options.begin())];
        EXPECT_TRUE(onScreen(r)) << language << " at y " << r.y << ".." << r.y + r.h;
    }
    const auto spanish = std::find(list->options.begin(), list->options.end(), "Español");
    clickAt(list->itemRects[size_t(spanish - list->options.begin())].center());
    EXPECT_FALSE(list->expanded());
    EXPECT_EQ(list->options[size_t(list->value)], "Español");
    Dropdown* help = at("All MENU/HELPconvas/HelpPanel/LanguageDropdown")->getComponent<Dropdown>();
    frames(2);
    EXPECT_EQ(help->options[size_t(help->value)], "Español") << "the help panel's list shows the same language";
    draw("menu_language_picked");
}

// The pause menu's difficulty panel hides what lies under it, and the inventory slots stay
// under the menus.
TEST_F(DesktopMenus, ThePauseDifficultyPanelCoversThePauseButtons) {
    enterLevelOne();
    sdltest::pushKey(SDL_SCANCODE_ESCAPE, true);
    frames(1);
    sdltest::pushKey(SDL_SCANCODE_ESCAPE, false);
    frames(1);
    ASSERT_TRUE(menu().m_isPause);
    draw("menu_pause");
    click("All MENU/PAUSE_Convas/PausePanel/Difficulty");
    ASSERT_TRUE(at("All MENU/ChangLevDefikal/LevelChang_Panel")->activeInHierarchy());
    const render::gl::Image img = draw("menu_pause_difficulty");
    // Where the panel is, nothing of the pause menu under it shows: the same pixels with the
    // pause menu gone.
    Canvas* pause = at("All MENU/PAUSE_Convas")->getComponent<Canvas>();
    pause->setEnabled(false);
    frames(1);
    const render::gl::Image alone = draw("menu_pause_difficulty_alone");
    pause->setEnabled(true);
    frames(1);
    // Inside its rounded edge.
    const Rect box = rectOf("All MENU/ChangLevDefikal/LevelChang_Panel");
    const Rect panel{box.x + 16, box.y + 16, box.w - 32, box.h - 32};
    EXPECT_LT(differing(img, alone, panel, 6), 20) << "the pause menu shows through the difficulty panel";
}

// The in-game interface (inventory slots, icons) does not show through the main menu.
TEST_F(DesktopMenus, TheMainMenuHidesTheInventory) {
    const render::gl::Image menuShot = draw("menu_main");
    Canvas* items = at("All MENU/ItemsUi")->getComponent<Canvas>();
    items->setEnabled(false);
    frames(1);
    const render::gl::Image without = draw("menu_main_without_items");
    items->setEnabled(true);
    frames(1);
    const Rect slots = rectOf("All MENU/ItemsUi/All_PANEL/Inventar_panel");
    EXPECT_LT(differing(menuShot, without, slots, 3), 20) << "the inventory slots show through the main menu";
}

// Keyboard mode in a level: looking at a clock detail within reach shows the hand and the
// F key instead of the crosshair.
TEST_F(DesktopMenus, TheTakePromptInKeyboardMode) {
    game::setKeyboardMode(world(), true);
    input_->setMode(render::InputMode::Keyboard);
    enterLevelOne();
    SceneObject* player = world().findWithTag("Player");
    auto* look = player->getComponent<game::CameraFPS>();
    player->transform().setPosition({4, 0.05f, -4});
    look->_Playerfinal.y = 0;
    look->camFinel.x = 0;
    frames(3);
    const Vec3 eye = world().findPathAny("Player/MainCamera")->transform().position();
    SceneObject* d = world().instantiate(TemplateRef{"ClockDetail"});
    d->transform().setPosition(eye + Vec3(0, -0.1f, 1.4f));
    d->getComponent<Rigidbody>()->useGravity = false;
    frames(3);
    EXPECT_TRUE(at("All MENU/ItemsUi/Icon_Hand")->activeInHierarchy());
    EXPECT_FALSE(at("All MENU/ItemsUi/Icon_Crosshair")->activeInHierarchy());
    EXPECT_TRUE(at("All MENU/ItemsUi/All_PANEL/Text_Info")->activeInHierarchy());
    draw("menu_take_prompt_keyboard");
}

// Each kind of monster in the dark of the west yard, 4 m before the player: at night its
// silhouette and its eyes stand apart from the dark; under the flashlight it shows whole.
struct MonsterShotCase {
    const char* zone;
    const char* name;
};
class MonsterShots : public ContentShot, public ::testing::WithParamInterface<MonsterShotCase> {
protected:
    game::EnemyCore* enterWith(const MonsterShotCase& c) {
        openMainMenu();
        world().findObjectOfType<game::LevelDifficul>()->DifficulNow(2);
        menu().ChouseLevel(1);
        run(1.1f);
        step();
        run(5);
        // Every monster stands still where it is put: its frame step off, its walk stopped.
        for (game::EnemyCore* e : world().findObjectsOfType<game::EnemyCore>()) {
            e->setEnabled(false);
            e->navagent->resetPath();
            e->navagent->isStopped = true;
        }
        SceneObject* o = at(std::string("Level1/ForHard/Level1_EnemiesHard/HardZone_") + c.zone + "/" + c.name);
        EXPECT_TRUE(o) << c.name;
        game::EnemyCore* m = o ? o->getComponent<game::EnemyCore>() : nullptr;
        if (!m) return nullptr;
        m->Appear(-14, -8, 90);
        m->navagent->updateRotation = false;  // it faces the player as placed
        at("Player")->transform().setPosition({-10, 0.05f, -8});
        at("Player")->getComponent<game::CameraFPS>()->_Playerfinal.y = 270;
        step(3);
        return m;
    }
};

TEST_P(MonsterShots, EachKindShowsInTheDarkAndWholeUnderTheLight) {
    const MonsterShotCase& c = GetParam();
    if (!enterWith(c)) return;
    const auto dark = draw(std::string("monster_") + c.name + "_dark");
    game::AllScore::Fanaric = 1;
    world().findObjectOfType<game::JoystikMenu>()->_lighteactive = true;  // the light button, pressed
    step(3);
    const auto lit = draw(std::string("monster_") + c.name + "_lit");
    const Rect middle{kWidth * 0.4f, kHeight * 0.15f, kWidth * 0.2f, kHeight * 0.7f};
    const int area = int(middle.w * middle.h);
    const auto bright = [](const uint8_t* p) { return luma(p) > 45; };
    EXPECT_GT(count(lit, middle, bright), count(dark, middle, bright) + area / 40) << "the light shows more of it";
    // In the dark its eyes (or the Watchmaker's dial) still catch the eye: a few bright, coloured pixels.
    EXPECT_GT(count(dark, middle, [](const uint8_t* p) { return luma(p) > 60; }), 3) << "nothing of it shows at night";
}

INSTANTIATE_TEST_SUITE_P(Kinds, MonsterShots,
                         ::testing::Values(MonsterShotCase{"Back", "EnemyBasic"}, MonsterShotCase{"Field", "Pugalo"},
                                           MonsterShotCase{"NE", "PugaloWight"}, MonsterShotCase{"Garden", "SmallHiha"},
                                           MonsterShotCase{"Right", "Watchmaker"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The Watchmaker's kill: the view cuts to his own camera, and his clock face lights up.
TEST_F(MonsterShots, TheWatchmakersKillViewShowsHisLitFace) {
    game::EnemyCore* m = enterWith({"Right", "Watchmaker"});
    if (!m) return;
    m->setEnabled(true);
    m->navagent->isStopped = false;
    m->Appear(-11.5f, -8, 90);
    for (int i = 0; i < 180 && !game::FPSCharControlerPlayer::_playerdead; ++i) step();
    ASSERT_TRUE(game::FPSCharControlerPlayer::_playerdead);
    step(15);  // the zoom under way, the fade to dark only beginning
    const auto img = draw("monster_Watchmaker_kill");
    const Rect face{kWidth * 0.35f, kHeight * 0.1f, kWidth * 0.3f, kHeight * 0.5f};
    EXPECT_GT(count(img, face, [](const uint8_t* p) { return luma(p) > 150; }), int(face.w * face.h) / 30);
}

}  // namespace
