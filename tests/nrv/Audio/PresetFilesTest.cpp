// The ".cpf" and ".cbf" file readers and writers: one compressed block of
// the kind's id holding exactly one record.
#include "Audio/Params/CAudioPresetBank.h"

#include "AudioTestSupport.h"
#include "Core/CMemoryReader.h"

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
using ByteVector = std::vector<std::uint8_t>;

namespace {

// Packs four characters with the first in the lowest byte, so "aprs" becomes 0x73727061 and reads
// in order when stored little-endian. The casts through uint8_t keep a negative char from
// spreading its sign bits over the other bytes.
std::uint32_t idOf(const char* id)
{
    return std::uint32_t(std::uint8_t(id[0])) | std::uint32_t(std::uint8_t(id[1])) << 8 |
           std::uint32_t(std::uint8_t(id[2])) << 16 | std::uint32_t(std::uint8_t(id[3])) << 24;
}

// Wraps a record in one compressed block under the given id. A write error is only recorded as a
// failure here, because a fatal assertion cannot return from a function that has a result.
ByteVector block(const ByteVector& record, const char* id)
{
    nrv::CByteArray bytes;
    bytes.assign(record.data(), std::uint32_t(record.size()));
    VectorWriter out;
    EXPECT_EQ(message(out.writeCompressedData(bytes, idOf(id))), "");
    return out.bytes;
}

// A preset record is its name, an entry count, and for each entry a name, a byte count and the
// bytes. The entries must stand in name order, so mod1.gains comes before mod2.gains; new entries
// have to keep that order or the good-file case fails.
ByteVector presetRecord()
{
    Bytes b;
    b.str("168a:Warm").u32(2).str("mod1.gains").u32(3);
    b.v.insert(b.v.end(), {1, 2, 3});
    b.str("mod2.gains").u32(1).v.push_back(9);
    return b.v;
}

// A bank record is its name, a preset count and the preset records back to back. The same preset
// goes in twice, so the good-file case also shows that a bank accepts two presets of one name.
ByteVector bankRecord()
{
    Bytes b;
    b.str("Mine").u32(2);
    const ByteVector p = presetRecord();
    b.v.insert(b.v.end(), p.begin(), p.end());
    b.v.insert(b.v.end(), p.begin(), p.end());
    return b.v;
}

template <typename T> std::string loadBytes(T& target, const ByteVector& bytes)
{
    nrv::CMemoryReader reader(bytes.data(), std::int32_t(bytes.size()));
    return message(target.loadFileData(reader));
}

// Describes one file kind, so that a single case table can drive both loaders. otherId is the id
// of the opposite kind, used to build a well-formed block that must still be refused.
struct Kind {
    const char* id;
    const char* otherId;
    ByteVector (*record)();
    bool bank;
};

// Gives the target a name before loading and hands back the name found afterwards. A refused file
// must leave "Keep" in place, which shows that a failed load does not half-overwrite its target.
std::string load(const Kind& kind, const ByteVector& bytes, std::string& name)
{
    if (kind.bank) {
        CAudioPresetBank bank;
        bank.name = "Keep";
        const std::string error = loadBytes(bank, bytes);
        name = S(bank.name);
        return error;
    }
    CAudioPreset preset;
    preset.name = "Keep";
    const std::string error = loadBytes(preset, bytes);
    name = S(preset.name);
    return error;
}

const Kind kKinds[] = {
    {"aprs", "abnk", &presetRecord, false},
    {"abnk", "aprs", &bankRecord, true},
};

} // namespace

