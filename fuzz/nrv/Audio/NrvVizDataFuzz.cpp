// The visual-data record reader over a message body: frames one after
// another; every record read is written back and must read back to the
// same bytes, and scope blocks never point past their values.
#include "Audio/Viz/CAudioVizData.h"
#include "Audio/Viz/CAudioVizDataVScope.h"
#include "Core/CMemoryReader.h"
#include "Core/CWriteSeqBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nrv::CMemoryReader reader(data, std::int32_t(size));
    // One pointer is passed to every read, so a later frame may meet the record of an earlier one;
    // the single delete after the loop frees what is left.
    nrv::CAudioVizData* record = nullptr;
    for (int frames = 0; frames < 64; ++frames) {
        std::uint64_t before = 0;
        reader.bytesLeft(before);
        if (before == 0)
            break;
        if (nrv::CError* error = nrv::CAudioVizData::readRecord(reader, record)) {
            delete error;
            break;
        }
        // A frame can read without error and yield no record; the cap of 64 still counts it.
        if (!record)
            continue;
        if (auto* scope = dynamic_cast<nrv::CAudioVizDataVScope*>(record))
            for (std::uint32_t i = 0; i < scope->blocks.size(); ++i)
                if (double* b = scope->blocks[i]) {
                    // A block is square, so a side of 4 must have 16 values left from its start.
                    // The 64-bit side keeps the product from overflowing.
                    const std::int64_t side = scope->sides[i];
                    if (b < scope->values.data() || b + side * side > scope->values.data() + scope->values.size())
                        std::abort();
                }
        nrv::CWriteSeqBuffer out;
        if (nrv::discardError(nrv::CAudioVizData::writeRecord(out, *record)))
            std::abort();
        nrv::CByteArray bytes;
        out.detachData(bytes);
        nrv::CMemoryReader again(bytes);
        // Starts from null, so the copy is built from the written bytes alone.
        nrv::CAudioVizData* back = nullptr;
        if (nrv::discardError(nrv::CAudioVizData::readRecord(again, back)) || !back)
            std::abort();
        nrv::CWriteSeqBuffer out2;
        if (nrv::discardError(nrv::CAudioVizData::writeRecord(out2, *back)))
            std::abort();
        nrv::CByteArray bytes2;
        out2.detachData(bytes2);
        // Sizes are compared first, because std::equal reads as many bytes from the second buffer
        // as the first one has.
        if (bytes2.size() != bytes.size() || !std::equal(bytes.data(), bytes.data() + bytes.size(), bytes2.data()))
            std::abort();
        delete back;
    }
    delete record;
    return 0;
}
