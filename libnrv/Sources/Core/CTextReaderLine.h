#pragma once
// Reads UTF-8 text line by line through a fixed buffer. Lines come without
// their line ends; CR is dropped wherever it stands; a line whose characters
// all fit in 8 bits stays 8-bit, else the whole line is 16-bit. Invalid UTF-8
// never fails: stray bytes are skipped. A byte order mark is kept as the
// first character. One thread at a time.
#include "Core/CFileReader.h"
#include "Core/CSmallArray.h"

namespace nrv {

class CTextReaderLine : public CCheckedObject {
public:
    static constexpr std::int32_t kBufferSize = 16384;

    /// Reads characters from a stream through a buffer.
    class CCharReader : public CCheckedObject {
    public:
        void init(CInputStream& stream, CByteArray& buffer)
        {
            mStream = &stream;
            mBuffer = &buffer;
            mCursor = buffer.data();
            mLeft = 0;
        }

    protected:
        CInputStream* mStream = nullptr;
        CByteArray* mBuffer = nullptr;
        const std::uint8_t* mCursor = nullptr;
        std::int32_t mLeft = 0;
    };

    class CCharReaderUTF8 : public CCharReader {
    public:
        /// The next character; 0 at the end of the text.
        CError* readChar(std::uint32_t& code);
    };

    /// Reads lines; slot 1 init, slot 2 readLine.
    class CLineReaderBase : public CCheckedObject {
    public:
        virtual ~CLineReaderBase() = default;
        virtual void init(CInputStream& stream, CByteArray& buffer) = 0;
        /// One line into text; terminator 10 when a line feed ended it, 0
        /// when the text ended.
        virtual CError* readLine(CTextString& text, std::uint32_t& terminator) = 0;
    };

    template <typename CharReader>
    class CLineReader : public CLineReaderBase {
    public:
        void init(CInputStream& stream, CByteArray& buffer) override { mChars.init(stream, buffer); }
        CError* readLine(CTextString& text, std::uint32_t& terminator) override;

    private:
        CharReader mChars;
    };

    using CLineReaderUTF8 = CLineReader<CCharReaderUTF8>;

    CTextReaderLine() = default;
    ~CTextReaderLine();
    CTextReaderLine(const CTextReaderLine&) = delete;
    CTextReaderLine& operator=(const CTextReaderLine&) = delete;

    /// Chooses the encoding (0: UTF-8, the only one) and makes the line reader.
    void setEncoding(int encoding);
    /// Opens the file and hands it to the line reader.
    CError* open(const CTextString& path);
    /// Reads from any stream (not owned) instead of a file.
    void attach(CInputStream& stream);
    CError* readLine(CTextString& text, std::uint32_t& terminator);

private:
    int mEncoding = -1;
    CByteArray mBuffer;
    CFileReader mFile;
    CLineReaderBase* mLineReader = nullptr;
};

} // namespace nrv
