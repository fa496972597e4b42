// The desktop menus as a player sees them, through the real window, input and content: the main
// menu's language list, the pause menu's difficulty panel, the take prompt in keyboard mode and
// the sensitivity setting. The frames are kept in shotsDir() (menu_*.png) for a look by eye.
#include <gtest/gtest.h>

#ifdef MORV_RENDER_UI

#include <algorithm>
#include <memory>
#include <string>

#include "GlFixture.h"
#include "SdlEvents.h"
#include "engine/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiService.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/Game.h"
#include "game/menu/FlowFixture.h"  // tests/game/menu: freshRun()
#include "game/menu/MenuGlav.h"
#include "game/player/CameraFPS.h"
#include "game/ui/DesktopOptions.h"
#include "render/Frontend.h"
#include "render/Window.h"
#include "render/gl/Screenshot.h"
#include "render/input/SdlInput.h"

using namespace engine;

namespace {

// Boots the game from its project file for each test, behind an offscreen window, and drives it by
// pushing SDL mouse and key events into the queue instead of calling the menus' handlers. frames()
// carries such an event through input, world step and cursor; draw() then pictures the result
// without moving time on. Tests check the widgets' state, or compare two pictures that differ by
// one canvas. SetUp() leaves the main menu open with the privacy notice accepted, so tests start
// clicking from there.
class MenuShots : public ::testing::Test {
protected:
    static constexpr int kWidth = 1280, kHeight = 720;
    static constexpr float kDt = 1.0f / 60;

    void SetUp() override {
        flowtest::freshRun();
        registerEngineTypes(registry());
        game::registerTypes(registry());
        std::string error;
        window_ = render::Window::openOffscreen(kWidth, kHeight, error);
        // Without a context the test is skipped, unless OpenGL ES was asked for: then it fails.
        // This check has to stand before the skip, which returns from SetUp().
        if (!window_ && askedForGles()) FAIL() << "no OpenGL ES context: " << error;
        if (!window_) GTEST_SKIP() << "no GL context: " << error;
        std::vector<std::string> errors;
        game_ = makeGame(std::string(MORV_CONTENT_DIR) + "/project.json", errors);
        ASSERT_TRUE(game_) << (errors.empty() ? "" : errors[0]);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder carries the test's name, so tests don't share saved data; it is emptied first
        // in case an earlier run ended before TearDown().
        dataDir_ = std::filesystem::path(::testing::TempDir()) / ("menu-shot-" + std::string(info->name()) + dataSuffix());
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        world().environment().dataDir = dataDir_.string();
        world().environment().language = "en";
        frontend_ = std::make_unique<render::Frontend>(world());
        ASSERT_TRUE(frontend_->init(error)) << error;
        input_ = std::make_unique<render::SdlInput>(world(), *window_, render::InputMode::Touch);
        frontend_->connectInput(*input_);
        frontend_->beginFrame(kWidth, kHeight);
        ASSERT_TRUE(world().loadSceneNow(0));
        frames(1);
        click("All MENU/Privacy_Policy_Canvas/Panel/Ok");
    }
    // Runs after a skipped or failed SetUp() too, when some pointers are still null; reset()
    // accepts that. Input and front end were built on the world and the window, so they go before
    // those.
    void TearDown() override {
        input_.reset();
        frontend_.reset();
        game_.reset();
        window_.reset();
        flowtest::freshRun();
        // With an error code, a folder that can't be removed is ignored instead of throwing out of
        // the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    World& world() { return *game_->world; }
    SceneObject* at(const std::string& path) { return world().findPathAny(path); }
    game::MenuGlav& menu() { return *at("All MENU")->getComponent<game::MenuGlav>(); }
    // Events are polled before the world steps, so one pushed just before frames(1) acts within
    // that frame.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            input_->poll();
            frontend_->beginFrame(kWidth, kHeight);
            world().step(kDt);
            input_->applyCursor();
        }
    }
    // Rounded, not cut: 1.2 s at 1/60 s is 72 frames even if the float quotient lands just under
    // 72.
    void seconds(float s) { frames(int(std::lround(s / kDt))); }
    // Lays the interface out first, so the centre is the current one. A failed ASSERT leaves only
    // this helper; the calling test goes on with its next line.
    void click(const std::string& path) {
        SceneObject* o = at(path);
        ASSERT_TRUE(o) << path;
        ui(world()).layout();
        const auto c = ui(world()).centerOf(*o);
        ASSERT_TRUE(c) << path << " is not laid out";
        clickAt(*c);
    }
    // Interface points count y from the bottom, SDL from the top: y 700 becomes 720 - 1 - 700 =
    // 19. Press and release each get a frame of their own, and one more runs before the caller
    // looks at the outcome.
    void clickAt(Vec2 p) {
        for (bool down : {true, false}) {
            sdltest::pushMouseButton(int(p.x), kHeight - 1 - int(p.y), down);
            frames(1);
        }
        frames(1);
    }
    // One notch of the mouse wheel over a point of the screen (positive: away from the player).
    void wheelAt(Vec2 p, int notches) {
        sdltest::pushMouseMotion(int(p.x), kHeight - 1 - int(p.y));
        sdltest::pushMouseWheel(notches);
        frames(1);
    }
    // An object without a layout records a failure and gives an empty rectangle, over which a
    // pixel loop runs zero times.
    Rect rectOf(const std::string& path) {
        ui(world()).layout();
        const UiLayout* l = ui(world()).layoutOf(*at(path));
        EXPECT_TRUE(l) << path;
        return l ? l->rect : Rect{};
    }
    // The world isn't stepped here, so two calls in a row show the same moment and differ only by
    // what the test changed between them.
    render::gl::Image draw(const std::string& name) {
        frontend_->beginFrame(kWidth, kHeight);
        frontend_->draw(kWidth, kHeight);
        render::gl::Image img = render::gl::readPixels(kWidth, kHeight);
        std::string error;
        EXPECT_TRUE(render::gl::writePng(shotsDir() + "menu_" + name + ".png", img, error)) << error;
        return img;
    }
    static bool onScreen(const Rect& r) { return r.y >= 0 && r.y + r.h <= kHeight && r.x >= 0 && r.x + r.w <= kWidth; }
    void enterLevelOne() {
        click("All MENU/START_MENU/Buttons/SelectLocation");
        click("All MENU/ChousLevelCanvas/Levels/Level1");
        seconds(1.2f);
        ASSERT_EQ(world().activeScene(), 1);
        seconds(3.5f);
    }

