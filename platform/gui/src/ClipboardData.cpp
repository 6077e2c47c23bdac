/*
 * Converts file lists and text between the forms that programs exchange and the ones used here.
 * Paths travel either as a URI list, with percent escapes, or as a dropped-files block, a 20-byte
 * header followed by NUL-terminated names. Readers take outside data: they skip bad URI lines,
 * stop at the end of a block and replace broken surrogates. Text goes between UTF-8 and Latin-1,
 * with '?' for what Latin-1 cannot hold. The functions share no state.
 */
#include <platform/gui/ClipboardData.h>

#include <cstring>

namespace platform::gui {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Only text is folded to lower case, and only its ASCII letters, so prefix must already be lower
// case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size())
    return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
    if (c != prefix[i])
      return false;
  }
  return true;
}

// The path of one file: URI, or false.
bool pathOfUri(std::string_view uri, std::string& path) {
  if (!startsWithNoCase(uri, "file:"))
    return false;
  std::string_view rest = uri.substr(5);
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos)
      return false;
    const std::string_view host = rest.substr(0, slash);
    // The size test is needed because the prefix test alone would also accept a longer name that
    // begins with localhost.
    if (!host.empty() && !(host.size() == 9 && startsWithNoCase(host, "localhost")))
      return false;
    rest.remove_prefix(slash);
  }
  if (rest.empty() || rest.front() != '/')
    return false; // relative
  // On failure path may hold a partly decoded name, so callers must use it only after true.
  path.clear();
  for (std::size_t i = 0; i < rest.size(); ++i) {
    char c = rest[i];
    if (c == '%') {
      // Both digits must lie inside the text: a URI ending in %4 is refused. With %20 the digits
      // give 2 * 16 + 0 = 32, a space.
      if (i + 2 >= rest.size())
        return false;
      const int hi = hexValue(rest[i + 1]);
      const int lo = hexValue(rest[i + 2]);
      if (hi < 0 || lo < 0)
        return false;
      c = char(hi * 16 + lo);
      i += 2;
    }
    // Tested after decoding, so %00 is refused as well as a raw NUL; either would cut the path
    // short in C calls.
    if (c == 0)
      return false;
    path.push_back(c);
  }
  return true;
}

bool usable(const std::string& path) {
  return !path.empty() && path.front() == '/' && path.find('\0') == std::string::npos;
}

// Writes one code point in one to four bytes, the lead byte first. 0xE9 takes the second branch:
// 0xC0 | 3 gives C3 and 0x80 | 0x29 gives A9. Surrogates are not checked here, so the caller must
// have replaced them.
void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(char(cp));
  } else if (cp < 0x800) {
    out.push_back(char(0xC0 | (cp >> 6)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(char(0xE0 | (cp >> 12)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (cp >> 18)));
    out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  }
}

// Reads four bytes, lowest first, whatever the machine's byte order; at + 3 must lie inside b.
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
         (std::uint32_t(b[at + 3]) << 24);
}

} // namespace

std::vector<std::string> pathsFromUriList(std::string_view list) {
  std::vector<std::string> paths;
  std::string path;
  while (!list.empty()) {
    const std::size_t end = list.find('\n');
    // Without a line feed end is npos, and substr then takes the whole rest, so an unterminated
    // last line still counts.
    std::string_view line = list.substr(0, end);
    list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    // Lines starting with # are comments in a URI list.
    if (line.empty() || line.front() == '#')
      continue;
    if (pathOfUri(line, path))
      paths.push_back(path);
  }
  return paths;
}

std::string uriListFromPaths(std::span<const std::string> paths) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string list;
  for (const std::string& path : paths) {
    if (!usable(path))
      continue;
    list += "file://";
    for (const char ch : path) {
      // Unsigned, because a negative char would index kHex out of range. A byte 0xE9 becomes %E9;
      // UTF-8 names are escaped byte by byte.
      const auto c = static_cast<unsigned char>(ch);
      const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                         c == '.' || c == '_' || c == '~' || c == '/';
      if (plain) {
        list.push_back(ch);
      } else {
        list.push_back('%');
        list.push_back(kHex[c >> 4]);
        list.push_back(kHex[c & 15]);
      }
    }
    list += "\r\n";
  }
  return list;
}

