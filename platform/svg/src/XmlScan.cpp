/*
 * Walks the text once, jumping from one '<' to the next, and hands start and end tags to the sink
 * as it meets them. The scanner shares one position and a stack of open names between its methods:
 * a start tag pushes, an end tag or the end of the text pops. Unless the sink stops the scan,
 * every reported start is therefore matched by one reported end. Names are views into the scanned
 * text, while attribute values are decoded copies.
 */
#include "XmlScan.h"

#include <cstdint>

namespace platform::svg {

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
// Anything that is not a delimiter counts, so "xlink:href" or a name with UTF-8 bytes stays in one
// piece.
bool isNameChar(char c) {
  return !isSpace(c) && c != '>' && c != '/' && c != '=' && c != '<' && c != '"' && c != '\'';
}

// U+20AC, for example, takes the three-byte branch and becomes E2 82 AC. Zero, surrogates and
// values above 10FFFF become U+FFFD, so the output stays valid UTF-8.
void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    cp = 0xFFFD;
  }
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

struct Scanner {
  std::string_view s;
  std::size_t i = 0;
  std::vector<std::string_view> open;
  // Refilled for each start tag, so a sink that needs the attributes after startElement returns
  // must copy them.
  std::vector<XmlAttribute> attributes;

  // Needs i <= s.size(), beyond which compare throws. A remainder shorter than the prefix just
  // does not match.
  bool at(std::string_view prefix) const { return s.compare(i, prefix.size(), prefix) == 0; }
  // Moves past the terminator; false (and to the end) when there is none.
  bool skipPast(std::string_view terminator) {
    const std::size_t at = s.find(terminator, i);
    if (at == std::string_view::npos) {
      i = s.size();
      return false;
    }
    i = at + terminator.size();
    return true;
  }
  void skipSpace() {
    while (i < s.size() && isSpace(s[i])) {
      ++i;
    }
  }
  std::string_view name() {
    const std::size_t start = i;
    while (i < s.size() && isNameChar(s[i])) {
      ++i;
    }
    return s.substr(start, i - start);
  }

  // <!DOCTYPE ...> with an optional [internal subset]; quoted text and the
  // declarations in the subset are passed over without being read.
  void skipDoctype() {
    int brackets = 0;
    char quote = 0;
    for (; i < s.size(); ++i) {
      const char c = s[i];
      if (quote) {
        quote = c == quote ? 0 : quote;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '[') {
        ++brackets;
      } else if (c == ']') {
        // A stray ']' leaves the count at 0; a negative count would keep the closing '>' from
        // being recognised.
        brackets -= brackets > 0;
      } else if (c == '>' && brackets == 0) {
        ++i;
        return;
      }
    }
  }

