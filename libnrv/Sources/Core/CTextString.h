#pragma once
// The framework string: 8-bit characters (codes 0 … 255, Latin-1) that widen
// in place to 16-bit units when a code of 256 or more is stored. Characters
// live in a 27-byte inline buffer while they and their terminator fit, else
// in a heap block of the framework allocator that never shrinks. Always
// zero-terminated. Not thread-safe; copies are deep.
#include "Core/CCheckedObject.h"
#include "Core/CMemSizeClass.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace nrv {

class CTextStringArray;

class CTextString : public CCheckedObject {
public:
    static constexpr std::uint32_t kInlineBytes = 27;

    CTextString() { mInline[0] = mInline[1] = 0; }
    /// 8-bit text up to its terminator (null: empty).
    CTextString(const char* text);
    CTextString(const char* chars, std::uint32_t length);
    /// 16-bit text up to its terminator; the string is 16-bit.
    CTextString(const char16_t* text);
    CTextString(const CTextString& other);
    CTextString(CTextString&& other) noexcept;
    CTextString& operator=(const CTextString& other);
    CTextString& operator=(CTextString&& other) noexcept;
    CTextString& operator=(const char* text);
    ~CTextString() { freeBuffer(); }

    std::uint32_t length() const { return mLength; }
    bool empty() const { return mLength == 0; }
    bool isWide() const { return mWide; }
    bool isInline() const { return mChars == mInline; }
    /// Bytes of the current storage (the inline buffer counts 27).
    std::uint32_t capacityBytes() const { return isInline() ? kInlineBytes : mCapacity; }
    /// 8-bit characters (only while !isWide()).
    const char* narrowChars() const { return static_cast<const char*>(static_cast<const void*>(mChars)); }
    char* narrowChars() { return static_cast<char*>(static_cast<void*>(mChars)); }
    /// 16-bit characters (only while isWide()).
    const char16_t* wideChars() const { return static_cast<const char16_t*>(static_cast<const void*>(mChars)); }
    char16_t* wideChars() { return static_cast<char16_t*>(static_cast<void*>(mChars)); }
    /// Code of the character at index (unchecked).
    std::uint32_t at(std::uint32_t index) const
    {
        return mWide ? wideChars()[index] : static_cast<unsigned char>(narrowChars()[index]);
    }

    /// Sets the length in the current width; room for length characters and a
    /// terminator (inline while it fits, else a heap block with slack: n + 9
    /// bytes 8-bit, 2n + 18 bytes 16-bit), keeping the characters when asked.
    void resize(std::uint32_t length, bool keep)
    {
        const std::uint32_t needed = mWide ? 2 * length + 2 : length + 1;
        if (isInline()) {
            if (needed > kInlineBytes)
                moveToHeap(length, needed, keep);
        } else if (mCapacity < needed) {
            growHeap(length, keep);
        }
        mLength = length;
        terminate();
    }
    /// Room for at least count characters in the current width, length kept.
    void reserve(std::uint32_t count);
    /// 8-bit storage of the given length for the caller to fill.
    void initNarrow(std::uint32_t length);
    /// 16-bit storage of the given length for the caller to fill.
    void makeWide(std::uint32_t length);
    /// Frees a heap block and returns to the empty inline 8-bit state.
    void freeBuffer();

    void assign(const CTextString& other);
    void assignNarrow(const char* chars, std::uint32_t length);
    void assignCString(const char* text) { assignNarrow(text, text ? std::uint32_t(std::strlen(text)) : 0); }
    void assignWide(const char16_t* chars, std::uint32_t length);
    /// Zero-extends the 8-bit characters to 16-bit units in place.
    void widen();
    /// Back to 8-bit storage keeping the low byte of every unit.
    void narrow();
    void append(const CTextString& other);
    void appendNarrow(const char* text) { appendNarrow(text, text ? std::uint32_t(std::strlen(text)) : 0); }
    void appendNarrow(const char* chars, std::uint32_t length);
    /// A code of 256 or more widens first; 16-bit strings keep the low 16 bits.
    void appendChar(std::uint32_t code);

    /// Three-way comparison as unsigned codes; a prefix sorts first.
    int compare(const CTextString& other) const;
    int compare(const char* text) const;
    bool operator==(const CTextString& other) const { return compare(other) == 0; }
    bool operator==(const char* text) const { return compare(text) == 0; }

    /// First index at or after start where the 8-bit pattern occurs; −1 for an
    /// empty pattern, a start at or beyond the end, or no match.
    int find(const char* pattern, std::uint32_t patternLength, int start) const;
    int find(const char* pattern, int start = 0) const { return find(pattern, std::uint32_t(std::strlen(pattern)), start); }
    /// Last index at or before start (−1: from the end) of the pattern; −1 when absent.
    int findLast(const char* pattern, int start = -1) const;
    /// First index of a character at or after start; −1 when absent.
    int indexOf(std::uint32_t code, int start = 0) const;
    /// Replaces count characters at index by the 8-bit text.
    void replaceAt(std::uint32_t index, std::uint32_t count, const char* text);
    /// Replaces every occurrence left to right without rescanning replaced text.
    void replaceAll(const char* search, const char* replacement);
    /// Whether the whole string matches: "?" one character, "*" any run.
    bool matchWildcard(const CTextString& pattern) const;
    /// Splits at the first ':' into prefix and rest; without ':' the prefix
    /// is empty and the rest is the whole string.
    void splitPrefix(CTextString& prefix, CTextString& rest) const;
    /// Becomes the 8-bit text followed by the other string.
    void initConcat(const char* text, const CTextString& other);
    /// Substring in the source's width; count −1 or past the end: the rest.
    CTextString mid(int start, int count = -1) const;
    /// Without leading and trailing blanks, tabs, CR and LF.
    CTextString trim() const;
    /// Appends the pieces between separators to the array.
    void split(CTextStringArray& parts, std::uint32_t separator, bool skipEmpty, bool clearFirst) const;
    /// "%%" → "%", "%d" → argument d (nothing when d > count), "%x" → nothing,
    /// a final "%" is dropped.
    CTextString formatArgs(const CTextString* const* args, int count) const;

    /// Digits of value in base (2 … 36), zero-padded to width (the sign counts).
    static CTextString fromInteger(std::int64_t value, int width, int base);
    double toReal(double fallback, bool* ok = nullptr) const;
    int toInt(int fallback, bool* ok = nullptr) const;

    /// Replaces the string by the clipboard's text (empty when there is none).
    void pasteFromClipboard();
    /// Puts the string on the clipboard as 16-bit text.
    void copyToClipboard() const;

    /// UTF-8 form (for logs, files and test output).
    std::string toUtf8() const;

private:
    void terminate()
    {
        if (mWide)
            wideChars()[mLength] = 0;
        else
            narrowChars()[mLength] = 0;
    }
    void moveToHeap(std::uint32_t length, std::uint32_t needed, bool keep);
    void growHeap(std::uint32_t length, bool keep);
    void setWidth(bool wide);

    void* mChars = mInline;
    std::uint32_t mCapacity = 0;
    std::uint32_t mLength = 0;
    alignas(2) unsigned char mInline[kInlineBytes + 1];
    bool mWide = false;
};

/// The process-wide empty string, the "no text" argument of the framework.
const CTextString& sharedEmptyString();

} // namespace nrv
