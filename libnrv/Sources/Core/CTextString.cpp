/*
 * Stores, edits, compares and converts text held in 8-bit or 16-bit units. Assignments set the
 * width first, through initNarrow or makeWide, then let resize find room, which calls moveToHeap
 * or growHeap when the storage is too small, and copy the characters last. Since resize counts
 * bytes by mWide, the flag must be right before it runs. replaceAt and replaceAll build a separate
 * string and move it in, so the old text stays readable until the result is complete.
 */
#include "Core/CTextString.h"

#include <cstring>

#include "Core/CClipboard.h"
#include "Core/CTextStringArray.h"
#include "Core/NumberText.h"

namespace nrv {

namespace {

std::uint32_t length16(const char16_t* text)
{
    std::uint32_t n = 0;
    while (text[n])
        ++n;
    return n;
}

bool isTrimmed(std::uint32_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

CTextString::CTextString(const char* text)
{
    mInline[0] = mInline[1] = 0;
    assignCString(text);
}

CTextString::CTextString(const char* chars, std::uint32_t length)
{
    mInline[0] = mInline[1] = 0;
    assignNarrow(chars, length);
}

CTextString::CTextString(const char16_t* text)
{
    mInline[0] = mInline[1] = 0;
    assignWide(text, text ? length16(text) : 0);
}

CTextString::CTextString(const CTextString& other)
{
    mInline[0] = mInline[1] = 0;
    assign(other);
}

CTextString::CTextString(CTextString&& other) noexcept
{
    // mChars already points at mInline here, so the move assignment finds no heap block to free.
    mInline[0] = mInline[1] = 0;
    *this = static_cast<CTextString&&>(other);
}

CTextString& CTextString::operator=(const CTextString& other)
{
    if (this != &other)
        assign(other);
    return *this;
}

// Takes over a heap block by pointer but copies inline characters, since mChars must point into
// its own object. The source ends as an empty inline 8-bit string.
CTextString& CTextString::operator=(CTextString&& other) noexcept
{
    if (this == &other)
        return *this;
    freeBuffer();
    mWide = other.mWide;
    mLength = other.mLength;
    if (other.isInline()) {
        std::memcpy(mInline, other.mInline, sizeof(mInline));
    } else {
        mChars = other.mChars;
        mCapacity = other.mCapacity;
        // Without this reset both strings would own, and later free, the same block.
        other.mChars = other.mInline;
        other.mCapacity = 0;
    }
    other.mLength = 0;
    other.mWide = false;
    other.mInline[0] = other.mInline[1] = 0;
    return *this;
}

CTextString& CTextString::operator=(const char* text)
{
    assignCString(text);
    return *this;
}

// Runs while mLength is still the old length, which sets how much is copied. 27 8-bit characters
// need 28 bytes, one more than fits inline, so they get a block of 27 + 9 = 36.
void CTextString::moveToHeap(std::uint32_t length, std::uint32_t needed, bool keep)
{
    (void)needed;
    const std::uint32_t bytes = mWide ? 2 * length + 18 : length + 9;
    void* block = memAlloc(bytes);
    if (keep)
        std::memcpy(block, mInline, mWide ? 2 * std::size_t(mLength) + 2 : std::size_t(mLength) + 1);
    mChars = block;
    mCapacity = bytes;
}

// The slack makes appending reallocate less often: 36 bytes made for 27 characters take eight more
// before the next growth. Without keep, freeing first saves copying characters that will be
// overwritten.
void CTextString::growHeap(std::uint32_t length, bool keep)
{
    const std::uint32_t bytes = mWide ? 2 * length + 18 : length + 9;
    if (keep) {
        mChars = memRealloc(mChars, bytes);
    } else {
        memFree(mChars);
        mChars = memAlloc(bytes);
    }
    mCapacity = bytes;
}

// resize also sets the length, so the old one is put back and the terminator rewritten behind the
// kept characters.
void CTextString::reserve(std::uint32_t count)
{
    const std::uint32_t length = mLength;
    if (count > length) {
        resize(count, true);
        mLength = length;
        terminate();
    }
}

void CTextString::freeBuffer()
{
    if (!isInline())
        memFree(mChars);
    mChars = mInline;
    mCapacity = 0;
    mLength = 0;
    mWide = false;
    mInline[0] = mInline[1] = 0;
}

void CTextString::setWidth(bool wide)
{
    if (wide == mWide)
        return;
    if (wide)
        widen();
    else
        narrow();
}

// Drops the old text. The width changes before resize, so a 16-bit block is reused if its bytes
// suffice: one of 58 bytes holds up to 57 8-bit characters.
void CTextString::initNarrow(std::uint32_t length)
{
    if (mWide) {
        mLength = 0;
        mWide = false;
    }
    resize(length, false);
}

void CTextString::makeWide(std::uint32_t length)
{
    if (!mWide) {
        mLength = 0;
        mWide = true;
    }
    resize(length, false);
}

void CTextString::assign(const CTextString& other)
{
    if (this == &other)
        return;
    if (other.mWide)
        assignWide(other.wideChars(), other.mLength);
    else
        assignNarrow(other.narrowChars(), other.mLength);
}

void CTextString::assignNarrow(const char* chars, std::uint32_t length)
{
    initNarrow(length);
    // A null pointer may come with length 0, and memmove must not be given one even for zero
    // bytes.
    if (length)
        std::memmove(narrowChars(), chars, length);
}

void CTextString::assignWide(const char16_t* chars, std::uint32_t length)
{
    makeWide(length);
    if (length)
        std::memmove(wideChars(), chars, 2 * std::size_t(length));
}

// For n characters the 8-bit resize to 2n + 1 ensures 2n + 2 bytes, enough for n units and a
// 16-bit terminator: 8 bytes for "abc".
void CTextString::widen()
{
    if (mWide)
        return;
    const std::uint32_t n = mLength;
    // Make room for the 16-bit form while still reading the 8-bit form: grow
    // as 8-bit text to the byte count the 16-bit form needs, then convert
    // from the end so that no unread byte is overwritten.
    resize(2 * n + 1, true);
    unsigned char* bytes = static_cast<unsigned char*>(mChars);
    char16_t* units = static_cast<char16_t*>(mChars);
    for (std::uint32_t i = n; i-- > 0;)
        units[i] = bytes[i];
    mWide = true;
    mLength = n;
    terminate();
}

// Walking forwards works because byte i never lies beyond unit i, which starts at byte 2i. High
// bytes are lost: 0x0141 becomes 0x41.
void CTextString::narrow()
{
    if (!mWide)
        return;
    const char16_t* units = wideChars();
    char* bytes = static_cast<char*>(mChars);
    for (std::uint32_t i = 0; i < mLength; ++i)
        bytes[i] = static_cast<char>(units[i] & 0xFF);
    mWide = false;
    terminate();
}

// Widening first means the 8-bit branch below meets only 8-bit sources. An empty other changes
// nothing, not even the width.
void CTextString::append(const CTextString& other)
{
    if (other.mLength == 0)
        return;
    if (other.mWide)
        widen();
    // Self-append needs the copy: resize changes the length and may move the block before the
    // characters are read.
    const CTextString copy = (&other == this) ? other : CTextString();
    const CTextString& source = (&other == this) ? copy : other;
    const std::uint32_t old = mLength;
    resize(old + source.mLength, true);
    if (mWide) {
        char16_t* dst = wideChars() + old;
        for (std::uint32_t i = 0; i < source.mLength; ++i)
            dst[i] = static_cast<char16_t>(source.at(i));
    } else {
        std::memcpy(narrowChars() + old, source.narrowChars(), source.mLength);
    }
}

// chars must not point into this string, because resize can free that storage before the copy. The
// unsigned cast makes byte 0xE9 unit 0x00E9, not 0xFFE9.
void CTextString::appendNarrow(const char* chars, std::uint32_t length)
{
    if (length == 0)
        return;
    const std::uint32_t old = mLength;
    resize(old + length, true);
    if (mWide) {
        char16_t* dst = wideChars() + old;
        for (std::uint32_t i = 0; i < length; ++i)
            dst[i] = static_cast<unsigned char>(chars[i]);
    } else {
        std::memcpy(narrowChars() + old, chars, length);
    }
}

void CTextString::appendChar(std::uint32_t code)
{
    if (code >= 256)
        widen();
    const std::uint32_t old = mLength;
    resize(old + 1, true);
    if (mWide)
        wideChars()[old] = static_cast<char16_t>(code & 0xFFFF);
    else
        narrowChars()[old] = static_cast<char>(code);
}

int CTextString::compare(const CTextString& other) const
{
    const std::uint32_t n = mLength < other.mLength ? mLength : other.mLength;
    if (!mWide && !other.mWide) {
        // Byte order is code order in 8-bit storage (memcmp compares unsigned
        // chars). The sorted maps of names (definitions, presets) compare
        // long shared prefixes many times at start-up.
        if (const int order = n > 0 ? std::memcmp(narrowChars(), other.narrowChars(), n) : 0)
            return order < 0 ? -1 : 1;
        return mLength == other.mLength ? 0 : (mLength < other.mLength ? -1 : 1);
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t a = at(i), b = other.at(i);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return mLength == other.mLength ? 0 : (mLength < other.mLength ? -1 : 1);
}

// Null counts as empty text. "abc" against "ab" returns 1 when i reaches the terminator at 2; "ab"
// against "abc" leaves the loop and returns -1.
int CTextString::compare(const char* text) const
{
    if (!text)
        text = "";
    std::uint32_t i = 0;
    for (; i < mLength; ++i) {
        const std::uint32_t b = static_cast<unsigned char>(text[i]);
        if (b == 0)
            return 1;
        const std::uint32_t a = at(i);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return text[i] == 0 ? 0 : -1;
}

// The unsigned cast lets pattern bytes above 127 match the codes 128 to 255 in either width.
int CTextString::find(const char* pattern, std::uint32_t patternLength, int start) const
{
    if (patternLength == 0 || start < 0 || std::uint32_t(start) >= mLength || patternLength > mLength)
        return -1;
    for (std::uint32_t i = std::uint32_t(start); i + patternLength <= mLength; ++i) {
        std::uint32_t k = 0;
        while (k < patternLength && at(i + k) == static_cast<unsigned char>(pattern[k]))
            ++k;
        if (k == patternLength)
            return int(i);
    }
    return -1;
}

// start limits where a match begins, not where it ends. For "bc" in "abcabc" the highest candidate
// is 4; a start of 3 lowers it, and the walk down finds 1.
int CTextString::findLast(const char* pattern, int start) const
{
    const std::uint32_t patternLength = std::uint32_t(std::strlen(pattern));
    if (patternLength == 0 || patternLength > mLength)
        return -1;
    int i = int(mLength - patternLength);
    if (start >= 0 && start < i)
        i = start;
    for (; i >= 0; --i) {
        std::uint32_t k = 0;
        while (k < patternLength && at(std::uint32_t(i) + k) == static_cast<unsigned char>(pattern[k]))
            ++k;
        if (k == patternLength)
            return i;
    }
    return -1;
}

int CTextString::indexOf(std::uint32_t code, int start) const
{
    for (std::uint32_t i = start < 0 ? 0 : std::uint32_t(start); i < mLength; ++i)
        if (at(i) == code)
            return int(i);
    return -1;
}

// Index and count are clamped, so an index past the end appends. "abcdef" with index 2, count 3
// and "XY" gives "abXYf".
void CTextString::replaceAt(std::uint32_t index, std::uint32_t count, const char* text)
{
    if (index > mLength)
        index = mLength;
    if (count > mLength - index)
        count = mLength - index;
    CTextString result = mid(0, int(index));
    result.appendNarrow(text);
    if (index + count < mLength)
        result.append(mid(int(index + count)));
    if (mWide)
        result.widen();
    *this = static_cast<CTextString&&>(result);
}

void CTextString::replaceAll(const char* search, const char* replacement)
{
    const std::uint32_t searchLength = std::uint32_t(std::strlen(search));
    if (searchLength == 0)
        return;
    CTextString result;
    // Needed because append ignores empty pieces: 16-bit text that is replaced away completely
    // would otherwise become 8-bit.
    if (mWide)
        result.widen();
    int from = 0;
    for (;;) {
        const int hit = find(search, searchLength, from);
        if (hit < 0)
            break;
        result.append(mid(from, hit - from));
        result.appendNarrow(replacement);
        // Continuing behind the hit keeps matches from overlapping: replacing "aa" by "b" in "aaa"
        // gives "ba".
        from = hit + int(searchLength);
    }
    result.append(mid(from));
    *this = static_cast<CTextString&&>(result);
}

bool CTextString::matchWildcard(const CTextString& pattern) const
{
    // Greedy walk that remembers the last "*" and retries from there: linear
    // in practice and never exponential.
    std::uint32_t s = 0, p = 0, starP = ~0u, starS = 0;
    while (s < mLength) {
        // A "*" in the pattern must not match as an ordinary character, or it would use up one "*"
        // of the text instead of opening a run.
        if (p < pattern.length() && (pattern.at(p) == '?' || (pattern.at(p) != '*' && pattern.at(p) == at(s)))) {
            ++s;
            ++p;
        } else if (p < pattern.length() && pattern.at(p) == '*') {
            starP = p++;
            starS = s;
        } else if (starP != ~0u) {
            // On a mismatch the last star takes one character more. For "aab" against "*ab" the
            // first try fails at index 1; the second starts there and succeeds.
            p = starP + 1;
            s = ++starS;
        } else {
            return false;
        }
    }
    while (p < pattern.length() && pattern.at(p) == '*')
        ++p;
    return p == pattern.length();
}

void CTextString::splitPrefix(CTextString& prefix, CTextString& rest) const
{
    const int colon = indexOf(':');
    if (colon < 0) {
        prefix.freeBuffer();
        rest = *this;
        return;
    }
    // Both pieces are copied out before an output changes, as an output may be the string being
    // cut. "a:b:c" gives "a" and "b:c".
    CTextString head = mid(0, colon), tail = mid(colon + 1);
    prefix = static_cast<CTextString&&>(head);
    rest = static_cast<CTextString&&>(tail);
}

void CTextString::initConcat(const char* text, const CTextString& other)
{
    // other may be this string, whose text the next line overwrites.
    const CTextString copy(other);
    assignCString(text);
    append(copy);
}

// A count of 0 or below -1 gives an empty string, still in the source's width. For "hello", start
// 3 and count 10 reduce n to 2, giving "lo".
CTextString CTextString::mid(int start, int count) const
{
    CTextString result;
    if (mWide)
        result.widen();
    if (start < 0)
        start = 0;
    if (std::uint32_t(start) >= mLength || (count <= 0 && count != -1))
        return result;
    std::uint32_t n = mLength - std::uint32_t(start);
    if (count != -1 && std::uint32_t(count) < n)
        n = std::uint32_t(count);
    if (mWide)
        result.assignWide(wideChars() + start, n);
    else
        result.assignNarrow(narrowChars() + start, n);
    return result;
}

CTextString CTextString::trim() const
{
    std::uint32_t first = 0, last = mLength;
    while (first < last && isTrimmed(at(first)))
        ++first;
    while (last > first && isTrimmed(at(last - 1)))
        --last;
    // All-blank text returns an 8-bit empty string, where mid would keep a 16-bit width.
    if (first == last)
        return CTextString();
    return mid(int(first), int(last - first));
}

// The loop runs one step past the last character to add the final piece. "a,,b" gives three
// pieces, or two with skipEmpty. An empty string adds none, even without skipEmpty.
void CTextString::split(CTextStringArray& parts, std::uint32_t separator, bool skipEmpty, bool clearFirst) const
{
    if (clearFirst)
        parts.clear();
    if (mLength == 0)
        return;
    std::uint32_t from = 0;
    for (std::uint32_t i = 0; i <= mLength; ++i) {
        if (i == mLength || at(i) == separator) {
            if (i > from || !skipEmpty)
                parts.add(mid(int(from), int(i - from)));
            from = i + 1;
        }
    }
}

// A placeholder has one digit, so "%10" is argument 1 followed by "0". Inserted text is not
// scanned again, so a "%" inside an argument stays.
CTextString CTextString::formatArgs(const CTextString* const* args, int count) const
{
    CTextString result;
    for (std::uint32_t i = 0; i < mLength; ++i) {
        const std::uint32_t c = at(i);
        if (c != '%') {
            result.appendChar(c);
            continue;
        }
        if (i + 1 >= mLength)
            break;
        const std::uint32_t next = at(++i);
        if (next == '%') {
            result.appendChar('%');
        } else if (next >= '1' && next <= '9') {
            const int d = int(next - '0');
            if (d <= count && args[d - 1])
                result.append(*args[d - 1]);
        }
    }
    return result;
}

// Fills the buffer from its end. For -5, width 4, base 10, target is 3: "5" is padded to "005" and
// the sign makes "-005". An unsupported base becomes 10.
CTextString CTextString::fromInteger(std::int64_t value, int width, int base)
{
    char buffer[80];
    int pos = sizeof(buffer);
    if (base < 2 || base > 36)
        base = 10;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also covers the smallest 64-bit value, which has no positive
    // signed counterpart.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    int digits = 0;
    do {
        const int d = int(magnitude % std::uint64_t(base));
        buffer[--pos] = char(d < 10 ? '0' + d : 55 + d);
        magnitude /= std::uint64_t(base);
        ++digits;
    } while (magnitude);
    int target = negative ? width - 1 : width;
    // The cap keeps the padding within the 80-byte buffer, with room for the sign.
    if (target > (negative ? 63 : 64))
        target = negative ? 63 : 64;
    while (digits < target) {
        buffer[--pos] = '0';
        ++digits;
    }
    if (negative)
        buffer[--pos] = '-';
    return CTextString(buffer + pos, std::uint32_t(sizeof(buffer) - pos));
}

// ok tells a parsed value that equals fallback from a failure.
double CTextString::toReal(double fallback, bool* ok) const
{
    bool good = false;
    const double v = parseReal(*this, &good);
    if (ok)
        *ok = good;
    return good ? v : fallback;
}

int CTextString::toInt(int fallback, bool* ok) const
{
    bool good = false;
    const int v = parseInt(*this, &good);
    if (ok)
        *ok = good;
    return good ? v : fallback;
}

void CTextString::pasteFromClipboard()
{
    freeBuffer();
    CClipboard::service().getText(*this);
}

void CTextString::copyToClipboard() const
{
    CClipboard::service().setText(*this);
}

// The unit's size decides the byte count: 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
std::string CTextString::toUtf8() const
{
    std::string out;
    out.reserve(mLength);
    for (std::uint32_t i = 0; i < mLength; ++i) {
        const std::uint32_t u = at(i);
        if (u < 0x80) {
            out.push_back(char(u));
        } else if (u < 0x800) {
            out.push_back(char(0xC0 + (u >> 6)));
            out.push_back(char(0x80 + (u & 0x3F)));
        } else {
            out.push_back(char(0xE0 + (u >> 12)));
            out.push_back(char(0x80 + ((u >> 6) & 0x3F)));
            out.push_back(char(0x80 + (u & 0x3F)));
        }
    }
    return out;
}

// Built on the first call; C++ runs this initialization once even when threads race.
const CTextString& sharedEmptyString()
{
    static const CTextString empty;
    return empty;
}

} // namespace nrv
