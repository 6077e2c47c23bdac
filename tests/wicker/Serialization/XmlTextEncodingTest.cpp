#include "Wicker/Serialization/XmlTextEncoding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace Wicker::Serialization;

namespace {
std::string Take(char* text) {
  std::unique_ptr<char[]> hold(text);
  return text != nullptr ? std::string(text) : std::string("<null>");
}
} // namespace

TEST(XmlTextEncoding, Base64_EncodesTheStandardExamples) {
  struct Case {
    std::string bytes;
    const char* standard;
    const char* nameSafe;
  };
  const Case cases[] = {{"abc", "YWJj", "YWJj"},   {"ab", "YWI=", "YWI"},  {"a", "YQ==", "YQ"},
                        {"", "", ""},              {"\xFB\xFF", "+/8=", "._8"},
                        {"{E39EF26D}", "e0UzOUVGMjZEfQ==", "e0UzOUVGMjZEfQ"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.standard);
    EXPECT_EQ(Take(EncodeBase64(c.bytes.data(), c.bytes.size())), c.standard);
    EXPECT_EQ(Take(EncodeNameSafeBase64(c.bytes.data(), c.bytes.size())), c.nameSafe);
  }
}

TEST(XmlTextEncoding, Base64_DecodeInvertsEncodeForEveryLength) {
  std::string bytes;
  for (int n = 0; n < 64; ++n) {
    char* text = EncodeBase64(bytes.data(), bytes.size());
    std::size_t size = 99;
    std::unique_ptr<std::uint8_t[]> decoded(DecodeBase64(text, std::strlen(text), size));
    ASSERT_EQ(size, bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(decoded.get()), size), bytes);
    EXPECT_EQ(DecodedBase64Length(text, std::strlen(text)), bytes.size());
    delete[] text;
    bytes.push_back(static_cast<char>(n * 37 + 11));
  }
}

TEST(XmlTextEncoding, Base64_RejectsTextOutsideTheAlphabet) {
  const char* bad[] = {"YW*j", "YQ=A", "YQ==YQ==", "Y===", "YWJ", "====", "YW\x80j"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    std::size_t size = 7;
    EXPECT_EQ(DecodeBase64(text, std::strlen(text), size), nullptr);
    EXPECT_EQ(size, 0u);
  }
}

TEST(XmlTextEncoding, EscapeXmlAttribute_EscapesSpecialCharacters) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  const Case cases[] = {
      {"a<b", "a&lt;b"},
      {"a&#x41;b", "a&#x41;b"},
      {"a&#65;b", "a&amp;#65;b"},
      {"\n", "&#x0A;"},
      {"\t", "&#x09;"},
      {"x>\"'&", "x&gt;&quot;&apos;&amp;"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      // An unfinished reference must not carry a quote through unescaped.
      {"&#x\" onload=\"x;", "&amp;#x&quot; onload=&quot;x;"},
      {"&#x;", "&amp;#x;"},
      {"&#x1234567;", "&amp;#x1234567;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Take(EscapeXmlAttribute(c.text)), c.escaped);
  }
  EXPECT_EQ(EscapeXmlAttribute(""), nullptr);
  EXPECT_EQ(EscapeXmlAttribute(nullptr), nullptr);
}
