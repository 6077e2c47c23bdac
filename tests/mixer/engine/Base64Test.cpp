// Base64 text of state files: RFC 4648's test vectors both ways, a round
// trip of every byte value at every length remainder, and a table of texts
// that are no canonical base64 (each refused with nothing decoded).
#include "Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace lanternmix;

namespace {

// The length comes from the view, so a NUL byte inside the text would be kept.
std::vector<std::uint8_t> Bytes(std::string_view Text) {
    return {Text.begin(), Text.end()};
}

// Back starts with three bytes to show that decoding replaces the content instead of appending;
// for the empty text it must end up empty.
TEST(Base64, Rfc4648VectorsEncodeAndDecode) {
    struct Case {
        std::string_view Bytes, Text;
    };
    const Case Cases[] = {{"", ""},
                          {"f", "Zg=="},
                          {"fo", "Zm8="},
                          {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="},
                          {"fooba", "Zm9vYmE="},
                          {"foobar", "Zm9vYmFy"}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Text);
        EXPECT_EQ(EncodeBase64(Bytes(C.Bytes)), C.Text);
        std::vector<std::uint8_t> Back{1, 2, 3};
        EXPECT_TRUE(DecodeBase64(C.Text, 100, Back));
        EXPECT_EQ(Back, Bytes(C.Bytes));
    }
}

// The sizes leave remainders 2, 0, 1 and 2 when divided by 3, covering each form of padding.
// Encoded length rounds up to whole groups: 254 bytes give 340 characters, 256 give 344.
TEST(Base64, EveryByteValueAtEveryRemainderComesBack) {
    for (std::size_t Size : {254u, 255u, 256u, 257u}) {
        SCOPED_TRACE(Size);
        std::vector<std::uint8_t> In(Size);
        for (std::size_t i = 0; i < Size; ++i) In[i] = static_cast<std::uint8_t>(255 - i % 256);
        const std::string Text = EncodeBase64(In);
        EXPECT_EQ(Text.size(), (Size + 2) / 3 * 4);
        std::vector<std::uint8_t> Out;
        // The bound counts decoded bytes and is inclusive, so exactly Size passes. The refusal
        // below must also clear Out, which by then holds the full result.
        ASSERT_TRUE(DecodeBase64(Text, Size, Out));
        EXPECT_EQ(Out, In);
        // One byte under the bound: refused.
        EXPECT_FALSE(DecodeBase64(Text, Size - 1, Out));
        EXPECT_TRUE(Out.empty());
    }
}

// Out starts with one byte, so each refusal has to empty it as well as answer false.
TEST(Base64, TextThatIsNoCanonicalBase64IsRefused) {
    struct Case {
        const char* Label;
        std::string_view Text;
    };
    using namespace std::string_view_literals;
    // The sv suffix keeps the text after the NUL; a plain literal would end there and be refused
    // for its length instead. In the last two texts the unused low bits are not zero: "Zh==" would
    // decode to "f" if they were ignored, but the canonical text for that is "Zg==".
    const Case Cases[] = {
        {"length not a multiple of 4", "Zm9vY"},
        {"one character", "Z"},
        {"three padded", "Z==="},
        {"only padding", "===="},
        {"padding inside", "Zg==Zm9v"},
        {"padding before the last two", "Z=9v"},
        {"blank inside", "Zm9 v"},
        {"line break", "Zm9v\nZm9v"},
        {"URL alphabet", "Zm-_"},
        {"NUL byte", "Zm\0v"sv},
        {"high byte", "Zm\xc3v"},
        {"bits past one byte", "Zh=="},
        {"bits past two bytes", "Zm9="},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Label);
        std::vector<std::uint8_t> Out{7};
        EXPECT_FALSE(DecodeBase64(C.Text, 1000, Out));
        EXPECT_TRUE(Out.empty());
    }
}

}  // namespace
