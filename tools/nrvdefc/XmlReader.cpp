/*
 * Parses a text into a tree of elements by recursive descent, one call of element per nesting
 * level. The parser keeps a single position in the text, and the methods consume input from there,
 * so each expects to be called at the start of what it reads. Methods that can fail return false
 * after recording a message with the current line and column, and their callers pass that false
 * straight up. The first error therefore ends the parse.
 */
#include "XmlReader.h"

#include <cstdint>
#include <cstring>

namespace nrvdefc {
namespace {

/// Nesting deeper than this is refused (the parser recurses per level).
constexpr int kMaxDepth = 150;

class Parser {
public:
    Parser(const std::string& text, XmlError& error) : mText(text), mError(error) {}

    // The root is created before it is parsed, so after a failure the caller's pointer may hold a
    // partly filled tree.
    bool document(std::unique_ptr<XmlElement>& root)
    {
        // A UTF-8 byte order mark is accepted only here; left in place, it would be taken for
        // content before the root element.
        if (mText.compare(0, 3, "\xEF\xBB\xBF") == 0)
            advance(3);
        if (!misc())
            return false;
        if (atEnd() || peek() != '<')
            return fail("the document has no root element");
        root = std::make_unique<XmlElement>();
        if (!element(*root, 0))
            return false;
        if (!misc())
            return false;
        if (!atEnd())
            return fail("content after the root element");
        return true;
    }

private:
    bool atEnd() const { return mPos >= mText.size(); }
    // Past the end this gives a zero character, which a NUL in the text gives too, so callers that
    // must tell them apart ask atEnd first.
    char peek(std::size_t ahead = 0) const { return mPos + ahead < mText.size() ? mText[mPos + ahead] : '\0'; }
    // Near the end of the text the compared piece is shorter than s and so never equal; no
    // separate length test is needed.
    bool startsWith(const char* s) const { return mText.compare(mPos, std::strlen(s), s) == 0; }
    // The only place that moves mPos, which keeps line and column in step with it and stops at the
    // end of the text. Columns count bytes, so a two-byte UTF-8 character advances the column by
    // 2.
    void advance(std::size_t n = 1)
    {
        for (std::size_t i = 0; i < n && mPos < mText.size(); ++i, ++mPos) {
            if (mText[mPos] == '\n') {
                ++mLine;
                mColumn = 1;
            } else {
                ++mColumn;
            }
        }
    }
    bool fail(const std::string& message)
    {
        mError.line = mLine;
        mError.column = mColumn;
        mError.message = message;
        return false;
    }
    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool isNameChar(char c)
    {
        // Bytes from 0x80 up pass undecoded, which admits UTF-8 letters in names. The cast matters
        // where char is signed, since such bytes would be negative there. The first character gets
        // no stricter test, so a name may start with a digit.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
               c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
    }
    void blanks()
    {
        while (!atEnd() && isBlank(peek()))
            advance();
    }

    // Called with the opening mark already consumed, so the dashes of "<!-->" cannot also serve as
    // the end of the comment. When the terminator is missing, the error position is the end of the
    // text.
    bool skipUntil(const char* terminator, const char* what)
    {
        while (!atEnd()) {
            if (startsWith(terminator)) {
                advance(std::strlen(terminator));
                return true;
            }
            advance();
        }
        return fail(std::string("unterminated ") + what);
    }

    /// Blanks, comments and processing instructions.
    bool misc()
    {
        // The test for "<!" has to come after the one for "<!--", which it would otherwise
        // swallow. An XML declaration is skipped as a processing instruction, so an encoding named
        // in it has no effect.
        for (;;) {
            blanks();
            if (startsWith("<!--")) {
                advance(4);
                if (!skipUntil("-->", "comment"))
                    return false;
            } else if (startsWith("<?")) {
                advance(2);
                if (!skipUntil("?>", "processing instruction"))
                    return false;
            } else if (startsWith("<!")) {
                return fail("DOCTYPE and CDATA are not supported in definitions");
            } else {
                return true;
            }
        }
    }

    bool name(std::string& out)
    {
        const std::size_t start = mPos;
        while (!atEnd() && isNameChar(peek()))
            advance();
        if (mPos == start)
            return fail("a name was expected");
        out = mText.substr(start, mPos - start);
        return true;
    }

