/*
 * Checks the two compressed block formats, zlib and LZF, and the zip streams that compress data of
 * any length. A block starts with an ID, its sizes and an Adler-32 check over the size fields,
 * followed by the packed data. The tests build blocks with the writer, inspect or damage their
 * bytes at fixed offsets, and read them back through memory, file, resource and piecewise readers.
 * Besides the content, they check that a reader stops right behind the block, since other values
 * may follow it.
 */
#include "Core/CFileReader.h"
#include "Core/CFileWriter.h"
#include "Core/CInputZipStream.h"
#include "Core/CMemoryReader.h"
#include "Core/COutputZipStream.h"
#include "Core/CResourceReader.h"
#include "Core/CResourceTable.h"

#include "NrvTestSupport.h"

#include <gtest/gtest.h>

#include <lzf.h>
#include <zlib.h>

using namespace nrv;
using nrvtest::message;
using nrvtest::PieceReader;
using nrvtest::VectorWriter;

namespace {

// The first character lands in the lowest byte, so "abnk" is 0x6B6E6261, which is the 1802396257
// seen in the error messages.
constexpr std::uint32_t kBank = fourCC("abnk");
constexpr std::uint32_t kPreset = fourCC("aprs");

// Makes repeatable test data. The compressible form repeats an 11-character phrase and adds 1 to
// its bytes after every 1000; the other form takes the top byte of a simple random generator,
// which leaves a packer almost nothing to shorten.
CByteArray sample(std::uint32_t n, bool compressible = true)
{
    CByteArray bytes;
    bytes.initCapacity(n);
    std::uint32_t x = 12345;
    for (std::uint32_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        bytes[i] = compressible ? std::uint8_t("lanternmix "[i % 11] + (i / 1000)) : std::uint8_t(x >> 24);
    }
    return bytes;
}

// A failed write is recorded but does not stop the test, so the caller may get an incomplete
// block.
std::vector<std::uint8_t> zlibBlock(const CByteArray& bytes, std::uint32_t id = kBank)
{
    VectorWriter w;
    EXPECT_EQ(message(w.writeCompressedData(bytes, id)), "");
    return w.bytes;
}

std::vector<std::uint8_t> lzfBlock(const CByteArray& bytes, std::uint32_t id = kBank)
{
    VectorWriter w;
    EXPECT_EQ(message(w.writeCompressedDataLZF(bytes, id)), "");
    return w.bytes;
}

// Copies the bytes because the offset need not be aligned for a 32-bit read. The value is in the
// machine's own byte order, as it is in setU32.
std::uint32_t u32At(const std::vector<std::uint8_t>& v, std::size_t at)
{
    std::uint32_t x;
    std::memcpy(&x, v.data() + at, 4);
    return x;
}

void setU32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x)
{
    std::memcpy(v.data() + at, &x, 4);
}

std::uint32_t adlerOf(const std::uint8_t* p, unsigned n)
{
    // The inner call returns the starting value 1, which the outer call continues from.
    return std::uint32_t(adler32(adler32(0, Z_NULL, 0), p, n));
}

