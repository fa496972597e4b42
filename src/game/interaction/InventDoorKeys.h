// InventDoorKeys: the key flags, one process-wide array of 50 booleans made once per run.
// Flag k is key k; flag 0 is set whenever an InventDoorKeys first becomes active and never
// cleared, so a lock with index 0 needs no key. The progress file stores the array object
// itself, so loading a save replaces it (setArray) rather than copying into it.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Registry;
}

namespace game {

class InventDoorKeys : public engine::Component {
public:
    static constexpr int kCount = 50;
    static inline std::shared_ptr<std::vector<bool>> keys;  // made on first use

    // The array object, made (all false) on first use.
    static const std::shared_ptr<std::vector<bool>>& array();
    // Takes `a` as the key array; one that is too short is lengthened to 50 flags.
    static void setArray(std::shared_ptr<std::vector<bool>> a);
    // Flag `i`; an index outside 0..49 reads false and is never written.
    static bool key(int i);
    static void setKey(int i, bool on);
    // Clears flags 1 to 49; flag 0 stays.
    static void RessetKeyLevel();

    void onStart() override;
};

void describeInventDoorKeys(engine::Registry& r);

}  // namespace game