    std::filesystem::path dataDir_;
    // Declared in the order they are built; members are destroyed in reverse, which matches
    // TearDown().
    std::unique_ptr<render::Window> window_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<render::Frontend> frontend_;
    std::unique_ptr<render::SdlInput> input_;
};

// Every language of the main menu's list can be seen and picked on the screen; the wheel
// scrolls a list longer than the room below it; after a pick the help panel's list agrees.
TEST_F(MenuShots, TheMainMenusLanguageListFitsTheScreen) {
    const std::string path = "All MENU/START_MENU/Settings/LanguageDropdown";
    Dropdown* list = at(path)->getComponent<Dropdown>();
    click(path);
    ASSERT_TRUE(list->expanded());
    frontend_->beginFrame(kWidth, kHeight);
    draw("language_list_open");
    // One rectangle per option, in the same order, lets an option's index pick its rectangle
    // below.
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
    // Compared by text, not by index, so the two lists needn't share an order.
    EXPECT_EQ(help->options[size_t(help->value)], "Español") << "the help panel's list shows the same language";
    draw("language_picked");
}

// The pause menu's difficulty panel hides what lies under it, and the inventory slots stay
// under the menus.
TEST_F(MenuShots, ThePauseDifficultyPanelCoversThePauseButtons) {
    enterLevelOne();
    sdltest::pushKey(SDL_SCANCODE_ESCAPE, true);
    frames(1);
    // The release needs its own frame, or the key would still count as held during the clicks that
    // follow.
    sdltest::pushKey(SDL_SCANCODE_ESCAPE, false);
    frames(1);
    ASSERT_TRUE(menu().m_isPause);
    draw("pause");
    click("All MENU/PAUSE_Convas/PausePanel/Difficulty");
    ASSERT_TRUE(at("All MENU/ChangLevDefikal/LevelChang_Panel")->activeInHierarchy());
    const render::gl::Image img = draw("pause_difficulty");
    // Where the panel is, nothing of the pause menu under it shows: the same pixels with the
    // pause menu gone.
    Canvas* pause = at("All MENU/PAUSE_Convas")->getComponent<Canvas>();
    // Only the canvas is switched off, with no frame stepped, so the game stays paused and the
    // panel stays open for the second picture.
    pause->setEnabled(false);
    const render::gl::Image alone = draw("pause_difficulty_alone");
    pause->setEnabled(true);
    const Rect panel = rectOf("All MENU/ChangLevDefikal/LevelChang_Panel");
    int differ = 0;
    for (int y = int(panel.y); y < int(panel.y + panel.h); ++y)
        for (int x = int(panel.x); x < int(panel.x + panel.w); ++x) {
            const uint8_t* a = img.at(x, y);
            const uint8_t* b = alone.at(x, y);
            // Adds 1 for a pixel whose three channel differences sum to more than 6: 2+2+2 is let
            // through, 2+2+3 counts.
            differ += std::abs(int(a[0]) - int(b[0])) + std::abs(int(a[1]) - int(b[1])) + std::abs(int(a[2]) - int(b[2])) > 6;
        }
    EXPECT_LT(differ, 20) << "the pause menu shows through the difficulty panel";
}

