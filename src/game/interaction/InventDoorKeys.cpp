/*
 * Keeps the process-wide key flags behind range-checked access; array() creates or lengthens the
 * storage when needed.
 */
#include "game/interaction/InventDoorKeys.h"

#include "engine/core/Registry.h"

namespace game {

const std::shared_ptr<std::vector<bool>>& InventDoorKeys::array() {
    if (!keys) keys = std::make_shared<std::vector<bool>>(size_t(kCount), false);
    if (keys->size() < size_t(kCount)) keys->resize(size_t(kCount), false);
    return keys;
}

// The caller's array object is shared, not copied. A null pointer is replaced by a fresh array
// with all flags false.
void InventDoorKeys::setArray(std::shared_ptr<std::vector<bool>> a) {
    keys = std::move(a);
    array();
}

bool InventDoorKeys::key(int i) {
    if (i < 0 || i >= kCount) return false;
    return (*array())[size_t(i)];
}

void InventDoorKeys::setKey(int i, bool on) {
    if (i < 0 || i >= kCount) return;
    (*array())[size_t(i)] = on;
}

void InventDoorKeys::RessetKeyLevel() {
    auto& a = *array();
    // Starts at 1 because an opened door has its lock index set to 0 and relies on flag 0.
    for (size_t i = 1; i < a.size(); ++i) a[i] = false;
}

void InventDoorKeys::onStart() { setKey(0, true); }

void describeInventDoorKeys(engine::Registry& r) {
    r.type<InventDoorKeys>("InventDoorKeys");
    r.staticClass("InventDoorKeys", [](engine::StaticClassBuilder& s) {
        s.field("keys", &InventDoorKeys::keys).op("RessetKeyLevel", &InventDoorKeys::RessetKeyLevel);
    });
}

}  // namespace game