std::vector<std::uint8_t> droppedFilesBlock(std::span<const std::string> paths) {
  std::vector<std::uint8_t> block(20, 0);
  block[0] = 20; // the list offset; the point, the non-client and wide flags stay 0
  for (const std::string& path : paths) {
    // A NUL inside a name would split it in two, and an empty name would read as the end of the
    // list.
    if (path.empty() || path.find('\0') != std::string::npos)
      continue;
    block.insert(block.end(), path.begin(), path.end());
    block.push_back(0);
  }
  // Ends the list after the last name's own NUL. For the single path /a the block is 20 + 3 + 1 =
  // 24 bytes.
  block.push_back(0);
  // An empty list still ends with the double NUL the block's readers look for.
  if (block.size() == 21)
    block.push_back(0);
  return block;
}

std::vector<std::string> pathsFromDroppedFiles(std::span<const std::uint8_t> block) {
  std::vector<std::string> paths;
  if (block.size() < 20)
    return paths;
  const std::uint32_t offset = le32(block, 0);
  const bool wide = le32(block, 16) != 0;
  // The names may start later than byte 20, but not inside the header or past the end.
  if (offset < 20 || offset >= block.size())
    return paths;
  std::size_t at = offset;
  if (!wide) {
    while (at < block.size()) {
      const auto* start = block.data() + at;
      const void* nul = std::memchr(start, 0, block.size() - at);
      // A last name without its NUL runs to the end of the block instead of being read past it.
      const std::size_t length =
          nul != nullptr ? std::size_t(static_cast<const std::uint8_t*>(nul) - start) : block.size() - at;
      if (length == 0)
        break;
      paths.emplace_back(reinterpret_cast<const char*>(start), length);
      at += length + 1;
    }
    return paths;
  }
  std::string name;
  // Wide names are UTF-16, low byte first. Two bytes must remain for each unit, so an odd last
  // byte is ignored.
  while (at + 1 < block.size()) {
    name.clear();
    while (at + 1 < block.size()) {
      std::uint32_t unit = std::uint32_t(block[at]) | (std::uint32_t(block[at + 1]) << 8);
      at += 2;
      if (unit == 0)
        break;
      if (unit >= 0xD800 && unit < 0xDC00 && at + 1 < block.size()) {
        const std::uint32_t low = std::uint32_t(block[at]) | (std::uint32_t(block[at + 1]) << 8);
        if (low >= 0xDC00 && low < 0xE000) {
          at += 2;
          // A pair joins into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
          // 0x1F600.
          unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        } else {
          // The unit after the unpaired high surrogate is not consumed; the next round reads it as
          // a character of its own.
          unit = 0xFFFD;
        }
      } else if (unit >= 0xD800 && unit < 0xE000) {
        unit = 0xFFFD; // a lone surrogate
      }
      appendUtf8(name, unit);
    }
    if (name.empty())
      break;
    paths.push_back(name);
  }
  return paths;
}

std::string utf8FromLatin1(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (const char ch : latin1) {
    const auto c = static_cast<unsigned char>(ch);
    // Drops control characters, NUL among them, except tab, line feed and carriage return.
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || (c >= 0x7F && c < 0xA0))
      continue;
    appendUtf8(out, c);
  }
  return out;
}

std::string latin1FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out.push_back(char(c));
      ++i;
      continue;
    }
    // The length of the sequence and its code point; anything invalid is one '?' a byte.
    std::size_t length = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    // Bytes from F5 up fell into the three-byte case above, but no UTF-8 sequence starts with
    // them.
    if (c >= 0xF5)
      length = 0;
    std::uint32_t cp = length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
    bool valid = length != 0 && i + length <= utf8.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80)
        valid = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back('?');
      // Steps one byte only, so decoding picks up again at the next valid lead byte.
      ++i;
      continue;
    }
    // C3 A9 gives (3 << 6) | 0x29 = 0xE9 and fits; the euro sign, 0x20AC, becomes a single '?' for
    // its three bytes.
    out.push_back(cp <= 0xFF ? char(cp) : '?');
    i += length;
  }
  return out;
}

} // namespace platform::gui
