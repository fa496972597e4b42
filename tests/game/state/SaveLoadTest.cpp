// The progress and menu settings files: what the game writes is byte for byte what the original
// wrote for the same state (the peer's golden files); reading gives the state back; missing,
// damaged and foreign files change nothing; a save that cannot be gathered keeps the old file.
#include <gtest/gtest.h>

#include <random>

#include "StateFixture.h"
#include "game/state/SaveCodec.h"
#include "game/state/SaveFiles.h"
#include "game/state/SaveLoadBigL.h"

namespace {

using game::AllScore;
using statetest::golden;
using statetest::readBytes;
using statetest::writeBytes;

// The level content registry: records the active level (here level 2) and clears
// _PlayerDiedAll, or fails.
struct FakeRegistry : engine::Component, game::LevelContentRecorder {
    bool fails = false;
    int calls = 0;
    // SaveParametr calls this while it gathers the state, before anything is written. With fails
    // set it returns before it touches AllScore, so a refused recording leaves the lists as they
    // were.
    bool DetalFoSave() override {
        ++calls;
        if (fails) return false;
        // set puts this list in place of whatever level 2 already had. After populate the
        // dictionary therefore still counts three levels, and level 2 holds the KeyRoom item
        // instead of Detal_2.
        AllScore::_dict->set(2, game::newList<std::shared_ptr<game::PrefGo>>(
                                    std::make_shared<game::PrefGo>(2, true, "KeyRoom", engine::Vec3{1.5f, 0, -2})));
        AllScore::_plspPoint->set(2, game::newList<std::shared_ptr<game::PlayerSpaunPoint>>(
                                         std::make_shared<game::PlayerSpaunPoint>(2, engine::Vec3{4, 5, 6})));
        AllScore::_PlayerDiedAll = false;
        return true;
    }
};

class SaveLoadTest : public statetest::StateFixture {};

TEST_F(SaveLoadTest, FreshStateIsWrittenAsTheOriginalWroteIt) {
    // The progress is only written while the world holds a LevelContentRecorder. Without this call
    // SaveParametr would refuse and there would be no file to compare.
    enterLevel();
    save->SaveParametr();
    EXPECT_EQ(readBytes(progressFile()), golden("fresh"));
    // savedFiles lists the whole saves folder, so the exact match also shows that a first save
    // makes no backup.
    EXPECT_EQ(savedFiles(), (std::vector<std::string>{"saveses.sv"})) << "no temporary file is left";
}

TEST_F(SaveLoadTest, ThreeRecordedLevelsAreWrittenAsTheOriginalWroteThem) {
    statetest::populate(keys);
    enterLevel();
    save->SaveParametr();
    EXPECT_EQ(readBytes(progressFile()), golden("populated"));
}

TEST_F(SaveLoadTest, MenuSettingsAreWrittenAsTheOriginalWroteThem) {
    AllScore::PrivasilinkOk = true;
    save->SaveMenu();
    EXPECT_EQ(readBytes(menuFile()), golden("menu"));
    // Puts the start-up values back in memory, so that what is checked below has to come from the
    // file just written.
    AllScore::initialize();
    save->LoadMenu();
    EXPECT_TRUE(AllScore::PrivasilinkOk);
    EXPECT_EQ(AllScore::_moseSpeed, 0.5f);
    EXPECT_FALSE(AllScore::_TogleHand);
}

TEST_F(SaveLoadTest, PositionFileAsTheOriginalWroteIt) {
    engine::SceneObject& player = world->createObject("Player");
    player.setTag("Player");
    player.transform().setPosition({1.5f, 2.0f, -3.25f});
    auto& big = world->createObject("BigL").addComponent<game::SaveLoadBigL>();
    world->step(0.02f);
    big.LaodParametr();  // no file yet: writes one
    EXPECT_FALSE(big.saveFaleOk);
    EXPECT_EQ(readBytes(dir / "saves" / "save.sv"), golden("position"));
    // The second call finds the file the first one wrote. It reports success and fills _Pldata
    // with the player's position, whose z was set to -3.25 above.
    big.LaodParametr();
    EXPECT_TRUE(big.saveFaleOk);
    EXPECT_EQ(big._Pldata.PlPosZ, -3.25f);
}

TEST_F(SaveLoadTest, AMidLevelSaveReadsBackExactly) {
    statetest::populate(keys);
    // Set on purpose before the save. If the file were written before the registry had run it
    // would hold true, and the check after loading would fail.
    AllScore::_PlayerDiedAll = true;
    AllScore::_ghostOK = true;
    AllScore::_ghostTimer = 7.25f;
    AllScore::_zaglushkaDerev = std::make_shared<std::vector<bool>>(std::vector<bool>{true, false});
    AllScore::_detaleNameInventar->add("Detal_hand");
    auto& registry = world->createObject("Level").addComponent<FakeRegistry>();
    save->SaveParametr();
    EXPECT_EQ(registry.calls, 1) << "found by type although it came after the save component";
    std::vector<std::uint8_t> first = readBytes(progressFile());

    // Copies the values, not the pointer, because the array itself is replaced before the load.
    std::vector<bool> savedKeys = *keys;
    // Remembers which dictionary object was global before the reset. The later check compares
    // identity, not contents.
    auto dict = AllScore::_dict;
    AllScore::initialize();
    // keys is a reference to the inventory's own static array pointer, so this replaces the array
    // the game uses. All 50 entries start false; the true ones at 0, 3 and 7 can only come back
    // from the file.
    keys = std::make_shared<std::vector<bool>>(50);
    save->LoadParametr();

    EXPECT_EQ(AllScore::_LevelIndex, 3);
    EXPECT_EQ(AllScore::CurentPlayerHelth, 2);
    EXPECT_EQ(*AllScore::_leveldetaleGet, (std::vector<int>{0, 10, 8, 4, 0, 0}));
    EXPECT_EQ(*AllScore::_saveOnLevel, (std::vector<bool>{false, true, true, true, false, false}));
    EXPECT_EQ(*keys, savedKeys);
    EXPECT_EQ(AllScore::Fanaric, 1);
    EXPECT_TRUE(AllScore::_ghostTutorialOk);
    EXPECT_TRUE(AllScore::_ghostOK);
    EXPECT_EQ(AllScore::_ghostTimer, 7.25f);
    EXPECT_EQ(AllScore::_ghostKristall, 2);
    EXPECT_FALSE(AllScore::_pauseButton);
    EXPECT_FALSE(AllScore::_PlayerDiedAll) << "recording the level cleared it before the write";
    EXPECT_EQ(*AllScore::_zaglushkaDerev, (std::vector<bool>{true, false}));
    EXPECT_EQ(AllScore::_detaleNameInventar->items(), std::vector<std::string>{"Detal_hand"});
    ASSERT_EQ(AllScore::_dict->count(), 3);
    EXPECT_NE(AllScore::_dict, dict) << "the objects read from the file become the global ones";
    // Level 2 must hold the registry's item and not the one from populate, which shows that the
    // recording reached the file. The double dereference compares the values of the items, not
    // their addresses.
    EXPECT_EQ(*(*AllScore::_dict->find(2))->items()[0], game::PrefGo(2, true, "KeyRoom", engine::Vec3{1.5f, 0, -2}));
    EXPECT_EQ(*(*AllScore::_plspPoint->find(2))->items()[0], game::PlayerSpaunPoint(2, engine::Vec3{4, 5, 6}));
    // The registry does not touch the plugs, so level 3 still has the one populate made.
    EXPECT_EQ(*(*AllScore::_doorzaglushaka->find(3))->items()[0], game::DoorZaglushka(3, 1, true, 0));
    EXPECT_TRUE(AllScore::_vectest->empty()) << "nothing fills the loose-detail positions";

    // Capacities, change counters and bucket counts came back too: the same bytes again.
    world->destroy(registry.object());
    // EmptyLevel takes the place of the fake registry because it records nothing. The fake would
    // put newly built lists into level 2, and the second file would no longer show what the load
    // itself restored. The step comes before the save so that the destroyed registry is gone when
    // a recorder is looked up.
    enterLevel();
    world->step(0.02f);
    save->SaveParametr();
    EXPECT_EQ(readBytes(progressFile()), first);
}

TEST_F(SaveLoadTest, FirstStartWithoutFilesChangesNothing) {
    engine::LogCapture log;
    auto saveOnLevel = AllScore::_saveOnLevel;
    save->LoadParametr();
    save->LoadMenu();
    // Compares the pointers: a load without a file must not even swap in an equal array.
    EXPECT_EQ(AllScore::_saveOnLevel, saveOnLevel);
    EXPECT_EQ(AllScore::CurentPlayerHelth, 3);
    EXPECT_EQ(AllScore::_moseSpeed, 0.5f);
    EXPECT_EQ(log.text(), "");
    EXPECT_TRUE(savedFiles().empty()) << "reading creates nothing";
    // No level has been entered in this test. The menu settings, unlike the progress, are written
    // without one.
    save->SaveMenu();
    EXPECT_EQ(savedFiles(), (std::vector<std::string>{"savemenu.sv"}));
}

TEST_F(SaveLoadTest, DebugKeysWriteAndReadTheProgress) {
    enterLevel();
    auto& in = engine::input(*world);
    AllScore::_LevelIndex = 2;
    in.setKey(engine::Key::O, true);
    world->step(0.02f);
    // The key is down for one frame and released in the next, so the write is not repeated when P
    // is tested.
    in.setKey(engine::Key::O, false);
    world->step(0.02f);
    ASSERT_TRUE(std::filesystem::exists(progressFile()));
    // Differs from the saved 2, so the value seen after P can only be the one read from the file.
    AllScore::_LevelIndex = 5;
    in.setKey(engine::Key::P, true);
    world->step(0.02f);
    EXPECT_EQ(AllScore::_LevelIndex, 2);
}

TEST_F(SaveLoadTest, AFailureWhileGatheringKeepsThePreviousFile) {
    auto& registry = world->createObject("Level").addComponent<FakeRegistry>();
    // This save succeeds and gives the file that the two failing saves below must leave alone.
    save->SaveParametr();
    std::vector<std::uint8_t> before = readBytes(progressFile());
    registry.fails = true;
    // Changes the state after the good save. Were a refused save written all the same, its bytes
    // would differ from before.
    AllScore::_LevelIndex = 4;
    engine::LogCapture log;
    save->SaveParametr();
    EXPECT_EQ(readBytes(progressFile()), before);
    EXPECT_TRUE(log.contains("the progress was not saved")) << log.text();
    EXPECT_EQ(savedFiles(), (std::vector<std::string>{"saveses.sv"}));

    // The registry works again, so the vanished detail is the only thing left that can stop the
    // save. _LevelIndex is still 4, which keeps a wrongly written file recognisable.
    registry.fails = false;
    engine::SceneObject& gone = world->createObject("Detail");
    // The list keeps a reference to an object that is destroyed next. Gathering then meets an
    // entry it cannot resolve and has to give up the whole save instead of skipping that entry.
    AllScore::_detaleFree->add(gone.ref());
    world->destroy(gone);
    world->step(0.02f);
    save->SaveParametr();
    EXPECT_EQ(readBytes(progressFile()), before) << "a loose detail that no longer exists";
}

// ---- damaged and foreign files ----

struct BadFile {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    // A function and not the bytes themselves, so the golden files are read when the test runs and
    // not while the static table is built.
    std::function<std::vector<std::uint8_t>()> bytes;
    const char* error;  // part of the logged reason
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of BadFile. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }

// Replaces every occurrence and goes on searching behind the inserted text, so a replacement that
// contains the searched text is not replaced again. The searched text must not be empty. The
// callers here swap names of equal length, which keeps the string lengths stored in the stream
// correct and changes nothing but the name.
std::vector<std::uint8_t> replaced(std::vector<std::uint8_t> b, const std::string& from, const std::string& to) {
    std::string s(b.begin(), b.end());
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
    return {s.begin(), s.end()};
}

// Each expected text is the part of the log that tells this damage from the others. In the first
// case a string of 331 bytes met at byte 2773 would run past byte 3100, but only 3000 bytes are
// left.
const BadFile kBadFiles[] = {
    {"Truncated", [] { auto g = golden("populated"); g.resize(3000); return g; }, "byte 2773: a string of 331 bytes"},
    {"Empty", [] { return std::vector<std::uint8_t>{}; }, "byte 0: the file is empty"},
    {"Garbage",
     [] {
         // A fixed seed gives the same 400 bytes in each run.
         std::mt19937 rng(5);
         std::vector<std::uint8_t> b(400);
         for (auto& x : b) x = static_cast<std::uint8_t>(rng());
         // A BinaryFormatter stream begins with a zero byte, the type of its header record. A
         // non-zero value here rules that out whatever the generator produced.
         b[0] = 0x41;
         return b;
     },
     "not a BinaryFormatter stream"},
    {"MenuRecordInstead", [] { return golden("menu"); }, "expected an object of SaveLoad+PlayerDataV, found an object of SaveLoad+Datamenu"},
    {"AnotherLibrary", [] { return replaced(golden("fresh"), "Morvaneth", "Morvanetx"); }, "from the library Morvanetx"},
    {"RenamedMember", [] { return replaced(golden("fresh"), "_LevelIndexVs", "_LevelIndexVx"); }, "the member _LevelIndexVs is missing"},
    {"TooFewLevels",
     [] {
         auto g = golden("fresh");
         // The first bool[6] (_saveOnLevelVs) written as bool[3]: same bytes after it shift.
         std::string s(g.begin(), g.end());
         // The length 10 is given because the literal contains zero bytes, at which a plain C
         // string would end.
         std::size_t at = s.find(std::string("\x0F\x03\x00\x00\x00\x06\x00\x00\x00\x01", 10));
         EXPECT_NE(at, std::string::npos);
         // Overwrites 13 bytes, the 10 of the array's head and its first three entries, with a
         // head that announces 3 entries and three false ones. The erase then drops the other
         // three entries, so 16 bytes become 13 and the next record starts where the reader
         // expects it.
         s.replace(at, 13, std::string("\x0F\x03\x00\x00\x00\x03\x00\x00\x00\x01\x00\x00\x00", 13));
         s.erase(at + 13, 3);
         return std::vector<std::uint8_t>(s.begin(), s.end());
     },
     "_saveOnLevelVs has 3 entries, 6 are needed"},
};

class DamagedProgressFile : public statetest::StateFixture, public ::testing::WithParamInterface<BadFile> {};

TEST_P(DamagedProgressFile, IsIgnoredAndLoggedWithTheFileAndTheReason) {
    writeBytes(progressFile(), GetParam().bytes());
    // Neither the start-up values (0 and 3) nor those of the populated file (3 and 2), so both a
    // reset and a partly applied file would show.
    AllScore::_LevelIndex = 4;
    AllScore::CurentPlayerHelth = 1;
    // The pointers are kept so that a load which swaps in new objects before it fails would be
    // noticed.
    auto dict = AllScore::_dict;
    auto keysBefore = keys;
    engine::LogCapture log;
    save->LoadParametr();
    EXPECT_EQ(AllScore::_LevelIndex, 4);
    EXPECT_EQ(AllScore::CurentPlayerHelth, 1);
    EXPECT_EQ(AllScore::_dict, dict);
    EXPECT_EQ(keys, keysBefore);
    EXPECT_TRUE(log.contains(progressFile().string())) << log.text();
    EXPECT_TRUE(log.contains(GetParam().error)) << log.text();
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedProgressFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveLoadTest, AProgressRecordInTheMenuFileIsIgnored) {
    // A sound stream with the wrong record in it: it must be refused for its type, not for damage.
    writeBytes(menuFile(), golden("fresh"));
    AllScore::_moseSpeed = 0.9f;
    engine::LogCapture log;
    save->LoadMenu();
    EXPECT_EQ(AllScore::_moseSpeed, 0.9f);
    EXPECT_TRUE(log.contains("expected an object of SaveLoad+Datamenu")) << log.text();
}

TEST(SaveFiles, WriteWholeOrNotAtAll) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time apart. This test has no fixture, so it
    // clears and removes the folder itself.
    fs::path dir = fs::temp_directory_path() / ("morv-savefiles-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::vector<std::uint8_t> a{1, 2, 3}, b{4, 5};
    // An empty string means success. The folder deep does not exist yet and is created on the way.
    EXPECT_EQ(game::writeFileAtomically((dir / "deep" / "f.sv").string(), a), "");
    EXPECT_EQ(readBytes(dir / "deep" / "f.sv"), a);
    // The new content is shorter than the old, so writing over the old bytes in place would leave
    // {4, 5, 3}.
    EXPECT_EQ(game::writeFileAtomically((dir / "deep" / "f.sv").string(), b), "");
    EXPECT_EQ(readBytes(dir / "deep" / "f.sv"), b);
    writeBytes(dir / "file", a);
    // Here the parent folder is a regular file, so no folder can be made. The error comes back as
    // text and that file keeps its bytes.
    std::string error = game::writeFileAtomically((dir / "file" / "f.sv").string(), b);
    EXPECT_NE(error.find("cannot create the folder"), std::string::npos) << error;
    EXPECT_EQ(readBytes(dir / "file"), a);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir / "deep")) ++entries;
    // Only f.sv is left after two writes: no temporary file, and no backup made at this level
    // either.
    EXPECT_EQ(entries, 1u);
    fs::remove_all(dir);
}

}  // namespace
