/*
 * Encoding packs three bytes into a 24-bit word and emits it as four 6-bit indexes into the
 * alphabet; decoding reverses this through a 256-entry table built at compile time. The decoder
 * refuses whatever the encoder could not have written, so each byte sequence has exactly one
 * accepted text.
 */
#include "Base64.h"

#include <array>

namespace lanternmix {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kNotBase64 = 0xff;

constexpr std::array<std::uint8_t, 256> MakeValues() {
    std::array<std::uint8_t, 256> Values{};
    for (auto& V : Values) V = kNotBase64;
    // Stops at 64, so the array's terminating null and "=" keep the kNotBase64 mark.
    for (std::uint8_t i = 0; i < 64; ++i) Values[static_cast<unsigned char>(kAlphabet[i])] = i;
    return Values;
}
constexpr std::array<std::uint8_t, 256> kValues = MakeValues();

}  // namespace

std::string EncodeBase64(const std::vector<std::uint8_t>& Bytes) {
    std::string Text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    Text.reserve((Bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= Bytes.size(); i += 3) {
        const std::uint32_t W = std::uint32_t(Bytes[i]) << 16 | std::uint32_t(Bytes[i + 1]) << 8 | Bytes[i + 2];
        for (int Shift = 18; Shift >= 0; Shift -= 6) Text += kAlphabet[(W >> Shift) & 63];
    }
    const std::size_t Left = Bytes.size() - i;
    if (Left > 0) {
        const std::uint32_t W = std::uint32_t(Bytes[i]) << 16 | (Left == 2 ? std::uint32_t(Bytes[i + 1]) << 8 : 0u);
        Text += kAlphabet[(W >> 18) & 63];
        Text += kAlphabet[(W >> 12) & 63];
        Text += Left == 2 ? kAlphabet[(W >> 6) & 63] : '=';
        Text += '=';
    }
    return Text;
}

bool DecodeBase64(std::string_view Text, std::size_t MaxBytes, std::vector<std::uint8_t>& Bytes) {
    Bytes.clear();
    const auto Fail = [&Bytes] {
        Bytes.clear();
        return false;
    };
    if (Text.size() % 4 != 0) return false;
    std::size_t Pad = 0;
    // The length is a non-zero multiple of 4 here, so the index size() - 2 exists.
    if (!Text.empty() && Text.back() == '=') Pad = Text[Text.size() - 2] == '=' ? 2 : 1;
    const std::size_t Size = Text.size() / 4 * 3 - Pad;
    // Checked before the vector grows: a damaged file's huge value costs nothing.
    if (Size > MaxBytes) return false;
    Bytes.reserve(Size);
    const std::size_t Body = Text.size() - Pad;
    std::uint32_t W = 0;
    std::size_t i = 0;
    for (; i < Body; ++i) {
        const std::uint8_t V = kValues[static_cast<unsigned char>(Text[i])];
        if (V == kNotBase64) return Fail();  // also an "=" before the padding
        W = W << 6 | V;
        if (i % 4 == 3) {
            Bytes.push_back(std::uint8_t(W >> 16));
            Bytes.push_back(std::uint8_t(W >> 8));
            Bytes.push_back(std::uint8_t(W));
            W = 0;
        }
    }
    // The last group: 2 characters give one byte, 3 give two; the bits past
    // them must be clear, or two texts would decode to the same bytes.
    if (Pad == 2) {
        // Two characters carry 12 bits, 4 of them spare: "QQ==" gives W = 16 * 64 + 16 = 1040, and
        // 1040 >> 4 is 65, while "QR==" gives 1041 and is refused.
        if ((W & 0xf) != 0) return Fail();
        Bytes.push_back(std::uint8_t(W >> 4));
    } else if (Pad == 1) {
        // Three characters carry 18 bits, so two are spare.
        if ((W & 0x3) != 0) return Fail();
        Bytes.push_back(std::uint8_t(W >> 10));
        Bytes.push_back(std::uint8_t(W >> 2));
    }
    return true;
}

}  // namespace lanternmix
