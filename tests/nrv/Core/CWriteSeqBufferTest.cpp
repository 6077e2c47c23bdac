/*
 * Checks a buffer that collects writes in a list of chunks, then either copies them to a stream
 * with writeTo or hands them over with detachData. The tables fix the chunk sizes as well as the
 * bytes, since the layout decides when memory is allocated. Stream failures must come back to the
 * caller with the buffer's own entry added.
 */
#include "Core/CWriteSeqBuffer.h"

#include "NrvTestSupport.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace nrv;
using nrvtest::message;
using nrvtest::VectorWriter;

namespace {

// Multiplying by the odd number 31 makes the pattern repeat only after 256 bytes, and each write
// uses another seed, so bytes that are lost or out of order show up.
std::vector<std::uint8_t> sequence(std::size_t n, int seed)
{
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = std::uint8_t(i * 31 + seed);
    return v;
}

} // namespace

TEST(CWriteSeqBuffer, Write_FillsTheLastChunkThenAppendsOne)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> writes;
        std::vector<std::uint32_t> capacities;
    };
    // A write first fills the last chunk; the rest goes into one new chunk of 256 bytes, or of the
    // size of the rest if that is larger. For 200 then 1000 bytes, 56 go into the first chunk and
    // the remaining 944 get a chunk of exactly that size. A write of zero bytes creates no chunk.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"zero bytes", {0}, {}},
        {"one small", {100}, {256}},
        {"one large", {300}, {300}},
        {"exact fit", {256}, {256}},
        {"spills over", {200, 100}, {256, 256}},
        {"rest above chunk size", {200, 1000}, {256, 944}},
        {"many small", {100, 100, 100, 100, 100, 100}, {256, 256, 256}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWriteSeqBuffer buffer;
        std::vector<std::uint8_t> all;
        int seed = 0;
        for (std::int32_t n : c.writes) {
            auto data = sequence(std::size_t(n), ++seed);
            ASSERT_EQ(message(buffer.write(data.data(), n)), "");
            all.insert(all.end(), data.begin(), data.end());
        }
        std::vector<std::uint32_t> capacities;
        for (std::uint32_t i = 0; i < buffer.chunkCount(); ++i)
            capacities.push_back(buffer.chunkCapacity(i));
        EXPECT_EQ(capacities, c.capacities);
        EXPECT_EQ(buffer.getSize(), all.size());
        VectorWriter out;
        ASSERT_EQ(message(buffer.writeTo(out)), "");
        EXPECT_EQ(out.bytes, all);
        // writeTo keeps the data; detachData hands it over and empties.
        CByteArray detached;
        buffer.detachData(detached);
        EXPECT_EQ(std::vector<std::uint8_t>(detached.begin(), detached.end()), all);
        EXPECT_EQ(buffer.getSize(), 0u);
        EXPECT_EQ(buffer.chunkCount(), 0u);
    }
}

TEST(CWriteSeqBuffer, DetachData_HandsASingleChunkOverWithoutCopying)
{
    CWriteSeqBuffer buffer;
    auto data = sequence(100, 3);
    ASSERT_EQ(message(buffer.write(data.data(), 100)), "");
    CByteArray bytes;
    buffer.detachData(bytes);
    EXPECT_FALSE(bytes.isInline());
    // A copy would not need 156 spare bytes; the capacity of 256 shows that the chunk changed
    // owner.
    EXPECT_EQ(bytes.capacity(), 256u);  // the chunk itself
    EXPECT_EQ(bytes.size(), 100u);
    ASSERT_EQ(message(buffer.write(data.data(), 10)), "");
    EXPECT_EQ(buffer.chunkCount(), 1u);
    // Unlike detachData, clear keeps the chunk for the next write and only resets the size.
    buffer.clear();
    EXPECT_EQ(buffer.getSize(), 0u);
    EXPECT_EQ(buffer.chunkCount(), 1u);
    ASSERT_EQ(message(buffer.write(data.data(), 50)), "");
    EXPECT_EQ(buffer.getSize(), 50u);
}

TEST(CWriteSeqBuffer, WriteTo_PassesTheTargetsFailureOn)
{
    struct Failing : COutputStream {
        CError* write(const void*, std::int32_t) override { return addError(nullptr, "t", 1, sharedEmptyString(), "disk full"); }
    } failing;
    CWriteSeqBuffer buffer(16);
    auto data = sequence(40, 1);
    ASSERT_EQ(message(buffer.write(data.data(), 40)), "");
    auto error = nrvtest::entries(buffer.writeTo(failing));
    // The target's message stays first and the buffer's source location comes later. rfind with
    // position 0 tests for a prefix.
    ASSERT_EQ(error.size(), 3u);
    EXPECT_EQ(error[0], "disk full");
    EXPECT_EQ(error[2].rfind("libnrv/Sources/Core/CWriteSeqBuffer( ", 0), 0u);
}
