/*
 * Checks a balanced ordered map against std::map, against a second map filled through another
 * insertion method, and with text keys of different character widths. Contents are compared by
 * walking the entries in key order. Heights are compared too, because a badly balanced tree would
 * still return the right entries.
 */
#include "Core/CSortedMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

using namespace nrv;

TEST(CSortedMap, BehavesLikeAnOrderedMapAndStaysBalanced)
{
    CSortedMap<int, int> map;
    std::map<int, int> reference;
    // The fixed seed repeats the same steps in each run. With 2000 possible keys and 20000 steps,
    // keys come back often, so existing keys are obtained again and absent ones are erased.
    std::mt19937 random(7);
    for (int step = 0; step < 20000; ++step) {
        const int key = int(random() % 2000);
        if (random() % 3 == 0) {
            EXPECT_EQ(map.erase(key), reference.erase(key) == 1);
        } else {
            // A new entry must start at zero, as it does in std::map, or the first increment would
            // already make the two maps differ.
            map.obtain(key)->value += 1;
            reference[key] += 1;
        }
    }
    ASSERT_EQ(map.size(), reference.size());
    auto it = reference.begin();
    for (auto* e = map.first(); e; e = map.next(e), ++it) {
        // Stops before the reference iterator is read past its end, should the map yield too many
        // entries.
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
    // Same letters, but stored in wide characters: the comparison must go by character value, not
    // by the stored bytes.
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

namespace {

std::vector<std::pair<int, int>> entriesByNext(const CSortedMap<int, int>& map)
{
    std::vector<std::pair<int, int>> out;
    for (auto* e = map.first(); e; e = map.next(e))
        out.emplace_back(e->key, e->value);
    return out;
}

// Collects the entries through the map's own traversal, to be compared with the step-by-step walk
// of entriesByNext.
std::vector<std::pair<int, int>> entriesByVisit(const CSortedMap<int, int>& map)
{
    std::vector<std::pair<int, int>> out;
    map.forEachEntry([&out](const auto& e) { out.emplace_back(e.key, e.value); });
    return out;
}

} // namespace

TEST(CSortedMap, AscendingObtainVisitAndCopyAgreeWithObtainAndNext)
{
    struct Case {
        const char* text;
        std::vector<int> keys;
    };
    std::vector<int> shuffled(300);
    for (int i = 0; i < 300; ++i)
        shuffled[std::size_t(i)] = i;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(11));
    std::vector<int> runs;
    // Runs start at 0, 370, 240, 110 and so on. Keys rise within a run, but the next run may start
    // lower, which breaks the ascending order that obtainAscending is meant for.
    for (int run = 0; run < 20; ++run)
        for (int i = 0; i < 15; ++i)
            runs.push_back((run * 37) % 50 * 10 + i);
    const Case cases[] = {
        {"ascending", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
        {"ascending with repeats", {1, 1, 2, 3, 3, 3, 4, 9, 9, 12}},
        {"descending", {9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"shuffled", shuffled},
        {"ascending runs that overlap", runs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CSortedMap<int, int> searched;
        CSortedMap<int, int> appended;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            // Adding the position makes repeats visible: key 1 at positions 0 and 1 ends with 1 +
            // 2 = 3, which fails if a repeat makes a second entry or resets the value.
            searched.obtain(c.keys[i])->value += int(i) + 1;
            appended.obtainAscending(c.keys[i])->value += int(i) + 1;
        }
        EXPECT_EQ(appended.size(), searched.size());
        EXPECT_EQ(appended.height(), searched.height());
        EXPECT_EQ(entriesByNext(appended), entriesByNext(searched));
        EXPECT_EQ(entriesByVisit(searched), entriesByNext(searched));

        CSortedMap<int, int> copy;
        copy.obtain(-5)->value = 1; // replaced by the copy
        copy.assignCopy(searched, [](int value) { return value * 2; });
        EXPECT_EQ(copy.size(), searched.size());
        // Equal height shows that the copy is as well balanced as its source.
        EXPECT_EQ(copy.height(), searched.height());
        auto doubled = entriesByNext(searched);
        for (auto& entry : doubled)
            entry.second *= 2;
        EXPECT_EQ(entriesByNext(copy), doubled);
        // The copy's entries are its own: erasing there leaves the source whole.
        copy.erase(c.keys[0]);
        EXPECT_EQ(copy.size() + 1, searched.size());
        EXPECT_NE(searched.find(c.keys[0]), nullptr);
    }
}
