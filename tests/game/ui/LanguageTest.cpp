// The language: the choice from the system language, the selector's codes, the drop-down's
// option order, and the labels that read the current table.
#include "game/menu/FlowFixture.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/DropDaunLengSell.h"
#include "game/ui/TextLabels.h"

namespace flowtest {
namespace {

using game::AllScore;
using game::Leng_select;

struct SystemCase {
    const char* language;
    int code;
};
class SystemLanguage : public FlowFixture, public ::testing::WithParamInterface<SystemCase> {};

TEST_P(SystemLanguage, TheFirstSelectorChoosesFromTheSystemLanguage) {
    // Must be set before boot, because the first selector reads it while the menu starts.
    world->environment().language = GetParam().language;
    boot(0);
    EXPECT_EQ(AllScore::LangSel, GetParam().code);
    EXPECT_EQ(Leng_select::_langSelekt, GetParam().code);
    EXPECT_EQ(Leng_select::_langQestTextInfo, Leng_select::tableOf(GetParam().code));
}

// Only ru, nl, fr and es have a code of their own here; everything else, the empty name included,
// falls back to 2. So de gives English, while nl leads to code 3, the German table. The last case
// shows that upper case is accepted too.
INSTANTIATE_TEST_SUITE_P(Languages, SystemLanguage,
                         ::testing::Values(SystemCase{"ru", 1}, SystemCase{"nl", 3}, SystemCase{"fr", 4}, SystemCase{"es", 5},
                                           SystemCase{"en", 2}, SystemCase{"de", 2}, SystemCase{"it", 2}, SystemCase{"", 2},
                                           SystemCase{"RU", 1}));

TEST_F(FlowFixture, ALaterSelectorKeepsTheLanguageChosenInThisRun) {
    world->environment().language = "fr";
    boot(0);
    // Replaces the 4 that fr gave with 3. Had the level's selector asked the system again, the
    // check below would find 4.
    Leng_select::DutchLang();
    world->loadScene(1);  // the level brings its own selector (in its copy of the menu)
    step();
    EXPECT_EQ(AllScore::LangSel, 3);
    EXPECT_EQ(Leng_select::text(20), "Sprache:");
    // A new run chooses again from the system language.
    freshRun();
    // The language lives in static state, not in a world, so a second world alone would still keep
    // code 3. Only after freshRun does its selector choose from the system language again.
    engine::World second(world->project(), app->content.get());
    engine::installServices(second);
    second.environment().language = "fr";
    ASSERT_TRUE(second.loadSceneNow(0));
    EXPECT_EQ(AllScore::LangSel, 4);
}

TEST_F(FlowFixture, ACodeOutsideOneToFiveLeavesTheCurrentTable) {
    boot(0);
    Leng_select::RULang();
    const auto table = Leng_select::_langQestTextInfo;
    int raised = 0;
    // The entry pairs an owner with a callback; the owner is what removeListeners goes by.
    Leng_select::onLanSelect.push_back({this, [&raised] { ++raised; }});
    // Written straight into the field, because the named choices such as RULang only give codes
    // from 1 to 5.
    Leng_select::_langSelekt = 7;
    Leng_select::SelectLang();
    EXPECT_EQ(Leng_select::_langQestTextInfo, table);
    EXPECT_EQ(raised, 1);  // raised in either case
    // The list is static and the callback refers to a local variable, so it has to be taken out
    // before the test ends. The following USLang shows that it no longer fires.
    Leng_select::removeListeners(this);
    Leng_select::USLang();
    EXPECT_EQ(raised, 1);
}

TEST(TextHolders, ATableMadeCurrentBeforeItIsFilledIsSeenFilled) {
    freshRun();
    // Empties the Spanish table, the one code 5 selects, but keeps its number of slots.
    game::TextES::RemText()->assign(game::kTextSlots, std::string());
    Leng_select::_langSelekt = 5;
    Leng_select::SelectLang();
    EXPECT_EQ(Leng_select::text(20), "");
    // Fills the same table object that is already current. The reader sees the text without
    // another SelectLang, which would fail if selecting made a copy.
    game::TextES::fill();
    EXPECT_EQ(Leng_select::text(20), "Idioma:");
    freshRun();
}

struct SlotCase {
    int code;
    int id;
    const char* text;
};
class Slots : public FlowFixture, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(Slots, ReadersShowEmptySlotsAsTheEmptyText) {
    boot(0);
    Leng_select::_langSelekt = GetParam().code;
    Leng_select::SelectLang();
    EXPECT_EQ(Leng_select::text(GetParam().id), GetParam().text);
}

// Slot 0 has a text in the English table only, and slot 48 is empty in both tables tried. An id of
// -1 must give the empty text as well instead of reaching outside the table.
INSTANTIATE_TEST_SUITE_P(Ids, Slots,
                         ::testing::Values(SlotCase{2, 0, "GAME  OVER"}, SlotCase{1, 0, ""}, SlotCase{3, 0, ""}, SlotCase{4, 0, ""},
                                           SlotCase{5, 0, ""}, SlotCase{2, 48, ""}, SlotCase{1, 48, ""}, SlotCase{2, 140, ""},
                                           SlotCase{2, -1, ""}, SlotCase{1, 35, "Легкий"}, SlotCase{2, 97, "ОК"}));

TEST_F(FlowFixture, TextIdShowsItsIdOrTheAlternativeOneEveryFrame) {
    boot(0);
    Leng_select::USLang();
    engine::SceneObject& o = world->createObject("Label");
    auto& label = o.addComponent<engine::Text>();
    auto& id = o.addComponent<game::TextId>();
    id.texNomber = 5;
    step();
    EXPECT_EQ(label.text, "Help / Settings");
    // An alternative id other than 0 goes before texNomber; setting it back to 0 below brings
    // texNomber into force again.
    id._textNb_dop = 12;
    step();
    EXPECT_EQ(label.text, "HELP / SETTINGS");
    // No event is needed for the label: the next frame reads the id and the current table afresh,
    // so both changes show after one step.
    Leng_select::FRLang();
    id._textNb_dop = 0;
    id.texNomber = 20;
    step();
    EXPECT_EQ(label.text, "Langue:");
}

TEST_F(FlowFixture, TextIdTakesAChildsTextAndWithoutOneShowsNothing) {
    boot(0);
    Leng_select::USLang();
    engine::SceneObject& parent = world->createObject("Button");
    auto& id = parent.addComponent<game::TextId>();
    id.texNomber = 11;
    // The child is added after the TextId but before the first frame, so the label must be looked
    // up later than at the moment the component is added.
    auto& child = world->createObject("Text", &parent).addComponent<engine::Text>();
    engine::SceneObject& bare = world->createObject("Bare");
    bare.addComponent<game::TextId>().texNomber = 11;
    step(2);
    EXPECT_EQ(child.text, "Close");
    // Two frames have run with no label to write to: the reference stays null and the component
    // simply does nothing.
    EXPECT_FALSE(bare.getComponent<game::TextId>()->_textM);
}

TEST_F(FlowFixture, TextMeshIdHelpTextAndTheTestLabel) {
    boot(0);
    Leng_select::USLang();
    engine::SceneObject& sign = world->createObject("Sign");
    auto& mesh = sign.addComponent<engine::TextMesh>();
    sign.addComponent<game::TextMeshId>().texNomber = 14;
    engine::SceneObject& help = world->createObject("Help");
    auto& helpText = help.addComponent<engine::Text>();
    auto& helpInfo = help.addComponent<game::HelpTextInfo>();
    engine::SceneObject& prob = world->createObject("Prob");
    auto& probText = prob.addComponent<engine::Text>();
    prob.addComponent<game::TextProb>();
    step(2);
    EXPECT_EQ(mesh.text, "MORVANETH");
    helpInfo.looktext(35);  // the Russian table, whatever is current
    EXPECT_EQ(helpText.text, "Легкий");
    // An id beyond the table clears the label; the text of the call before does not stay.
    helpInfo.looktext(500);
    EXPECT_EQ(helpText.text, "");
    EXPECT_EQ(probText.text, "score0");
}

struct OptionCase {
    int code;
    int option;
};
class LanguageList : public FlowFixture, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(LanguageList, TheListShowsACodeAtItsOptionAndAppliesItBack) {
    boot(0);
    auto* list = at<game::DropDaunLengSell>("All MENU/START_MENU/Settings/LanguageDropdown");
    auto* dropdown = at<engine::Dropdown>("All MENU/START_MENU/Settings/LanguageDropdown");
    ASSERT_EQ(dropdown->options, (std::vector<std::string>{"English", "Русский", "Deutsch", "Français", "Español"}));
    // Moves the drop-down to the code's option, and the change this causes applies the language.
    // For code 3 that is option 2, Deutsch.
    list->LangNow(GetParam().code);
    EXPECT_EQ(dropdown->value, GetParam().option);
    EXPECT_EQ(AllScore::LangSel, GetParam().code);  // the list's change applied the same code
    // Both are cleared so that DRmenuSell has to work out the code from the option shown and
    // cannot pass on values left by LangNow.
    Leng_select::_langSelekt = 0;
    AllScore::LangSel = 0;
    list->DRmenuSell();
    EXPECT_EQ(AllScore::LangSel, GetParam().code);
    EXPECT_EQ(Leng_select::_langSelekt, GetParam().code);
}

// The options start with English, the codes with Russian, so an option is not simply the code less
// one: code 2 is option 0 and code 1 is option 1, while 3 to 5 are one higher than their option.
INSTANTIATE_TEST_SUITE_P(Codes, LanguageList,
                         ::testing::Values(OptionCase{1, 1}, OptionCase{2, 0}, OptionCase{3, 2}, OptionCase{4, 3}, OptionCase{5, 4}));

TEST_F(FlowFixture, TheListIgnoresUnknownCodesAndOptions) {
    boot(0);
    auto* list = at<game::DropDaunLengSell>("All MENU/START_MENU/Settings/LanguageDropdown");
    auto* dropdown = at<engine::Dropdown>("All MENU/START_MENU/Settings/LanguageDropdown");
    Leng_select::EspanLang();
    list->LangNow(5);
    // An unknown code leaves the drop-down at 4, the Spanish option chosen just before.
    list->LangNow(9);
    EXPECT_EQ(dropdown->value, 4);
    dropdown->options.push_back("Klingon");
    // Selects the added sixth option without running the change handler, so the explicit call
    // below is what meets it.
    dropdown->SetValueWithoutNotify(5);
    list->DRmenuSell();
    // This 5 is the code of Spanish kept from before, not the index of the added option.
    EXPECT_EQ(AllScore::LangSel, 5);
}

TEST_F(FlowFixture, ChoosingALanguageRebuildsTheDifficultyList) {
    boot(0);
    auto* dropdown = at<engine::Dropdown>("All MENU/START_MENU/Settings/LanguageDropdown");
    auto* difficulty = at<engine::Dropdown>("All MENU/START_MENU/Settings/DifficultyDropdown");
    // Unlike SetValueWithoutNotify this runs the change handler, through which option 3, French,
    // reaches the difficulty list.
    dropdown->SetValue(3);
    EXPECT_EQ(difficulty->options, (std::vector<std::string>{"Fantôme", "Facile", "Est difficile"}));
    // Three entries and not six: the list is replaced, not extended.
    EXPECT_EQ(difficulty->options.size(), 3u);
    dropdown->SetValue(0);
    EXPECT_EQ(difficulty->options, (std::vector<std::string>{"Ghost", "easy", "hard"}));
}

}  // namespace
}  // namespace flowtest
