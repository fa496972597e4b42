/*
 * Repairs decoded save records in place: a value outside what the game can use is replaced, and a
 * line about it is added to the returned list. Problems gathers those lines, so an empty result
 * means that nothing was changed. Null arrays, maps, lists and items are passed over without a
 * line.
 */
#include "game/state/SaveChecks.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace game {
namespace {

class Problems {
public:
    template <class T, class U>
    void clamp(const std::string& field, T& value, U low, U high) {
        // The bounds are cast to the field's type, and low must not exceed high. A NaN would come
        // back unchanged, so float fields are tested with isfinite first. Reading 9 with bounds 0
        // and 5 stores 5 and adds one line; reading 4 adds none.
        T used = std::clamp<T>(value, static_cast<T>(low), static_cast<T>(high));
        if (used != value) note(field, value, used);
        value = used;
    }
    template <class T, class U>
    void note(const std::string& field, const T& read, const U& used) {
        std::ostringstream s;
        s << field << " is " << read << ", which cannot be right; " << used << " is used";
        lines.push_back(s.str());
    }
    std::vector<std::string> lines;
};

bool finite(float a, float b, float c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); }

}  // namespace

std::vector<std::string> checkProgressValues(SaveLoad::PlayerDataV& r, int sceneCount, const std::vector<int>& levelNeeds,
                                             int fullHealth) {
    Problems p;
    const std::string root = "SaveLoad+PlayerDataV.";
    // A level to continue from is a scene of the build list; 0 means nothing to continue.
    if (r._LevelIndexVs < 0 || r._LevelIndexVs >= sceneCount) {
        p.note(root + "_LevelIndexVs", r._LevelIndexVs, "0 (nothing to continue; the build list has " +
                                                             std::to_string(sceneCount) + " scenes)");
        r._LevelIndexVs = 0;
    }
    if (r._leveldetaleGetVs) {
        auto& got = *r._leveldetaleGetVs;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // An index past the end of levelNeeds needs nothing, so its count becomes 0. With a
            // need of 6, a count of 9 becomes 6. The max keeps a negative need from putting the
            // upper bound below the lower one.
            const int need = i < levelNeeds.size() ? levelNeeds[i] : 0;
            // A level is over when its count reaches the need: it cannot pass it.
            p.clamp(root + "_leveldetaleGetVs[" + std::to_string(i) + "]", got[i], 0, std::max(need, 0));
        }
    }
    p.clamp(root + "CurentPlayerHelthSv", r.CurentPlayerHelthSv, 0, fullHealth);
    p.clamp(root + "_ghostKristall", r._ghostKristall, 0, 1000000);
    if (!std::isfinite(r._ghostTimer)) {
        p.note(root + "_ghostTimer", r._ghostTimer, 0);
        r._ghostTimer = 0;
    }
    // A saved position that is not a place: the player starts at the level's spawn point.
    if (r._playerPoss) {
        r._playerPoss->forEach([&](const int& level, const std::shared_ptr<SpawnPointList>& list) {
            if (!list) return;
            // Runs from the back because removeAt shifts the later items, which have been visited
            // by then. The test comes before the decrement, so three items give 2, 1, 0 and an
            // empty list ends at once without wrapping.
            for (std::size_t i = list->items().size(); i-- > 0;) {
                const auto& point = list->items()[i];
                if (point && !finite(point->PlPonitX, point->PlPonitY, point->PlPonitZ)) {
                    p.note(root + "_playerPoss[" + std::to_string(level) + "][" + std::to_string(i) + "]",
                           "not a position", "the level's spawn point");
                    list->removeAt(i);
                }
            }
        });
    }
    // An item lying at a position that is not a place goes back to its spawn point.
    if (r._diction) {
        r._diction->forEach([&](const int& level, const std::shared_ptr<PrefGoList>& list) {
            if (!list) return;
            // Items are reset and not removed, so a forward loop will do and the indices in the
            // messages stay true.
            for (std::size_t i = 0; i < list->items().size(); ++i) {
                const auto& item = list->items()[i];
                if (item && item->_detalFree && !finite(item->_svX, item->_svY, item->_svZ)) {
                    p.note(root + "_diction[" + std::to_string(level) + "][" + std::to_string(i) + "]._svX",
                           "not a position", "its spawn point");
                    item->_detalFree = false;
                    item->_svX = item->_svY = item->_svZ = 0;
                }
            }
        });
    }
    return p.lines;
}

std::vector<std::string> checkMenuValues(SaveLoad::Datamenu& m) {
    Problems p;
    // Must come before the clamp, which cannot replace a NaN. After it, -3 becomes 0 and 25
    // becomes 10.
    if (!std::isfinite(m._moseSpeed)) {
        p.note("SaveLoad+Datamenu._moseSpeed", m._moseSpeed, 0.5f);
        m._moseSpeed = 0.5f;
    }
    p.clamp("SaveLoad+Datamenu._moseSpeed", m._moseSpeed, 0.0f, 10.0f);
    return p.lines;
}

}  // namespace game
