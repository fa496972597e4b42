/*
 * Hands out and takes back slots through a free list linked by nextFree, where 0 ends the list
 * because slot 0 is reserved for the null handle.
 */
#include "engine/core/Handle.h"

namespace engine::detail {

Handle HandleTable::add(Object* o) {
    uint32_t index;
    if (freeHead != 0) {
        index = freeHead;
        freeHead = slots[index].nextFree;
    } else {
        index = uint32_t(slots.size());
        slots.push_back(Slot{});
    }
    slots[index].ptr = o;
    slots[index].nextFree = 0;
    return Handle{index, slots[index].generation};
}

void HandleTable::remove(Handle h) {
    if (h.index == 0 || h.index >= slots.size()) return;
    Slot& s = slots[h.index];
    if (s.generation != h.generation) return;
    s.ptr = nullptr;
    // On wrap-around the counter skips 0, the generation a default Handle carries.
    if (++s.generation == 0) s.generation = 1;
    s.nextFree = freeHead;
    freeHead = h.index;
}

}  // namespace engine::detail
