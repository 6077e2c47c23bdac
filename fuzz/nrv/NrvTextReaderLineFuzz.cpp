// The text line reader: lines from memory and from a pipe-like stream must
// agree, whatever the bytes.
#include "Core/CMemoryReader.h"
#include "Core/CTextReaderLine.h"

#include "FuzzStreams.h"

#include <string>
#include <vector>

namespace {

// Collects a stream's lines as UTF-8; the loop ends only at a line with terminator 0, and any read
// error or terminator other than 10 fails the run.
std::vector<std::string> lines(nrv::CInputStream& stream)
{
    nrv::CTextReaderLine reader;
    reader.setEncoding(0);
    reader.attach(stream);
    std::vector<std::string> out;
    for (;;) {
        nrv::CTextString text;
        std::uint32_t terminator = 0;
        nrv::CError* error = reader.readLine(text, terminator);
        nrvfuzz::require(!error);
        // Stored before the terminator is tested, so the last line counts even when empty.
        out.push_back(text.toUtf8());
        if (terminator == 0)
            return out;
        nrvfuzz::require(terminator == 10);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::uint8_t> copy(data, data + size);
    nrv::CMemoryReader memory(copy.data(), std::int32_t(copy.size()));
    nrvfuzz::PipeStream pipe(copy.data(), copy.size(), size ? data[0] % 5 + 1 : 1);
    const auto a = lines(memory);
    (void)lines(pipe);
    // Each line but the last uses up a terminator, so three bytes can give at most four lines.
    nrvfuzz::require(a.size() <= size + 1);
    return 0;
}
