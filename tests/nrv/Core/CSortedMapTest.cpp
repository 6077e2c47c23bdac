#include "Core/CSortedMap.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace nrv;

TEST(CSortedMap, BehavesLikeAnOrderedMapAndStaysBalanced)
{
    CSortedMap<int, int> map;
    std::map<int, int> reference;
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
        const int key = int(random() % 2000);
        if (random() % 3 == 0) {
            EXPECT_EQ(map.erase(key), reference.erase(key) == 1);
        } else {
            map.obtain(key)->value += 1;
            reference[key] += 1;
        }
    }
    ASSERT_EQ(map.size(), reference.size());
    auto it = reference.begin();
    for (auto* e = map.first(); e; e = map.next(e), ++it) {
        ASSERT_NE(it, reference.end());
        EXPECT_EQ(e->key, it->first);
        EXPECT_EQ(e->value, it->second);
    }
    EXPECT_EQ(it, reference.end());
    EXPECT_LE(map.height(), 16);  // 1.44·log2(2000) ≈ 15.8
}

TEST(CSortedMap, TextKeysCompareAcrossWidths)
{
    CSortedMap<CTextString, int> map;
    map.obtain("beta")->value = 2;
    map.obtain("alpha")->value = 1;
    CTextString wide("alpha");
    wide.widen();
    ASSERT_NE(map.find(wide), nullptr);
    EXPECT_EQ(map.find(wide)->value, 1);
    EXPECT_EQ(map.obtain(wide)->value, 1);  // an existing key keeps its entry
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.first()->key, "alpha");
    EXPECT_EQ(map.find("Alpha"), nullptr);
    map.erase(map.find("alpha"));
    EXPECT_EQ(map.first()->key, "beta");
}