  bool startTag(XmlSink& sink) {
    const std::string_view tag = name();
    if (tag.empty()) {
      return true; // a lone "<" in text: scanning goes on after it
    }
    attributes.clear();
    for (;;) {
      skipSpace();
      if (i >= s.size()) {
        return true; // cut off inside the tag: nothing of it counts
      }
      if (s[i] == '>' || at("/>")) {
        break;
      }
      const std::string_view attr = name();
      if (attr.empty()) {
        // name() consumes nothing at a delimiter such as '"' or '=', so without this step the loop
        // would never end.
        ++i; // a stray character
        continue;
      }
      skipSpace();
      if (i >= s.size() || s[i] != '=') {
        continue; // an attribute without a value is dropped
      }
      ++i;
      skipSpace();
      std::string_view raw;
      if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
        const char quote = s[i++];
        const std::size_t end = s.find(quote, i);
        if (end == std::string_view::npos) {
          i = s.size();
          return true;
        }
        raw = s.substr(i, end - i);
        i = end + 1;
      } else {
        const std::size_t start = i;
        while (i < s.size() && !isSpace(s[i]) && s[i] != '>') {
          ++i;
        }
        raw = s.substr(start, i - start);
      }
      attributes.push_back({attr, raw.find('&') == std::string_view::npos ? std::string(raw) : decodeReferences(raw)});
    }
    // The loop breaks only on '>' or "/>", so i is inside the text here.
    const bool selfClosing = s[i] == '/';
    i += selfClosing ? 2 : 1;
    if (!sink.startElement(tag, attributes)) {
      return false;
    }
    if (selfClosing) {
      return sink.endElement(tag);
    }
    open.push_back(tag);
    return true;
  }

  bool endTag(XmlSink& sink) {
    const std::string_view tag = name();
    skipPast(">");
    std::size_t depth = open.size();
    while (depth > 0 && open[depth - 1] != tag) {
      --depth;
    }
    if (depth == 0) {
      return true; // closes nothing that is open
    }
    // With svg, g, path open, "</g>" gives depth 2: path and then g are closed, and svg stays.
    // depth is at least 1, so back() never sees an empty stack.
    while (open.size() >= depth) {
      const std::string_view closing = open.back();
      open.pop_back();
      if (!sink.endElement(closing)) {
        return false;
      }
    }
    return true;
  }

  bool run(XmlSink& sink) {
    while (i < s.size()) {
      const std::size_t lt = s.find('<', i);
      if (lt == std::string_view::npos) {
        break;
      }
      i = lt + 1;
      bool ok = true;
      // The longer prefixes must be tested before "!", which would match them too and end a
      // comment at its first '>'.
      if (at("!--")) {
        skipPast("-->");
      } else if (at("![CDATA[")) {
        skipPast("]]>");
      } else if (at("!")) {
        skipDoctype();
      } else if (at("?")) {
        skipPast("?>");
      } else if (at("/")) {
        ++i;
        ok = endTag(sink);
      } else {
        ok = startTag(sink);
      }
      if (!ok) {
        return false;
      }
    }
    while (!open.empty()) {
      const std::string_view closing = open.back();
      open.pop_back();
      if (!sink.endElement(closing)) {
        return false;
      }
    }
    return true;
  }
};

} // namespace

std::string decodeReferences(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size();) {
    if (raw[i] != '&') {
      out += raw[i++];
      continue;
    }
    const std::size_t semi = raw.find(';', i);
    if (semi == std::string_view::npos || semi - i > 12) {
      // Only the '&' is copied and the scan resumes right after it, so a later reference is still
      // found: "&a&lt;" becomes "&a<".
      out += raw[i++];
      continue;
    }
    const std::string_view ref = raw.substr(i + 1, semi - i - 1);
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    bool done = false;
    for (const auto& [n, c] : kNamed) {
      if (ref == n) {
        out += c;
        done = true;
      }
    }
    if (!done && ref.size() > 1 && ref[0] == '#') {
      const bool hex = ref[1] == 'x' || ref[1] == 'X';
      std::uint32_t cp = 0;
      // At least one digit is required, so "&#x;" is kept as written.
      bool valid = ref.size() > (hex ? 2u : 1u);
      for (std::size_t k = hex ? 2 : 1; k < ref.size() && valid; ++k) {
        const char c = ref[k];
        int v = c >= '0' && c <= '9'          ? c - '0'
                : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                              : -1;
        // Checking cp before the multiplication keeps it within 32 bits. The last digit may still
        // pass the limit: "&#x110000;" is valid here and appendUtf8 makes it U+FFFD, whereas
        // "&#x1100000;" is left as text.
        valid = v >= 0 && cp <= 0x10FFFF;
        cp = cp * (hex ? 16 : 10) + std::uint32_t(v < 0 ? 0 : v);
      }
      if (valid) {
        appendUtf8(out, cp);
        done = true;
      }
    }
    if (done) {
      i = semi + 1;
    } else {
      out += raw[i++]; // an entity of a DTD: kept as written
    }
  }
  return out;
}

bool scanXml(std::string_view text, XmlSink& sink) {
  Scanner scanner;
  scanner.s = text;
  return scanner.run(sink);
}

} // namespace platform::svg
