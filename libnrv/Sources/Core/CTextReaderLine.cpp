#include "Core/CTextReaderLine.h"

#include "Core/UTF8.h"

#include <cstring>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CTextReaderLine";
}

CError* CTextReaderLine::CCharReaderUTF8::readChar(std::uint32_t& code)
{
    for (;;) {
        const std::int32_t before = mLeft;
        code = decodeUTF8Char(mCursor, mLeft);
        if (code != 0)
            return nullptr;
        // A NUL byte (or stray bytes before a cut-off sequence) was consumed:
        // skip it and decode on. The text ends only where the data ends, so
        // the result never depends on how many bytes each read delivered.
        if (mLeft < before)
            continue;
        // End of the buffered bytes or a cut-off sequence: move the rest to
        // the front and fill up behind it (a partial read is fine).
        std::uint8_t* start = mBuffer->data();
        if (mLeft > 0 && mCursor != start)
            std::memmove(start, mCursor, std::size_t(mLeft));
        mCursor = start;
        std::int32_t count = std::int32_t(mBuffer->size()) - mLeft;
        if (count > 0)
            NRV_RETURN_IF_ERROR(mStream->readStreamed(start + mLeft, count));
        if (count <= 0) {
            code = 0;
            return nullptr;
        }
        mLeft += count;
    }
}

template <typename CharReader>
CError* CTextReaderLine::CLineReader<CharReader>::readLine(CTextString& text, std::uint32_t& terminator)
{
    text.freeBuffer();
    std::uint32_t room = 80;
    text.reserve(room);
    for (;;) {
        std::uint32_t code = 0;
        NRV_RETURN_IF_ERROR(mChars.readChar(code));
        if (code == 0 || code == 10) {
            terminator = code;
            return nullptr;
        }
        if (code == 13)
            continue;
        if (text.length() == room) {
            room = room * 3 / 2;
            text.reserve(room);
        }
        text.appendChar(code);
    }
}

template class CTextReaderLine::CLineReader<CTextReaderLine::CCharReaderUTF8>;

CTextReaderLine::~CTextReaderLine()
{
    delete mLineReader;
}

void CTextReaderLine::setEncoding(int encoding)
{
    delete mLineReader;
    mLineReader = nullptr;
    mEncoding = encoding == 0 ? 0 : -1;
    if (mEncoding == 0)
        mLineReader = new CLineReaderUTF8();
}

CError* CTextReaderLine::open(const CTextString& path)
{
    if (!mLineReader)
        setEncoding(0);
    mBuffer.initCapacity(kBufferSize);
    NRV_RETURN_IF_ERROR(mFile.open(path));
    mLineReader->init(mFile, mBuffer);
    return nullptr;
}

void CTextReaderLine::attach(CInputStream& stream)
{
    if (!mLineReader)
        setEncoding(0);
    mBuffer.initCapacity(kBufferSize);
    mLineReader->init(stream, mBuffer);
}

CError* CTextReaderLine::readLine(CTextString& text, std::uint32_t& terminator)
{
    if (!mLineReader) {
        terminator = 0;
        text.freeBuffer();
        return nullptr;
    }
    NRV_RETURN_IF_ERROR(mLineReader->readLine(text, terminator));
    return nullptr;
}

} // namespace nrv