TEST(PresetFiles, TheReaderTakesOneBlockOfItsKindAndNothingElse)
{
    struct Case {
        const char* what;
        ByteVector (*make)(const Kind&);
        const char* name; ///< the target's name afterwards ("Keep": unchanged)
    };
    // A null name marks the one case that must load; the others must report an error and leave the
    // name alone.
    const Case cases[] = {
        {"a good file", [](const Kind& k) { return block(k.record(), k.id); }, nullptr},
        {"the other kind's block", [](const Kind& k) { return block(k.record(), k.otherId); }, "Keep"},
        {"an empty file", [](const Kind&) { return ByteVector(); }, "Keep"},
        {"a cut block",
         [](const Kind& k) {
             ByteVector b = block(k.record(), k.id);
             b.resize(b.size() / 2);
             return b;
         },
         "Keep"},
        {"a byte after the block",
         [](const Kind& k) {
             ByteVector b = block(k.record(), k.id);
             b.push_back(0);
             return b;
         },
         "Keep"},
        {"a byte after the record",
         [](const Kind& k) {
             ByteVector r = k.record();
             // The extra byte goes in before compression, so the block itself is well formed and
             // only the check that the record ends with its data can refuse it. The case above
             // puts the byte outside the block instead.
             r.push_back(0);
             return block(r, k.id);
         },
         "Keep"},
        {"a cut record",
         [](const Kind& k) {
             ByteVector r = k.record();
             r.pop_back();
             return block(r, k.id);
         },
         "Keep"},
        {"a huge count",
         [](const Kind& k) {
             Bytes b;
             // The preset reader takes this number as its entry count and the bank reader as its
             // preset count. No data follows, so the load has to end in an error and not trust the
             // count.
             b.str("168a:Huge").u32(0xFFFFFFF0u);
             (void)k;
             return block(b.v, k.id);
         },
         "Keep"},
        {"entries out of name order",
         [](const Kind& k) {
             Bytes p;
             p.str("168a:Swapped").u32(2).str("b").u32(1).v.push_back(1);
             p.str("a").u32(1).v.push_back(2);
             if (!k.bank)
                 return block(p.v, k.id);
             // For a bank, the misordered preset is wrapped in a bank of one, so the error has to
             // travel from the inner preset out to the bank's loader.
             Bytes b;
             // The end iterator is taken from the vector that the same chain has just grown. This
             // relies on the C++17 rule that the object expression is evaluated before the
             // arguments.
             b.str("Mine").u32(1).v.insert(b.v.end(), p.v.begin(), p.v.end());
             return block(b.v, k.id);
         },
         "Keep"},
        {"a damaged size checksum",
         [](const Kind& k) {
             ByteVector b = block(k.record(), k.id);
             // Flips one bit in the ninth byte of the finished block and leaves the compressed
             // data as it was.
             b[8] ^= 1;
             return b;
         },
         "Keep"},
    };
    for (const Kind& kind : kKinds)
        for (const Case& c : cases) {
            std::string name;
            const std::string error = load(kind, c.make(kind), name);
            if (!c.name) {
                EXPECT_EQ(error, "") << kind.id << ": " << c.what;
                EXPECT_EQ(name, kind.bank ? "Mine" : "168a:Warm") << kind.id << ": " << c.what;
            } else {
                EXPECT_NE(error, "") << kind.id << ": " << c.what;
                EXPECT_EQ(name, c.name) << kind.id << ": " << c.what;
            }
        }
}

TEST(PresetFiles, APresetFileRoundTripsAndAFailedSaveKeepsTheOldFile)
{
    // The process id keeps test runs that overlap on one machine out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("nrv-preset-files-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "Sorrel_Warm.cpf";
    CAudioPreset preset;
    ASSERT_EQ(loadBytes(preset, block(presetRecord(), "aprs")), "");
    ASSERT_EQ(message(preset.saveFile(CTextString(path.c_str()))), "");
    {
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const ByteVector onDisk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GE(onDisk.size(), 12u);
        EXPECT_EQ(std::string(onDisk.begin(), onDisk.begin() + 4), "aprs");
    }
    CAudioPreset back;
    ASSERT_EQ(message(back.loadFile(CTextString(path.c_str()))), "");
    EXPECT_EQ(S(back.name), "168a:Warm");
    ASSERT_NE(back.findEntry(CTextString("mod1.gains")), nullptr);
    EXPECT_EQ(back.findEntry(CTextString("mod1.gains"))->size(), 3u);

    // The temporary cannot be made: the save fails and the file stays.
    const std::string temporary = "Sorrel_Warm.cpf.tmp-" + std::to_string(::getpid());
    // A directory already sitting under the temporary's name stops saveFile from creating its file
    // there. The name must match the one saveFile builds, the target's name plus ".tmp-" and the
    // process id; otherwise the save would succeed and the test fail.
    std::filesystem::create_directory(dir / temporary);
    CAudioPreset other;
    other.name = "168a:Other";
    EXPECT_NE(message(other.saveFile(CTextString(path.c_str()))), "");
    // Reading the file again shows that the failed save left the earlier preset on disk.
    ASSERT_EQ(message(back.loadFile(CTextString(path.c_str()))), "");
    EXPECT_EQ(S(back.name), "168a:Warm");
    // A bank file does not load as a preset.
    CAudioPresetBank bank;
    bank.name = "B";
    const auto bankPath = dir / "B.cbf";
    ASSERT_EQ(message(bank.saveFile(CTextString(bankPath.c_str()))), "");
    EXPECT_NE(message(back.loadFile(CTextString(bankPath.c_str()))), "");
    EXPECT_NE(message(back.loadFile(CTextString((dir / "missing.cpf").c_str()))), "");
    // Neither the bank file nor the missing file changed the preset loaded before them.
    EXPECT_EQ(S(back.name), "168a:Warm");
    std::filesystem::remove_all(dir);
}
