/*
 * Checks that presets and preset banks survive a trip through memory, an embedded resource and a
 * file, and that broken records end in an error. A preset is a name with named byte blocks, and a
 * bank is a name with a list of presets; both write a record with save and read it with load. The
 * helpers fill presets with known blocks and turn objects into bytes and back, so that comparing
 * byte strings covers names, order and contents at once. message() turns the returned error into
 * text, with an empty text for success.
 */
#include "Audio/Params/CAudioPresetBank.h"

#include "AudioTestSupport.h"
#include "Core/CResourceTable.h"
#include "Core/CWriteSeqBuffer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using audiotest::Bytes;
using audiotest::message;
using audiotest::S;
using audiotest::VectorWriter;
using nrv::CAudioPreset;
using nrv::CAudioPresetBank;
using nrv::CTextString;

namespace {

// Names count down while blocks grow: three entries give mod3 one byte of 0, mod2 four bytes of 1
// and mod1 seven bytes of 2. Insertion order is thus the reverse of name order, and swapped blocks
// would differ in length.
void fillPreset(CAudioPreset& p, const char* name, int entries)
{
    p.name = name;
    for (int i = 0; i < entries; ++i) {
        std::string key = "mod" + std::to_string(entries - i) + ".gains";
        std::vector<std::uint8_t> block(std::size_t(i * 3 + 1), std::uint8_t(i));
        p.setEntry(CTextString(key.c_str()), block.data(), std::int32_t(block.size()));
    }
}

// EXPECT is used because googletest's ASSERT macros need a function that returns void. After a
// failed save the bytes written so far are still returned.
template <typename T>
std::vector<std::uint8_t> saved(const T& t)
{
    VectorWriter w;
    EXPECT_EQ(message(t.save(w)), "");
    return w.bytes;
}

template <typename T>
nrv::CError* loadBytes(T& t, const std::vector<std::uint8_t>& bytes)
{
    nrv::CMemoryReader r(bytes.data(), std::int32_t(bytes.size()));
    return t.load(r);
}

// The process id keeps test processes running side by side out of each other's directory. A
// directory that already exists is accepted.
std::filesystem::path tempDir()
{
    auto dir = std::filesystem::temp_directory_path() / ("nrv-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace

TEST(CAudioPreset, RoundTripsByteForByteInNameOrder)
{
    CAudioPreset p;
    fillPreset(p, "168a:Presence", 3);
    const auto bytes = saved(p);
    CAudioPreset back;
    ASSERT_EQ(message(loadBytes(back, bytes)), "");
    EXPECT_EQ(saved(back), bytes);
    std::vector<std::string> keys;
    back.forEach([&](const CTextString& k, const nrv::CByteArray&) { keys.push_back(S(k)); });
    // The entries went in as mod3, mod2, mod1, so this order comes from sorting by name.
    EXPECT_EQ(keys, (std::vector<std::string>{"mod1.gains", "mod2.gains", "mod3.gains"}));
    CAudioPreset copy;
    copy.assign(back);
    EXPECT_EQ(saved(copy), bytes);
    // 16-bit names survive the UTF-8 strings.
    p.name = CTextString(u"168a:Pr\u00e9sence");
    CAudioPreset wide;
    ASSERT_EQ(message(loadBytes(wide, saved(p))), "");
    // The accented letter is one 16-bit unit in memory but two bytes in UTF-8, so a length counted
    // in the wrong unit would fail here.
    EXPECT_EQ(wide.name.toUtf8(), "168a:Pr\u00e9sence");
}

TEST(CAudioPreset, RecordCases)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
        std::uint32_t entries;
    };
    // A message of "*" accepts any error text. The count 0xFFFFFFFF is -1 as a signed number and
    // is read as no entries. In "block beyond data" one entry remains, because "a" is already in
    // the preset when its block turns out to be too long.
    const Case cases[] = {
        {"zero entries", Bytes().str("168a:X").u32(0).v, "", 0},
        {"negative count", Bytes().str("168a:X").u32(0xFFFFFFFF).v, "", 0},
        {"short of data", Bytes().str("p").u32(2).str("a").u32(1).v, "Preset entry count 2 exceeds the data.", 0},
        {"count beyond data", Bytes().str("p").u32(1000000).v, "Preset entry count 1000000 exceeds the data.", 0},
        {"block beyond data", Bytes().str("p").u32(1).str("a").u32(0x7FFFFFF0).v, "*", 1},
        {"string too long", Bytes().u32(70000).v, "*", 0},
        {"empty", {}, "*", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAudioPreset p;
        // The two old entries must be gone after each load, even a failing one, or the entry
        // counts would not match.
        fillPreset(p, "old", 2);
        const std::string m = message(loadBytes(p, c.bytes));
        if (std::string(c.message) == "*")
            EXPECT_FALSE(m.empty());
        else
            EXPECT_EQ(m, c.message);
        EXPECT_EQ(p.entryCount(), c.entries);
    }
    // This record names "a" twice, with a one-byte block holding 1 and then 2. The later block
    // replaces the earlier one, leaving a single entry.
    auto twice = Bytes().str("p").u32(2).str("a").u32(1).v;
    twice.push_back(1);
    auto more = Bytes().str("a").u32(1).v;
    twice.insert(twice.end(), more.begin(), more.end());
    twice.push_back(2);
    CAudioPreset p;
    ASSERT_EQ(message(loadBytes(p, twice)), "");
    ASSERT_EQ(p.entryCount(), 1u);
    EXPECT_EQ((*p.findEntry(CTextString("a")))[0], 2);
}

TEST(CAudioPreset, NamePrefixDecidesCompatibility)
{
    struct Case {
        const char* name;
        const char* id;
        bool compatible;
    };
    // The id has to equal the whole text before the first colon, including case: "168" does not
    // fit "168a". A name without a colon has an empty prefix, so it fits the empty id.
    const Case cases[] = {
        {"168a:Mids Boost", "168a", true}, {"168a:Mids Boost", "168A", false}, {"168a:Mids Boost", "168", false},
        {"Mids Boost", "", true},          {"Mids Boost", "168a", false},      {"NRIO:a:b", "NRIO", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAudioPreset p;
        p.name = c.name;
        EXPECT_EQ(p.isCompatible(CTextString(c.id)), c.compatible);
    }
    CTextString prefix, rest;
    CTextString("NRIO:a:b").splitPrefix(prefix, rest);
    EXPECT_EQ(S(rest), "a:b");
}

TEST(CAudioPresetBank, RoundTripAndBadCounts)
{
    CAudioPresetBank bank;
    bank.name = "Bank";
    fillPreset(*bank.addPreset(), "168a:Default", 2);
    fillPreset(*bank.addPreset(), "168a:Lo-Fi", 4);
    const auto bytes = saved(bank);
    CAudioPresetBank back;
    ASSERT_EQ(message(loadBytes(back, bytes)), "");
    EXPECT_EQ(saved(back), bytes);
    EXPECT_EQ(back.count(), 2);
    CAudioPresetBank copy;
    copy.assign(back);
    EXPECT_EQ(saved(copy), bytes);
    // Shrinking drops presets from the end, and asking for an index past the end gives null.
    copy.resize(1);
    EXPECT_EQ(S(copy.preset(0)->name), "168a:Default");
    EXPECT_EQ(copy.preset(1), nullptr);

    CAudioPresetBank empty;
    // 0x80000000 is negative as a signed 32-bit number and loads as an empty bank. 5000 is a valid
    // number but more than the data can hold, so it is refused before any preset is added.
    EXPECT_EQ(message(loadBytes(empty, Bytes().str("B").u32(0x80000000u).v)), "");
    EXPECT_EQ(empty.count(), 0);
    EXPECT_EQ(message(loadBytes(empty, Bytes().str("B").u32(5000).v)), "Preset count 5000 exceeds the data.");
    EXPECT_EQ(empty.count(), 0);
    // A bank cut short keeps the count it read; callers discard it.
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 3);
    EXPECT_NE(message(loadBytes(empty, cut)), "");
}

TEST(CAudioPresetBank, LoadsFromAnEmbeddedResource)
{
    CAudioPresetBank bank;
    bank.name = "Bank";
    fillPreset(*bank.addPreset(), "168a:Default", 3);
    nrv::CWriteSeqBuffer record;
    ASSERT_EQ(message(bank.save(record)), "");
    nrv::CByteArray bytes;
    record.detachData(bytes);
    VectorWriter block;
    // A resource holds the record as a compressed block marked with the bank's id, unlike the
    // plain record used in the tests above.
    ASSERT_EQ(message(block.writeCompressedData(bytes, nrv::fourCC("abnk"))), "");
    // The table is given a pointer and a length, so the bytes must stay in place while registered.
    // A static vector does so even if an ASSERT leaves the test before the unregister call.
    static std::vector<std::uint8_t> resource;
    resource = block.bytes;
    nrv::CResourceTable::instance().registerBytes(CTextString("TestBank.cbf"), resource.data(), std::int32_t(resource.size()));
    CAudioPresetBank back;
    ASSERT_EQ(message(back.loadResource(CTextString("TestBank.cbf"))), "");
    EXPECT_EQ(saved(back), saved(bank));
    // The resource exists but holds a bank, so a preset must refuse it.
    CAudioPreset wrongKind;
    EXPECT_NE(message(wrongKind.loadResource(CTextString("TestBank.cbf"))), "");
    EXPECT_NE(message(back.loadResource(CTextString("Missing.cbf"))), "");
    // The table is shared by the whole process, so the name is taken out again for the tests that
    // follow.
    nrv::CResourceTable::instance().unregister(CTextString("TestBank.cbf"));
}

TEST(CAudioPresetBank, SavingNeverDamagesTheSavedFile)
{
    const auto dir = tempDir();
    const auto path = dir / "bank.cbf";
    CAudioPresetBank bank;
    bank.name = "Mine";
    fillPreset(*bank.addPreset(), "168a:Saved", 2);
    ASSERT_EQ(message(bank.saveFile(CTextString(path.c_str()))), "");
    const auto before = std::filesystem::file_size(path);
    // The temporary cannot be made: the save fails and the file stays.
    const std::string temporary = "bank.cbf.tmp-" + std::to_string(::getpid());
    std::filesystem::create_directory(dir / temporary);
    CAudioPresetBank other;
    // Five entries against the two already saved give another file size, so an unchanged size
    // shows that the old file is still there.
    fillPreset(*other.addPreset(), "168a:Other", 5);
    EXPECT_NE(message(other.saveFile(CTextString(path.c_str()))), "");
    EXPECT_EQ(std::filesystem::file_size(path), before);
    CAudioPresetBank back;
    ASSERT_EQ(message(back.loadFile(CTextString(path.c_str()))), "");
    EXPECT_EQ(S(back.preset(0)->name), "168a:Saved");
    // With the directory gone the same save succeeds, which ties the earlier failure to the
    // temporary file.
    std::filesystem::remove(dir / temporary);
    ASSERT_EQ(message(other.saveFile(CTextString(path.c_str()))), "");
    ASSERT_EQ(message(back.loadFile(CTextString(path.c_str()))), "");
    EXPECT_EQ(S(back.preset(0)->name), "168a:Other");
    // A damaged file gives an error, not a crash.
    { std::ofstream(path, std::ios::binary) << "garbage"; }
    // The stream above was a temporary object, so its text is flushed and closed before this load.
    EXPECT_NE(message(back.loadFile(CTextString(path.c_str()))), "");
    std::filesystem::remove_all(dir);
}

TEST(CAudioPreset, EntryNamesThatDoNotEncodeAreTakenAsTheyWouldBeSaved)
{
    // 0xCC alone is a broken sequence: it reads as a code unit that writes
    // as nothing, so it names the same entry as "" once saved.
    struct Case {
        std::vector<std::string> keys;
        std::uint32_t entries;
    };
    const Case cases[] = {
        {{"", "\xCC"}, 1},
        {{"\xCC", "a"}, 2},
        {{"a", "b"}, 2},
    };
    for (const Case& c : cases) {
        Bytes record;
        // The count written is the number of keys listed, not of distinct ones, so the first case
        // announces two entries and ends up with one.
        record.str("168a:X").u32(std::uint32_t(c.keys.size()));
        for (const std::string& k : c.keys)
            record.str(k).u32(1).v.push_back(7);
        nrv::CMemoryReader reader(record.v.data(), std::int32_t(record.v.size()));
        CAudioPreset preset;
        ASSERT_EQ(message(preset.load(reader)), "");
        EXPECT_EQ(preset.entryCount(), c.entries);
        VectorWriter first;
        ASSERT_EQ(message(preset.save(first)), "");
        nrv::CMemoryReader again(first.bytes.data(), std::int32_t(first.bytes.size()));
        CAudioPreset back;
        ASSERT_EQ(message(back.load(again)), "");
        VectorWriter second;
        ASSERT_EQ(message(back.save(second)), "");
        // The input itself is not compared, since merged names shorten it. What must hold is that
        // one load and save settles the bytes and a second round no longer changes them.
        EXPECT_EQ(first.bytes, second.bytes);
    }
}
