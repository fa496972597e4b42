// The .NET bookkeeping of List and Dictionary, against what Mono 6.8's own collections report
// for the same sequences of changes (capacity, change counter, bucket count, entry order).
#include <gtest/gtest.h>

#include <functional>

#include "nrbf/Collections.h"

namespace {

using Dict = nrbf::Dictionary<int, int>;

// Collects keys in the order forEach visits them, so the tests can see which slot each entry took.
std::vector<int> keys(const Dict& d) {
    std::vector<int> k;
    d.forEach([&](int key, int) { k.push_back(key); });
    return k;
}

// The three numbers describe the state after the change, and they build on every earlier step, so
// inserting or moving a step shifts the expectations of those after it.
struct DictStep {
    const char* what;
    std::function<void(Dict&)> change;
    std::int32_t version;
    std::int32_t hashSize;
    std::vector<int> order;
};

// One dictionary through all steps, in order, as Mono reported them.
TEST(Dictionary, FollowsTheDotNetBookkeeping) {
    // Slot reuse, traced: from {1, 5, 3, 4}, removing 1 and then 3 frees slots 0 and 2. The next
    // add, 6, takes slot 2 and 7 takes slot 0, giving {7, 5, 6, 4}. Two removals and two adds
    // raise the version from 8 to 12.
    const std::vector<DictStep> steps = {
        {"Clear on a new dictionary", [](Dict& d) { d.clear(); }, 1, 0, {}},
        {"Clear again", [](Dict& d) { d.clear(); }, 2, 0, {}},
        {"Remove from an empty one", [](Dict& d) { d.remove(3); }, 2, 0, {}},
        {"three adds", [](Dict& d) { d.set(1, 1); d.set(2, 2); d.set(3, 3); }, 5, 3, {1, 2, 3}},
        {"the fourth add grows the buckets", [](Dict& d) { d.set(4, 4); }, 6, 7, {1, 2, 3, 4}},
        {"a removed slot is reused", [](Dict& d) { d.remove(2); d.set(5, 5); }, 8, 7, {1, 5, 3, 4}},
        {"the last freed slot first", [](Dict& d) { d.remove(1); d.remove(3); d.set(6, 6); d.set(7, 7); }, 12, 7, {7, 5, 6, 4}},
        {"replacing a value counts", [](Dict& d) { d.set(7, 70); }, 13, 7, {7, 5, 6, 4}},
        {"Add of a present key changes nothing", [](Dict& d) { EXPECT_FALSE(d.add(7, 1)); }, 13, 7, {7, 5, 6, 4}},
        {"Remove of a missing key changes nothing", [](Dict& d) { EXPECT_FALSE(d.remove(99)); }, 13, 7, {7, 5, 6, 4}},
        {"eight entries", [](Dict& d) { for (int k = 10; k < 14; ++k) d.set(k, k); }, 17, 17, {7, 5, 6, 4, 10, 11, 12, 13}},
        {"Clear keeps the buckets", [](Dict& d) { d.clear(); }, 18, 17, {}},
    };
    Dict d;
    for (const DictStep& s : steps) {
        s.change(d);
        EXPECT_EQ(d.version(), s.version) << s.what;
        EXPECT_EQ(d.hashSize(), s.hashSize) << s.what;
        EXPECT_EQ(keys(d), s.order) << s.what;
        EXPECT_EQ(d.count(), static_cast<std::int32_t>(s.order.size())) << s.what;
    }
    EXPECT_EQ(d.find(7), nullptr);
}

TEST(Dictionary, BucketsGrowAt4_8_18_38_90_198Entries) {
    Dict d;
    std::vector<std::pair<int, std::int32_t>> growth;
    std::int32_t last = 0;
    // Growth comes with the add that finds the table full: 3 buckets hold three entries, and the
    // fourth moves to 7. The loop ends at 432, one past 431, so that the last growth is seen.
    for (int n = 1; n <= 432; ++n) {
        d.set(n, n);
        // Records a pair only when the bucket count changes, updating last in the same expression.
        if (d.hashSize() != last) growth.emplace_back(n, last = d.hashSize());
    }
    EXPECT_EQ(growth, (std::vector<std::pair<int, std::int32_t>>{
                          {1, 3}, {4, 7}, {8, 17}, {18, 37}, {38, 89}, {90, 197}, {198, 431}, {432, 919}}));
}

TEST(Dictionary, RestoresLikeDeserialization) {
    // The arguments are the pairs, the bucket count and the version. Pairs keep their given order,
    // so 5 stays ahead of 1.
    auto d = Dict::restore({{5, 50}, {1, 10}}, 3, 12);
    ASSERT_TRUE(d);
    EXPECT_EQ(keys(*d), (std::vector<int>{5, 1}));
    EXPECT_EQ(d->version(), 12);
    EXPECT_EQ(d->hashSize(), 3);
    EXPECT_EQ(Dict::restore({{1, 1}}, 4, 0)->hashSize(), 7) << "a bucket count is taken up to a prime";
    EXPECT_EQ(Dict::restore({{1, 1}, {2, 2}, {3, 3}, {4, 4}}, 3, 0)->hashSize(), 7) << "more pairs than buckets";
    EXPECT_EQ(Dict::restore({}, 0, 2)->hashSize(), 0);
    EXPECT_FALSE(Dict::restore({{1, 1}, {1, 2}}, 3, 0)) << "a repeated key";
    EXPECT_FALSE(Dict::restore({{1, 1}}, 0, 0)) << "pairs without buckets";
    EXPECT_FALSE(Dict::restore({}, -1, 0));
}

TEST(HashPrime, TableAndBeyond) {
    EXPECT_EQ(nrbf::hashPrime(0), 3);
    EXPECT_EQ(nrbf::hashPrime(8), 11);
    // Expansion doubles first and then takes a prime at or above that: 3 gives 6, then 7. The
    // larger case works the same way, from 14398738 up to 14398753.
    EXPECT_EQ(nrbf::expandedHashPrime(3), 7);
    EXPECT_EQ(nrbf::expandedHashPrime(7199369), 14398753);
}

TEST(List, CapacityAndChangeCounter) {
    nrbf::List<int> l;
    EXPECT_EQ(l.capacity(), 0);
    l.add(1);
    EXPECT_EQ(l.capacity(), 4);
    EXPECT_EQ(l.version(), 1);
    // With these the list holds six items: the fifth add overall outgrows capacity 4 and doubles
    // it to 8.
    for (int i = 0; i < 5; ++i) l.add(i);
    EXPECT_EQ(l.capacity(), 8);
    EXPECT_EQ(l.version(), 6);
    l.removeAt(0);
    l.set(0, 9);
    EXPECT_EQ(l.version(), 8);
    // The adds left {1, 0, 1, 2, 3, 4}; removing index 0 shifts the rest down, and set then
    // replaces the leading 0 with 9.
    EXPECT_EQ(l.items(), (std::vector<int>{9, 1, 2, 3, 4}));
    l.clear();
    EXPECT_EQ(l.capacity(), 8) << "Clear keeps the capacity";
    EXPECT_EQ(l.version(), 9);
    nrbf::List<int> empty;
    empty.clear();
    EXPECT_EQ(empty.version(), 1) << "Clear counts even on an empty list";
}

// The arguments are items, capacity and version. A capacity below the item count, or a negative
// one, yields no list.
TEST(List, RestoresOnlyConsistentNumbers) {
    auto l = nrbf::List<int>::restore({1, 2}, 4, 7);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->capacity(), 4);
    EXPECT_EQ(l->version(), 7);
    EXPECT_FALSE(nrbf::List<int>::restore({1, 2, 3}, 2, 0));
    EXPECT_FALSE(nrbf::List<int>::restore({}, -1, 0));
}

}  // namespace