    // Expects a code that entity has already checked: no surrogate and nothing above 0x10FFFF. For
    // example 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
    static void appendUtf8(std::string& out, std::uint32_t code)
    {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | code >> 6);
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | code >> 12);
            out += char(0x80 | (code >> 6 & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | code >> 18);
            out += char(0x80 | (code >> 12 & 0x3F));
            out += char(0x80 | (code >> 6 & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    bool entity(std::string& out)
    {
        advance(); // '&'
        const std::size_t start = mPos;
        // The limit of 12 characters makes a bare '&' fail close to where it stands instead of
        // running on to some distant semicolon.
        while (!atEnd() && peek() != ';' && mPos - start < 12)
            advance();
        if (peek() != ';')
            return fail("unterminated character reference");
        const std::string ref = mText.substr(start, mPos - start);
        advance();
        if (ref == "lt")
            out += '<';
        else if (ref == "gt")
            out += '>';
        else if (ref == "amp")
            out += '&';
        else if (ref == "quot")
            out += '"';
        else if (ref == "apos")
            out += '\'';
        else if (ref.size() > 1 && ref[0] == '#') {
            const bool hex = ref[1] == 'x' || ref[1] == 'X';
            const std::string digits = ref.substr(hex ? 2 : 1);
            // Eight digits fit 32 bits in either base, so the sum below cannot wrap before its
            // range is tested. Leading zeros count towards the eight.
            if (digits.empty() || digits.size() > 8)
                return fail("bad character reference '&" + ref + ";'");
            std::uint32_t code = 0;
            for (char c : digits) {
                int d = -1;
                if (c >= '0' && c <= '9')
                    d = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    d = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    d = c - 'A' + 10;
                if (d < 0)
                    return fail("bad character reference '&" + ref + ";'");
                // For "&#x41;" the code goes from 4 to 4 * 16 + 1 = 65, the letter A.
                code = code * (hex ? 16 : 10) + std::uint32_t(d);
            }
            // Code 0 would end the string in the compiled block.
            if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                return fail("character reference '&" + ref + ";' is not a usable character");
            appendUtf8(out, code);
        } else {
            return fail("unknown entity '&" + ref + ";'");
        }
        return true;
    }

    // Appends to out, which the caller passes in empty. The other kind of quote may appear as it
    // is, and line breaks and tabs are kept unchanged.
    bool attributeValue(std::string& out)
    {
        const char quote = peek();
        if (quote != '"' && quote != '\'')
            return fail("an attribute value in quotes was expected");
        advance();
        for (;;) {
            if (atEnd())
                return fail("unterminated attribute value");
            const char c = peek();
            if (c == quote) {
                advance();
                return true;
            }
            if (c == '<')
                return fail("'<' inside an attribute value");
            if (c == '&') {
                // The decoded character goes straight into out and is not looked at again, so
                // "&lt;" can supply a character refused in raw form, and "&amp;lt;" yields the
                // text "&lt;".
                if (!entity(out))
                    return false;
                continue;
            }
            if (c == '\0')
                return fail("NUL character inside an attribute value");
            out += c;
            advance();
        }
    }

    // Expects the position to be on '<' and consumes everything through the matching end tag or
    // "/>". The root has depth 0.
    bool element(XmlElement& e, int depth)
    {
        if (depth > kMaxDepth)
            return fail("elements nest too deeply");
        e.line = mLine;
        advance(); // '<'
        if (!name(e.name))
            return false;
        for (;;) {
            // Noted before the blanks are skipped, because afterwards a="1"b="2" would look the
            // same as two separated attributes. The tag's end is tested first and needs no blank.
            const bool hadBlank = !atEnd() && isBlank(peek());
            blanks();
            if (startsWith("/>")) {
                advance(2);
                return true;
            }
            if (peek() == '>') {
                advance();
                break;
            }
            if (atEnd())
                return fail("unterminated start tag <" + e.name + ">");
            if (!hadBlank)
                return fail("a blank was expected between attributes");
            std::string key;
            if (!name(key))
                return false;
            blanks();
            if (peek() != '=')
                return fail("'=' was expected after attribute '" + key + "'");
            advance();
            blanks();
            std::string value;
            if (!attributeValue(value))
                return false;
            // Refusing duplicates here means that find has a single possible answer for each key.
            if (e.find(key))
                return fail("attribute '" + key + "' appears twice");
            e.attributes.emplace_back(key, value);
        }
        for (;;) {
            if (atEnd())
                return fail("element <" + e.name + "> is not closed");
            // The order of these tests matters: the longer marks come before "<!" and the plain
            // '<', which would also match them.
            if (startsWith("</")) {
                advance(2);
                std::string closing;
                if (!name(closing))
                    return false;
                if (closing != e.name)
                    return fail("</" + closing + "> closes <" + e.name + ">");
                blanks();
                if (peek() != '>')
                    return fail("'>' was expected");
                advance();
                return true;
            }
            if (startsWith("<!--")) {
                advance(4);
                if (!skipUntil("-->", "comment"))
                    return false;
                continue;
            }
            if (startsWith("<?")) {
                advance(2);
                if (!skipUntil("?>", "processing instruction"))
                    return false;
                continue;
            }
            if (startsWith("<!"))
                return fail("DOCTYPE and CDATA are not supported in definitions");
            if (peek() == '<') {
                auto child = std::make_unique<XmlElement>();
                if (!element(*child, depth + 1))
                    return false;
                // A child joins the tree only once it has been parsed completely.
                e.children.push_back(std::move(child));
                continue;
            }
            // Blanks are dropped, not stored. A character reference between elements is refused as
            // well, even one for a blank, since '&' itself is not blank.
            if (!isBlank(peek()))
                return fail("text inside <" + e.name + "> (definitions carry text in attributes only)");
            advance();
        }
    }

    const std::string& mText;
    XmlError& mError;
    std::size_t mPos = 0;
    int mLine = 1;
    int mColumn = 1;
};
} // namespace

// The pointer leads into the attribute list and is valid only as long as that list is not changed.
const std::string* XmlElement::find(const std::string& key) const
{
    for (const auto& a : attributes)
        if (a.first == key)
            return &a.second;
    return nullptr;
}

// The parser keeps references to text and error and starts at position 0, so each document gets a
// new one. On success error is left untouched.
bool parseXml(const std::string& text, std::unique_ptr<XmlElement>& root, XmlError& error)
{
    Parser parser(text, error);
    return parser.document(root);
}

} // namespace nrvdefc
