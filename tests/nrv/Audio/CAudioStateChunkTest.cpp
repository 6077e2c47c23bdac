/*
 * Checks that the state of one audio side can be packed into a chunk and restored into another,
 * and that unsuitable chunks change nothing. CAudioStateChunk works through the master: save
 * writes the current program or the whole bank, if asked after 16 zero bytes, and restore is given
 * the same two flags. Three gains serve as the visible state. foreignChunk makes well-formed
 * chunks for another registry id by taking a record from the master, renaming it and packing it
 * again.
 */
#include "Audio/Interface/CAudioStateChunk.h"

#include "Audio/Params/CAudioPresetBank.h"
#include "AudioTestSupport.h"
#include "Core/CAppData.h"
#include "Core/CMemoryReader.h"
#include "Core/CWriteSeqBuffer.h"
#include "InterfaceFixture.h"

#include <gtest/gtest.h>

using audiotest::AudioSide;
using nrv::CAudioStateChunk;
using nrv::CByteArray;

namespace {

const char* const kGains = "plugin.modMain.gains";

// Elements 0 to 2 of group 0 are the ones the tests write with set(), in the same order.
std::vector<double> gains(AudioSide& a)
{
    return {a.value(kGains, 0, 0), a.value(kGains, 0, 1), a.value(kGains, 0, 2)};
}

/// The chunk of a record whose registry id was replaced (a foreign plug-in's state).
CByteArray foreignChunk(AudioSide& a, bool bank)
{
    // The record is fetched unpacked, since the name can only be changed before compression.
    nrv::CWriteSeqBuffer records;
    if (bank) {
        EXPECT_EQ(audiotest::message(a.master->acquireBank(false, records)), "");
    } else {
        EXPECT_EQ(audiotest::message(a.master->acquirePreset(false, -1, -1, records)), "");
    }
    CByteArray bytes;
    records.detachData(bytes);
    nrv::CMemoryReader reader(bytes);
    nrv::CWriteSeqBuffer renamed;
    if (bank) {
        nrv::CAudioPresetBank b;
        EXPECT_EQ(audiotest::message(b.load(reader)), "");
        // The registry id is the part of a preset's name before the colon, so renaming each preset
        // makes the whole bank foreign while its entries stay intact.
        for (std::int32_t i = 0; i < b.count(); ++i)
            b.preset(i)->name = nrv::CTextString("25w3:Other");
        EXPECT_EQ(audiotest::message(b.save(renamed)), "");
    } else {
        nrv::CAudioPreset p;
        EXPECT_EQ(audiotest::message(p.load(reader)), "");
        p.name = nrv::CTextString("25w3:Other");
        EXPECT_EQ(audiotest::message(p.save(renamed)), "");
    }
    CByteArray unpacked, chunk;
    renamed.detachData(unpacked);
    nrv::CWriteSeqBuffer packed;
    // The block id still fits the kind of record, so the chunk gets past that check and is refused
    // for its names.
    EXPECT_EQ(audiotest::message(packed.writeCompressedData(unpacked, nrv::blockId(bank ? "abnk" : "aprs"))), "");
    packed.detachData(chunk);
    return chunk;
}

} // namespace

TEST(CAudioStateChunk, SaveAndRestoreWithAndWithoutHeader)
{
    struct Case {
        const char* name;
        bool bank;
        bool header;
        const char* id;
    };
    const Case cases[] = {
        {"program", false, false, "aprs"}, {"program after 16 zero bytes", false, true, "aprs"},
        {"bank", true, false, "abnk"},     {"bank after 16 zero bytes", true, true, "abnk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSide source;
        source.set(kGains, {3, -4, 5});
        CByteArray chunk;
        ASSERT_EQ(audiotest::message(CAudioStateChunk::save(*source.master, c.bank, c.header, chunk)), "");
        // The block starts here: at 16 behind the zero bytes, otherwise at 0. The size check that
        // follows keeps the loop and the four-byte read inside the chunk.
        const std::uint32_t at = c.header ? 16 : 0;
        ASSERT_GT(chunk.size(), at + 4);
        for (std::uint32_t i = 0; i < at; ++i)
            EXPECT_EQ(chunk[i], 0) << i;
        // Comparing raw bytes pins down the stored order of the id, which must read the same on
        // any machine.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(chunk.data() + at), 4), c.id);

        // A fresh audio side has never been given these gains, so they can only come from the
        // chunk.
        AudioSide target;
        ASSERT_EQ(audiotest::message(CAudioStateChunk::restore(*target.master, chunk.data(), std::int32_t(chunk.size()),
                                                               c.bank, c.header)),
                  "");
        EXPECT_EQ(gains(target), (std::vector<double>{3, -4, 5}));
    }
}

TEST(CAudioStateChunk, BadChunksAreRefusedAndChangeNothing)
{
    AudioSide a;
    a.set(kGains, {1, 2, 3});
    CByteArray program, bank;
    ASSERT_EQ(audiotest::message(CAudioStateChunk::save(*a.master, false, false, program)), "");
    ASSERT_EQ(audiotest::message(CAudioStateChunk::save(*a.master, true, false, bank)), "");
    // The chunks hold 1, 2, 3 while the live gains are now 7, 7, 7, so even a partly applied chunk
    // would be noticed.
    a.set(kGains, {7, 7, 7});
    struct Case {
        const char* name;
        CByteArray chunk;
        bool bank;
        bool header;
        bool fails;
    };
    auto cut = [](const CByteArray& b, std::uint32_t n) {
        CByteArray c;
        c.assign(b.data(), n < b.size() ? n : b.size());
        return c;
    };
    CByteArray badHeader = program;
    // Byte 5 lies behind the four id bytes, so the block is still recognised and fails only on its
    // size.
    badHeader[5] ^= 0x40; // the unpacked size no longer matches its check sum
    CByteArray sixteen;
    // This is exactly the length of the leading zero bytes. With the header flag set nothing is
    // left to restore, which counts as success and leaves the state alone.
    sixteen.assign(program.data(), 16);
    const Case cases[] = {
        {"program read as bank", program, true, false, true},
        {"bank read as program", bank, false, false, true},
        {"bad block header", badHeader, false, false, true},
        {"short body", cut(program, program.size() - 6), false, false, true},
        {"only the block header", cut(program, 12), false, false, true},
        {"empty", CByteArray(), false, false, true},
        {"16 bytes with header: ignored", sixteen, false, true, false},
        {"foreign program", foreignChunk(a, false), false, false, true},
        {"foreign bank", foreignChunk(a, true), true, false, true},
    };
    // The cases run one after another on the same audio side, so a change let through by one would
    // also upset those after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = audiotest::message(
            CAudioStateChunk::restore(*a.master, c.chunk.data(), std::int32_t(c.chunk.size()), c.bank, c.header));
        EXPECT_EQ(!error.empty(), c.fails) << error;
        EXPECT_EQ(gains(a), (std::vector<double>{7, 7, 7}));
        EXPECT_EQ(a.master->getCurrentProgram(), 0);
    }
}
