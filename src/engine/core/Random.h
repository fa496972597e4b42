// The seeded uniform random source. The same seed gives the same sequence on every platform:
// the generator is our own (xoshiro128**), not the standard library's distributions, whose
// results differ between library implementations.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint32_t next();
    // A float in [0, 1].
    float value();
    // A float in [min, max] (inclusive, as level designers expect of a range).
    float range(float min, float max);
    // An int in [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive);

private:
    uint32_t s_[4];
};

}  // namespace engine