bool same(const CByteArray& a, const CByteArray& b)
{
    // The sizes are compared first, so memcmp never runs past the shorter array.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

TEST(CompressedData, ZlibBlock_LayoutByteForByte)
{
    for (std::uint32_t n : {0u, 1u, 100u, 70000u}) {
        SCOPED_TRACE(n);
        const CByteArray bytes = sample(n);
        const auto block = zlibBlock(bytes);
        EXPECT_EQ(u32At(block, 0), kBank);
        EXPECT_EQ(std::memcmp(block.data(), "abnk", 4), 0);
        EXPECT_EQ(u32At(block, 4), n);
        // The check at offset 8 covers just the four size bytes at offset 4, neither the ID nor
        // the data; the data has its own check at the end of the zlib stream.
        EXPECT_EQ(u32At(block, 8), adlerOf(block.data() + 4, 4));
        ASSERT_GE(block.size(), 14u);
        // 78 9C is the usual zlib header for a 32 KB window and the default compression level.
        EXPECT_EQ(block[12], 0x78);
        EXPECT_EQ(block[13], 0x9C);
        // The spare byte keeps the buffer from being empty when n is 0, and lets a result that is
        // one byte too long show up in plainSize.
        std::vector<std::uint8_t> plain(n + 1);
        uLongf plainSize = uLongf(plain.size());
        ASSERT_EQ(uncompress(plain.data(), &plainSize, block.data() + 12, uLong(block.size() - 12)), Z_OK);
        ASSERT_EQ(plainSize, n);
        EXPECT_EQ(std::memcmp(plain.data(), bytes.data(), n), 0);
    }
    // The empty block's check is the Adler-32 of four zero bytes.
    EXPECT_EQ(u32At(zlibBlock(CByteArray()), 8), 0x00040001u);
}

TEST(CompressedData, ZlibBlock_RoundTripLeavesTheStreamBehindTheBlock)
{
    // Several blocks and a trailing value in one memory block: each read must
    // stop exactly at its block's end.
    VectorWriter w;
    // The three sizes cover a block without content, a small one that packs well and a large one
    // that hardly shrinks.
    const CByteArray a = sample(0), b = sample(5000), c = sample(200000, false);
    ASSERT_EQ(message(w.writeCompressedData(a, kBank)), "");
    ASSERT_EQ(message(w.writeCompressedData(b, kPreset)), "");
    ASSERT_EQ(message(w.writeCompressedData(c, kBank)), "");
    ASSERT_EQ(message(w.writeUInt32(0xC0FFEE)), "");
    CMemoryReader r(w.bytes.data(), std::int32_t(w.bytes.size()));
    CByteArray out;
    ASSERT_EQ(message(r.readCompressedData(out, kBank)), "");
    EXPECT_EQ(out.size(), 0u);
    ASSERT_EQ(message(r.readCompressedData(out, kPreset)), "");
    EXPECT_TRUE(same(out, b));
    ASSERT_EQ(message(r.readCompressedData(out, kBank)), "");
    EXPECT_TRUE(same(out, c));
    std::uint32_t tail = 0;
    ASSERT_EQ(message(r.readUInt32(tail)), "");
    // This value is only right if the reads before it gave back any input they had taken beyond
    // the end of their blocks.
    EXPECT_EQ(tail, 0xC0FFEEu);
    // An unpositioned source still yields the right bytes (it cannot be
    // stepped back, so its block is the last item read from it).
    PieceReader pieces(std::vector<std::uint8_t>(w.bytes.begin() + 20, w.bytes.end()), 777);
    // The copied bytes start at offset 20, behind the empty first block: 12 bytes of head and the
    // 8 bytes of an empty zlib stream.
    ASSERT_EQ(message(pieces.readCompressedData(out, kPreset)), "");
    EXPECT_TRUE(same(out, b));
}

TEST(CompressedData, ZlibBlock_FromAFileLeavesThePositionBehindTheBlock)
{
    nrvtest::TempDir dir;
    const std::string path = dir.file("blocks.bin");
    // Random data keeps the first block close to 40000 bytes on disk, so it is more than a token
    // read before the string that follows.
    const CByteArray first = sample(40000, false), second = sample(10);
    {
        CFileWriter w;
        ASSERT_EQ(message(w.open(path.c_str(), false)), "");
        ASSERT_EQ(message(w.writeCompressedData(first, kBank)), "");
        ASSERT_EQ(message(w.writeString("between")), "");
        ASSERT_EQ(message(w.writeCompressedData(second, kPreset)), "");
    }
    CFileReader r;
    ASSERT_EQ(message(r.open(path.c_str())), "");
    CByteArray out;
    CTextString between;
    ASSERT_EQ(message(r.readCompressedData(out, kBank)), "");
    EXPECT_TRUE(same(out, first));
    ASSERT_EQ(message(r.readString(between)), "");
    EXPECT_EQ(between, "between");
    ASSERT_EQ(message(r.readCompressedData(out, kPreset)), "");
    EXPECT_TRUE(same(out, second));
    std::uint64_t position = 0, size = 0;
    ASSERT_EQ(message(r.getPosition(position)), "");
    ASSERT_EQ(message(r.getSize(size)), "");
    // The last block ends the file, so the position must equal the size, with nothing left over
    // and nothing skipped.
    EXPECT_EQ(position, size);
}

TEST(CompressedData, ZlibBlock_BadHeadsAndDataFailClearly)
{
    const CByteArray bytes = sample(3000);
    // Each case damages its own copy of this block, so the cases do not affect one another.
    const auto good = zlibBlock(bytes, kPreset);
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        std::uint32_t expectedId;
        std::string expected;
    };
    // The message prints checksums as signed numbers, so the expected text converts the stored
    // value the same way.
    const std::string crc = "Invalid CRC encountered when reading compressed data (expected " +
                            std::to_string(std::int32_t(u32At(good, 8)));
    // Checks run in the order ID, checksum, size, data. A case aimed at a later check must
    // therefore store a fresh checksum after changing the size, or the CRC error would hide it.
    // "size byte changed" leaves the checksum alone on purpose: 3000 becomes 2744 and no longer
    // matches. The cut to 10 bytes ends inside the checksum field, which needs bytes 8 to 11.
    const Case cases[] = {
        {"wrong id", [](auto&) {}, kBank,
         "Invalid ID encountered when reading compressed data (expected 1802396257, read 1936879713)."},
        {"size byte changed", [](auto& v) { v[5] ^= 1; }, kPreset, crc + ", read "},
        {"negative size", [](auto& v) { setU32(v, 4, 0xFFFFFFF0u); setU32(v, 8, adlerOf(v.data() + 4, 4)); }, kPreset,
         "Invalid unpacked size -16 in compressed data."},
        {"size larger than data", [](auto& v) { setU32(v, 4, 100000000u); setU32(v, 8, adlerOf(v.data() + 4, 4)); },
         kPreset, "Premature end of file."},
        {"size smaller than data", [](auto& v) { setU32(v, 4, 2999u); setU32(v, 8, adlerOf(v.data() + 4, 4)); }, kPreset,
         "Compressed data holds more bytes than its size field."},
        {"damaged deflate data", [](auto& v) { v[14] = 0xFF; v[15] = 0xFF; v[16] = 0xFF; }, kPreset, "zlib inflate error -3 ("},
        {"wrong data Adler-32", [](auto& v) { v[v.size() - 1] ^= 0x55; }, kPreset,
         "zlib inflate error -3 (incorrect data check)."},
        {"stream cut inside the data", [](auto& v) { v.resize(v.size() / 2); }, kPreset, "Premature end of file."},
        {"stream cut inside the head", [](auto& v) { v.resize(10); }, kPreset,
         "Premature end of memory resource while reading (pos 8, count 4, size 10)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = good;
        c.damage(data);
        CMemoryReader r(data.data(), std::int32_t(data.size()));
        CByteArray out;
        const std::string text = message(r.readCompressedData(out, c.expectedId));
        // Searching backwards from position 0 can only match at the start, so this tests for a
        // prefix and allows a varying tail.
        EXPECT_EQ(text.rfind(c.expected, 0), 0u) << text;
    }
}

TEST(CompressedData, ZlibBlock_CrcMessageGivesStoredThenComputed)
{
    auto data = zlibBlock(sample(10));
    // Changes the size from 10 to 11 but keeps the checksum, so the stored and the computed value
    // differ and the message must show them in that order.
    data[4] = 11;
    const std::uint32_t stored = u32At(data, 8), computed = adlerOf(data.data() + 4, 4);
    CMemoryReader r(data.data(), std::int32_t(data.size()));
    CByteArray out;
    EXPECT_EQ(message(r.readCompressedData(out, kBank)),
              "Invalid CRC encountered when reading compressed data (expected " + std::to_string(std::int32_t(stored)) +
                  ", read " + std::to_string(std::int32_t(computed)) + ").");
}

TEST(CompressedData, LzfBlock_LayoutAndRoundTrip)
{
    for (std::uint32_t n : {0u, 1u, 100u, 5000u}) {
        for (bool compressible : {true, false}) {
            SCOPED_TRACE(std::to_string(n) + (compressible ? " compressible" : " random"));
            const CByteArray bytes = sample(n, compressible);
            // An ID of 0 is used here, so zero must work as an ordinary ID when it is both written
            // and expected.
            auto block = lzfBlock(bytes, 0);
            ASSERT_GE(block.size(), 16u);
            EXPECT_EQ(u32At(block, 0), 0u);
            EXPECT_EQ(u32At(block, 4), n);
            // Unlike the zlib block, this head stores the packed size too, which makes it 16 bytes
            // long and puts the check at offset 12.
            const std::uint32_t packed = u32At(block, 8);
            EXPECT_EQ(block.size(), 16u + packed);
            // Data that cannot be shortened may grow slightly, but within a limit: 5000 bytes may
            // take at most 5000 + 312 + 64 = 5376.
            EXPECT_LE(packed, n + n / 16 + 64);
            EXPECT_EQ(u32At(block, 12), adlerOf(block.data() + 4, 8));
            if (n) {
                std::vector<std::uint8_t> plain(n);
                EXPECT_EQ(lzf_decompress(block.data() + 16, packed, plain.data(), n), n);
                EXPECT_EQ(std::memcmp(plain.data(), bytes.data(), n), 0);
            } else {
                // An empty array is stored as a head alone, so there is nothing to give to the
                // decompressor.
                EXPECT_EQ(packed, 0u);
            }
            // One byte behind the block shows whether a reader takes too much.
            block.push_back(0x42);
            CMemoryReader plainReader(block.data(), std::int32_t(block.size()));
            CMemoryReaderStatic embedded(block.data(), std::int32_t(block.size()));
            PieceReader unpositioned(block, 3);
            // The stored packed size tells a reader exactly how much to fetch, so even the source
            // that cannot be stepped back stops at the right place and can read the next byte.
            for (CInputStream* r : std::initializer_list<CInputStream*>{&plainReader, &embedded, &unpositioned}) {
                CByteArray out;
                ASSERT_EQ(message(r->readCompressedDataLZF(out, 0)), "");
                EXPECT_TRUE(same(out, bytes));
                std::uint8_t after = 0;
                ASSERT_EQ(message(r->readUInt8(after)), "");
                EXPECT_EQ(after, 0x42);
            }
        }
    }
}

TEST(CompressedData, LzfBlock_EmbeddedAndFileGiveTheSameBytes)
{
    const CByteArray bytes = sample(9000);
    auto block = lzfBlock(bytes, fourCC("tex0"));
    // This byte belongs to no block, which is why the position expected after reading is one less
    // than the total size.
    block.push_back(0x99);
    nrvtest::TempDir dir;
    const std::string path = dir.file("block.bin");
    {
        CFileWriter w;
        ASSERT_EQ(message(w.open(path.c_str(), false)), "");
        ASSERT_EQ(message(w.write(block.data(), std::int32_t(block.size()))), "");
    }
    // The resource is stored as a u32 count followed by the bytes.
    std::vector<std::uint8_t> resource(4);
    setU32(resource, 0, std::uint32_t(block.size()));
    resource.insert(resource.end(), block.begin(), block.end());
    CResourceTable::instance().registerCountPrefixed("test/texture", resource.data());
    // The same open call takes a registered resource name or a file path, and both must give the
    // same bytes and end at the same position.
    for (const char* name : {"test/texture", path.c_str()}) {
        SCOPED_TRACE(name);
        CResourceReader r;
        ASSERT_EQ(message(r.open(name)), "");
        CByteArray out;
        ASSERT_EQ(message(r.readCompressedDataLZF(out, fourCC("tex0"))), "");
        EXPECT_TRUE(same(out, bytes));
        std::uint64_t position = 0;
        ASSERT_EQ(message(r.getPosition(position)), "");
        EXPECT_EQ(position, block.size() - 1);
    }
    // The table is shared by the whole process, so the entry is removed while the vector behind it
    // still exists.
    CResourceTable::instance().unregister("test/texture");
}

TEST(CompressedData, LzfBlock_BadHeadsAndDataFailClearly)
{
    const CByteArray bytes = sample(4000);
    const auto good = lzfBlock(bytes);
    // Stores a new check over the two size fields, so that a changed size gets past the CRC test
    // and reaches the check a case is meant for.
    auto resign = [](std::vector<std::uint8_t>& v) { setU32(v, 12, adlerOf(v.data() + 4, 8)); };
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        std::string expected;
    };
    // 0x80000000 and 0xFFFFFFFF are negative as signed sizes. Two billion bytes is positive but
    // far more than the packed data could yield. Adding 50 to the packed size runs past the end of
    // the input, and adding 10 to the unpacked size promises 4010 bytes where the data gives 4000.
    // The last case leaves the 16-byte head intact and spoils every third data byte.
    const Case cases[] = {
        {"wrong id", [](auto& v) { v[0] = 'x'; }, "Invalid ID encountered when reading compressed data (expected 1802396257, read "},
        {"size changed without check", [](auto& v) { v[4] ^= 1; }, "Invalid CRC encountered when reading compressed data"},
        {"negative unpacked", [&](auto& v) { setU32(v, 4, 0x80000000u); resign(v); }, "Invalid sizes in compressed data"},
        {"negative packed", [&](auto& v) { setU32(v, 8, 0xFFFFFFFFu); resign(v); }, "Invalid sizes in compressed data"},
        {"impossible ratio", [&](auto& v) { setU32(v, 4, 2000000000u); resign(v); }, "Invalid sizes in compressed data"},
        {"packed beyond the data", [&](auto& v) { setU32(v, 8, u32At(v, 8) + 50); resign(v); },
         "Compressed data of "},
        {"too few bytes unpacked", [&](auto& v) { setU32(v, 4, u32At(v, 4) + 10); resign(v); },
         "Corrupt compressed data (unpacked "},
        {"damaged data", [](auto& v) { for (std::size_t i = 16; i < v.size(); i += 3) v[i] = 0xFF; }, "Corrupt compressed data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = good;
        c.damage(data);
        CMemoryReaderStatic embedded(data.data(), std::int32_t(data.size()));
        CMemoryReader plain(data.data(), std::int32_t(data.size()));
        // Both kinds of memory reader must reject the same damage with the same message.
        for (CInputStream* r : std::initializer_list<CInputStream*>{&embedded, &plain}) {
            CByteArray out;
            const std::string text = message(r->readCompressedDataLZF(out, kBank));
            EXPECT_EQ(text.rfind(c.expected, 0), 0u) << text;
        }
    }
}

TEST(ZipStreams, ReadAndWriteFailWithoutAStream)
{
    CInputZipStream in;
    std::uint8_t byte;
    EXPECT_EQ(message(in.read(&byte, 1)), "Input stream not specified.");
    EXPECT_EQ(message(in.close()), "");
    COutputZipStream out;
    EXPECT_EQ(message(out.write(&byte, 1)), "Output stream not specified.");
    EXPECT_EQ(message(out.close()), "");
    VectorWriter target;
    // zlib accepts levels from -1 to 9, so 42 is refused with -2, Z_STREAM_ERROR. There is no
    // detail text, hence the empty parentheses.
    EXPECT_EQ(message(out.open(target, 42)), "zlib deflateInit error -2 ().");
    EXPECT_FALSE(out.isOpen());
}

TEST(ZipStreams, StreamedRoundTripInOddPieces)
{
    const CByteArray bytes = sample(100000, false);
    VectorWriter target;
    {
        COutputZipStream out;
        ASSERT_EQ(message(out.open(target, 9)), "");
        for (std::uint32_t at = 0; at < bytes.size();) {
            // The piece size depends on the offset, running 1, 2, 4, 8 and so on at first and
            // never above 5000; the last piece is cut to what is left.
            const std::uint32_t n = std::min<std::uint32_t>(bytes.size() - at, 1 + at % 5000);
            ASSERT_EQ(message(out.write(bytes.data() + at, std::int32_t(n))), "");
            at += n;
        }
        // Closing writes out what the compressor still holds and the end of the stream; before
        // that, target.bytes is incomplete.
        ASSERT_EQ(message(out.close()), "");
    }
    PieceReader source(target.bytes, 1000);
    CInputZipStream in;
    ASSERT_EQ(message(in.open(source)), "");
    CByteArray back;
    back.initCapacity(bytes.size());
    ASSERT_EQ(message(in.read(back.data(), 50000)), "");
    // The second half continues where the first stopped, so the decompressor must keep its state
    // between calls.
    ASSERT_EQ(message(in.read(back.data() + 50000, 50000)), "");
    EXPECT_TRUE(same(back, bytes));
    std::uint8_t extra;
    // After exactly 100000 bytes the stream is used up, and even one more byte is an error, not a
    // short read.
    EXPECT_EQ(message(in.read(&extra, 1)), "Premature end of file.");
    EXPECT_EQ(message(in.close()), "");
}