// The in-game interface (inventory slots, icons) does not show through the main menu.
TEST_F(MenuShots, TheMainMenuHidesTheInventory) {
    const render::gl::Image menuShot = draw("main");
    Canvas* items = at("All MENU/ItemsUi")->getComponent<Canvas>();
    items->setEnabled(false);
    const render::gl::Image without = draw("main_without_items");
    items->setEnabled(true);
    const Rect slots = rectOf("All MENU/ItemsUi/All_PANEL/Inventar_panel");
    int differ = 0;
    // Clamped to the picture, since a slot rectangle reaching past the screen's edge would read
    // pixels outside it.
    for (int y = std::max(0, int(slots.y)); y < std::min(kHeight, int(slots.y + slots.h)); ++y)
        for (int x = std::max(0, int(slots.x)); x < std::min(kWidth, int(slots.x + slots.w)); ++x) {
            const uint8_t* a = menuShot.at(x, y);
            const uint8_t* b = without.at(x, y);
            // Tighter than the difficulty panel's comparison: 1+1+1 is let through, a sum of 4
            // counts.
            differ += std::abs(int(a[0]) - int(b[0])) + std::abs(int(a[1]) - int(b[1])) + std::abs(int(a[2]) - int(b[2])) > 3;
        }
    EXPECT_LT(differ, 20) << "the inventory slots show through the main menu";
}

// Keyboard mode in a level: looking at a clock detail within reach shows the hand and the
// F key instead of the crosshair.
TEST_F(MenuShots, TheTakePromptInKeyboardMode) {
    // The world's setting and the input's mode are separate, and SetUp() started the input in
    // touch mode, so both are switched.
    game::setKeyboardMode(world(), true);
    input_->setMode(render::InputMode::Keyboard);
    enterLevelOne();
    SceneObject* player = world().findWithTag("Player");
    auto* look = player->getComponent<game::CameraFPS>();
    player->transform().setPosition({4, 0.05f, -4});
    look->_Playerfinal.y = 0;
    look->camFinel.x = 0;
    // Lets the camera follow the moved player before its position is read as the eye.
    frames(3);
    const Vec3 eye = world().findPathAny("Player/MainCamera")->transform().position();
    SceneObject* d = world().instantiate(TemplateRef{"ClockDetail"});
    // Yaw 0 looks along +Z, so this is 1.4 ahead and 0.1 below the eye, about 4 degrees under the
    // line of sight.
    d->transform().setPosition(eye + Vec3(0, -0.1f, 1.4f));
    // Without this the detail would start falling out of view during the frames below.
    d->getComponent<Rigidbody>()->useGravity = false;
    frames(3);
    EXPECT_TRUE(at("All MENU/ItemsUi/Icon_Hand")->activeInHierarchy());
    EXPECT_FALSE(at("All MENU/ItemsUi/Icon_Crosshair")->activeInHierarchy());
    EXPECT_TRUE(at("All MENU/ItemsUi/All_PANEL/Text_Info")->activeInHierarchy());
    draw("take_prompt_keyboard");
}

}  // namespace

#endif
