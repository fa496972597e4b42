// Saves a player can trust: the previous good file kept as a backup and read when the file is
// damaged (the damaged one kept aside), values that cannot be right clamped with the field
// named, nothing written outside the level, a safe temporary file, and a save loop killed at
// any moment leaving each file whole, either the old one or the new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "StateFixture.h"
#include "game/state/SaveChecks.h"
#include "game/state/SaveCodec.h"
#include "game/state/SaveFiles.h"

namespace {

using game::AllScore;
using statetest::golden;
using statetest::readBytes;
using statetest::writeBytes;
namespace fs = std::filesystem;

class SaveRecovery : public statetest::StateFixture {
protected:
    fs::path backup() const { return progressFile().string() + ".bak"; }
    fs::path setAside() const { return progressFile().string() + ".bad"; }
    std::vector<std::uint8_t> progressWith(int levelIndex) {
        AllScore::_LevelIndex = levelIndex;
        save->SaveParametr();
        return readBytes(progressFile());
    }
};

TEST_F(SaveRecovery, WithoutALevelTheProgressFileIsKept) {
    writeBytes(progressFile(), golden("populated"));
    AllScore::_LevelIndex = 0;  // what leaving the main menu's pause menu once wrote
    engine::LogCapture log;
    save->SaveParametr();
    EXPECT_EQ(readBytes(progressFile()), golden("populated")) << "Continue survives";
    EXPECT_TRUE(log.contains("the progress was not saved: no level is loaded")) << log.text();
}

TEST_F(SaveRecovery, EachSaveKeepsThePreviousGoodFileAsItsBackup) {
    enterLevel();
    std::vector<std::uint8_t> first = progressWith(1);
    EXPECT_FALSE(fs::exists(backup())) << "nothing to keep yet";
    std::vector<std::uint8_t> second = progressWith(2);
    EXPECT_EQ(readBytes(backup()), first);
    progressWith(2);
    EXPECT_EQ(readBytes(backup()), first) << "the same bytes again replace nothing";
    writeBytes(progressFile(), {1, 2, 3});
    progressWith(3);
    EXPECT_EQ(readBytes(backup()), first) << "a damaged file never becomes the backup";
}

TEST_F(SaveRecovery, ADamagedFileIsSetAsideAndTheBackupRead) {
    enterLevel();
    std::vector<std::uint8_t> good = progressWith(1);
    progressWith(2);
    std::vector<std::uint8_t> damaged = readBytes(progressFile());
    damaged.resize(damaged.size() / 2);
    writeBytes(progressFile(), damaged);
    AllScore::_LevelIndex = 0;
    engine::LogCapture log;
    save->LoadParametr();
    EXPECT_EQ(AllScore::_LevelIndex, 1) << "the backup's progress";
    EXPECT_TRUE(save->restoredFromBackup());
    EXPECT_EQ(readBytes(setAside()), damaged) << "the damaged file is kept";
    EXPECT_EQ(readBytes(progressFile()), good) << "the backup is put back in its place";
    EXPECT_TRUE(log.contains("cannot be read and is ignored")) << log.text();
    EXPECT_TRUE(log.contains("restored from its backup")) << log.text();

    // Damaged without a backup: set aside, the state unchanged.
    fs::remove(backup());
    writeBytes(progressFile(), damaged);
    AllScore::_LevelIndex = 4;
    save->LoadParametr();
    EXPECT_EQ(AllScore::_LevelIndex, 4);
    EXPECT_FALSE(save->restoredFromBackup());
    EXPECT_FALSE(fs::exists(progressFile()));
}

TEST_F(SaveRecovery, ADamagedMenuFileIsRecoveredToo) {
    AllScore::PrivasilinkOk = true;
    save->SaveMenu();
    AllScore::_moseSpeed = 0.8f;
    save->SaveMenu();
    writeBytes(menuFile(), golden("fresh"));  // a progress record where the menu's should be
    AllScore::initialize();
    engine::LogCapture log;
    save->LoadMenu();
    EXPECT_TRUE(AllScore::PrivasilinkOk) << "the privacy choice is not asked again";
    EXPECT_EQ(AllScore::_moseSpeed, 0.5f) << "the backup is the file before the last";
    EXPECT_TRUE(log.contains("expected an object of SaveLoad+Datamenu")) << log.text();
}

// Every truncation and many byte changes of a populated file, with a good backup beside it:
// each is read as it is (a change in a value) or recovered from the backup, never lost.
TEST_F(SaveRecovery, DamagedSavesAreRecoveredFromTheBackup) {
    const std::vector<std::uint8_t> populated = golden("populated");
    std::vector<std::vector<std::uint8_t>> damaged;
    for (std::size_t n = 0; n < populated.size(); n += 149) damaged.emplace_back(populated.begin(), populated.begin() + n);
    std::mt19937 rng(19);
    for (int i = 0; i < 120; ++i) {
        auto b = populated;
        b[rng() % b.size()] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
        damaged.push_back(b);
    }
    int recovered = 0, readAsIs = 0;
    for (const auto& bytes : damaged) {
        writeBytes(backup(), golden("fresh"));
        writeBytes(progressFile(), bytes);
        AllScore::_LevelIndex = 5;
        engine::LogCapture log;
        save->LoadParametr();
        if (save->restoredFromBackup()) {
            ++recovered;
            EXPECT_EQ(AllScore::_LevelIndex, 0) << "the fresh backup's";
            EXPECT_EQ(readBytes(setAside()), bytes);
        } else {
            ++readAsIs;
            EXPECT_NE(AllScore::_LevelIndex, 5) << "read: the file's own values";
        }
        fs::remove(setAside());
    }
    std::cout << "damaged saves: " << damaged.size() << " tried, " << recovered << " recovered from the backup, " << readAsIs
              << " read as they are\n";
    EXPECT_EQ(recovered + readAsIs, static_cast<int>(damaged.size()));
    EXPECT_GT(recovered, 60);
}

// Values that read correctly but cannot be right are clamped, each with a line naming it.
TEST_F(SaveRecovery, ImpossibleValuesAreClampedWithTheFieldNamed) {
    std::string error;
    auto record = game::readProgressRecord(golden("populated"), error);
    ASSERT_TRUE(record) << error;
    record->_LevelIndexVs = 7;                                   // beyond the build list (6 scenes here)
    (*record->_leveldetaleGetVs)[2] = 131076;                    // a flipped bit; level 2 needs 8
    record->CurentPlayerHelthSv = -2;
    record->_ghostKristall = -1;
    record->_ghostTimer = std::nanf("");
    (*record->_playerPoss->find(1))->set(0, std::make_shared<game::PlayerSpaunPoint>(1, engine::Vec3{NAN, 0, 0}));
    auto& item = (*record->_diction->find(3))->items()[0];
    item->_detalFree = true;
    item->_svY = INFINITY;
    writeBytes(progressFile(), game::writeProgressRecord(*record, error));
    engine::LogCapture log;
    save->LoadParametr();
    EXPECT_EQ(AllScore::_LevelIndex, 0);
    EXPECT_EQ((*AllScore::_leveldetaleGet)[2], 8);
    EXPECT_EQ((*AllScore::_leveldetaleGet)[1], 10) << "a good value stays";
    EXPECT_EQ(AllScore::CurentPlayerHelth, 0);
    EXPECT_EQ(AllScore::_ghostKristall, 0);
    EXPECT_EQ(AllScore::_ghostTimer, 0);
    EXPECT_TRUE((*AllScore::_plspPoint->find(1))->empty()) << "the player starts at the spawn point";
    EXPECT_FALSE((*AllScore::_dict->find(3))->items()[0]->_detalFree) << "the item goes back to its spawn point";
    for (const char* field : {"_LevelIndexVs is 7", "_leveldetaleGetVs[2] is 131076", "CurentPlayerHelthSv is -2",
                              "_ghostKristall is -1", "_ghostTimer is nan", "_playerPoss[1][0]", "_diction[3][0]"}) {
        EXPECT_TRUE(log.contains(std::string("SaveLoad+PlayerDataV.") + field)) << field << "\n" << log.text();
    }
    EXPECT_FALSE(save->restoredFromBackup()) << "clamped, not refused";
}

TEST(SaveMenuValues, ImpossibleSensitivityIsClamped) {
    const std::pair<float, float> cases[] = {{NAN, 0.5f}, {-3, 0}, {1e9f, 10}, {0.7f, 0.7f}};
    for (auto [read, used] : cases) {
        game::SaveLoad::Datamenu m{read, true, false};
        auto lines = game::checkMenuValues(m);
        EXPECT_EQ(m._moseSpeed, used);
        EXPECT_EQ(lines.empty(), read == used) << read;
    }
}

// ---- the temporary file ----

TEST(SaveFiles, TheTemporaryNameNeverLeadsElsewhere) {
    fs::path dir = fs::temp_directory_path() / ("morv-savetmp-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path target = dir / "saveses.sv";
    const fs::path victim = dir / "victim";
    writeBytes(victim, {9, 9, 9});
    // A link at this process's temporary name, and stale files of writers long gone.
    fs::create_symlink(victim, target.string() + ".tmp-" + std::to_string(::getpid()));
    writeBytes(target.string() + ".tmp-999999999", {7});
    writeBytes(target.string() + ".tmp-notapid", {7});
    EXPECT_EQ(game::writeFileAtomically(target.string(), std::vector<std::uint8_t>{1, 2}), "");
    EXPECT_EQ(readBytes(target), (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(readBytes(victim), (std::vector<std::uint8_t>{9, 9, 9})) << "the link's target is untouched";
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"saveses.sv", "saveses.sv.tmp-notapid", "victim"}))
        << "stale temporaries are removed, other files kept";
    fs::remove_all(dir);
}

// ---- killed while saving ----

// The save loop in a child process, killed at a random moment, again and again. Afterwards the
// progress file and its backup are each whole: one of the records written, never a mixture.
// MORV_SAVE_KILLS sets the number of kills (scripts/save-kill-test runs many).
TEST_F(SaveRecovery, KilledWhileSavingEachFileIsWholeAndOldOrNew) {
    enterLevel();
    const int kills = std::getenv("MORV_SAVE_KILLS") ? std::atoi(std::getenv("MORV_SAVE_KILLS")) : 12;
    std::vector<std::vector<std::uint8_t>> written;
    for (int level = 1; level <= 3; ++level) written.push_back(progressWith(level));
    std::mt19937 rng(12);
    int whole = 0;
    for (int k = 0; k < kills; ++k) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::LogCapture quiet;
            for (int i = 0;; ++i) progressWith(1 + i % 3);
        }
        ::usleep(200 + rng() % 20000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        bool ok = true;
        for (const fs::path& f : {progressFile(), backup()}) {
            std::vector<std::uint8_t> now = readBytes(f);
            bool known = std::find(written.begin(), written.end(), now) != written.end();
            EXPECT_TRUE(known) << f << " after kill " << k << ": " << now.size() << " bytes";
            ok = ok && known;
        }
        whole += ok;
    }
    std::cout << "kills: " << kills << " tried, " << whole << " left every file whole\n";
    EXPECT_EQ(whole, kills);
}

}  // namespace
