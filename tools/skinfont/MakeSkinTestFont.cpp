// Writes a small TrueType font of our own for the skin font tests: family
// "Lanternmix Test Blocks", a space and a solid block for every other
// printable ASCII character. Text drawn in it is a row of blocks, which no
// system font draws, so a readback tells at once which font was used.
//
// Usage: skin_make_test_font <out.ttf>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void U16(Bytes& b, unsigned v)
{
    b.push_back(std::uint8_t(v >> 8));
    b.push_back(std::uint8_t(v));
}
void I16(Bytes& b, int v)
{
    U16(b, unsigned(std::uint16_t(std::int16_t(v))));
}
void U32(Bytes& b, std::uint32_t v)
{
    U16(b, v >> 16);
    U16(b, v & 0xffff);
}
void Zeros(Bytes& b, std::size_t n)
{
    b.insert(b.end(), n, 0);
}

constexpr int kEm = 1000;
constexpr int kAscent = 800;
constexpr int kDescent = 200;
// The block: x 50..550, y 0..700; advance 600. The space advances 500.
constexpr int kBlockLeft = 50, kBlockRight = 550, kBlockTop = 700, kBlockAdvance = 600, kSpaceAdvance = 500;
constexpr unsigned kFirstChar = 0x20, kLastChar = 0x7e;

Bytes Glyf()
{
    Bytes b;
    I16(b, 1); // one contour
    I16(b, kBlockLeft);
    I16(b, 0);
    I16(b, kBlockRight);
    I16(b, kBlockTop);
    U16(b, 3); // last point of the contour
    U16(b, 0); // no instructions
    for (int i = 0; i < 4; ++i)
        b.push_back(0x01); // on the curve, two-byte deltas
    // Clockwise (the outer contour of TrueType): up the left, down the right.
    for (int dx : {kBlockLeft, 0, kBlockRight - kBlockLeft, 0})
        I16(b, dx);
    for (int dy : {0, kBlockTop, 0, -kBlockTop})
        I16(b, dy);
    Zeros(b, (4 - b.size() % 4) % 4);
    return b;
}

Bytes Head(std::size_t)
{
    Bytes b;
    U32(b, 0x00010000);
    U32(b, 0x00010000);
    U32(b, 0); // checksum adjustment, patched once the file is whole
    U32(b, 0x5F0F3CF5);
    U16(b, 0x0003); // baseline at y 0, left side bearing at x 0
    U16(b, kEm);
    Zeros(b, 16); // created, modified
    I16(b, 0);
    I16(b, 0);
    I16(b, kBlockRight);
    I16(b, kBlockTop);
    U16(b, 0); // mac style
    U16(b, 8); // smallest readable size
    I16(b, 2);
    I16(b, 1); // long offsets in loca
    I16(b, 0);
    return b;
}

Bytes Hhea()
{
    Bytes b;
    U32(b, 0x00010000);
    I16(b, kAscent);
    I16(b, -kDescent);
    I16(b, 0);
    U16(b, kBlockAdvance);
    I16(b, 0);
    I16(b, 0);
    I16(b, kBlockRight);
    I16(b, 1);
    I16(b, 0);
    I16(b, 0);
    Zeros(b, 8);
    I16(b, 0);
    U16(b, 3); // metrics for all three glyphs
    return b;
}

Bytes Hmtx()
{
    Bytes b;
    for (auto [advance, lsb] : {std::pair{kSpaceAdvance, 0}, {kSpaceAdvance, 0}, {kBlockAdvance, kBlockLeft}}) {
        U16(b, unsigned(advance));
        I16(b, lsb);
    }
    return b;
}

Bytes Loca(std::size_t glyfSize)
{
    Bytes b;
    // .notdef and space are empty; the block follows.
    for (std::uint32_t offset : {0u, 0u, 0u, std::uint32_t(glyfSize)})
        U32(b, offset);
    return b;
}

Bytes Maxp()
{
    Bytes b;
    U32(b, 0x00010000);
    U16(b, 3);
    U16(b, 4);
    U16(b, 1);
    Zeros(b, 4);
    U16(b, 2);
    Zeros(b, 18);
    return b;
}

Bytes Cmap()
{
    // Format 4, two segments: the printable range through a glyph id array,
    // and the closing 0xFFFF.
    Bytes sub;
    const unsigned count = kLastChar - kFirstChar + 1;
    U16(sub, 4);
    U16(sub, 16 + 8 * 2 + 2 * count);
    U16(sub, 0);
    U16(sub, 4); // two segments
    U16(sub, 4);
    U16(sub, 1);
    U16(sub, 0);
    U16(sub, kLastChar);
    U16(sub, 0xffff);
    U16(sub, 0);
    U16(sub, kFirstChar);
    U16(sub, 0xffff);
    I16(sub, 0);
    I16(sub, 1);
    U16(sub, 4); // from this entry to the array's start
    U16(sub, 0);
    for (unsigned c = kFirstChar; c <= kLastChar; ++c)
        U16(sub, c == ' ' ? 1 : 2);
    Bytes b;
    U16(b, 0);
    U16(b, 1);
    U16(b, 3); // Windows, Unicode BMP
    U16(b, 1);
    U32(b, 12);
    b.insert(b.end(), sub.begin(), sub.end());
    return b;
}

Bytes Name()
{
    const std::pair<unsigned, std::string> names[] = {
        {1, "Lanternmix Test Blocks"}, {2, "Regular"}, {4, "Lanternmix Test Blocks"}, {6, "LanternmixTestBlocks"}};
    Bytes strings;
    Bytes b;
    U16(b, 0);
    U16(b, std::size(names));
    U16(b, 6 + 12 * std::size(names));
    for (const auto& [id, text] : names) {
        U16(b, 3);
        U16(b, 1);
        U16(b, 0x409);
        U16(b, id);
        U16(b, 2 * text.size());
        U16(b, strings.size());
        for (char c : text)
            U16(strings, std::uint8_t(c)); // ASCII as UTF-16BE
    }
    b.insert(b.end(), strings.begin(), strings.end());
    return b;
}

Bytes Os2()
{
    Bytes b;
    U16(b, 4);
    I16(b, kBlockAdvance);
    U16(b, 400);
    U16(b, 5);
    U16(b, 0);
    for (int v : {650, 600, 0, 75, 650, 600, 0, 350, 50, 300})
        I16(b, v);
    I16(b, 0);
    Zeros(b, 10); // panose
    U32(b, 1);    // Basic Latin
    Zeros(b, 12);
    for (char c : std::string("LMX "))
        b.push_back(std::uint8_t(c));
    U16(b, 0x40); // regular
    U16(b, kFirstChar);
    U16(b, kLastChar);
    I16(b, kAscent);
    I16(b, -kDescent);
    I16(b, 0);
    U16(b, kAscent);
    U16(b, kDescent);
    U32(b, 1); // Latin 1
    U32(b, 0);
    I16(b, 500);
    I16(b, kBlockTop);
    U16(b, 0);
    U16(b, ' ');
    U16(b, 1);
    return b;
}

Bytes Post()
{
    Bytes b;
    U32(b, 0x00030000);
    U32(b, 0);
    I16(b, -100);
    I16(b, 50);
    Zeros(b, 20);
    return b;
}

std::uint32_t Checksum(const Bytes& b, std::size_t from, std::size_t length)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < length; i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < length ? b[from + i + k] : 0);
        sum += word;
    }
    return sum;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <out.ttf>\n", argv[0]);
        return 2;
    }
    const Bytes glyf = Glyf();
    // In the directory's order: tags sorted as bytes.
    const std::pair<const char*, Bytes> tables[] = {{"OS/2", Os2()},
                                                    {"cmap", Cmap()},
                                                    {"glyf", glyf},
                                                    {"head", Head(glyf.size())},
                                                    {"hhea", Hhea()},
                                                    {"hmtx", Hmtx()},
                                                    {"loca", Loca(glyf.size())},
                                                    {"maxp", Maxp()},
                                                    {"name", Name()},
                                                    {"post", Post()}};
    const unsigned count = std::size(tables);
    Bytes file;
    U32(file, 0x00010000);
    U16(file, count);
    U16(file, 128); // 16 times the largest power of two not above the count
    U16(file, 3);
    U16(file, count * 16 - 128);
    std::size_t offset = 12 + 16 * count;
    std::size_t headOffset = 0;
    for (const auto& [tag, data] : tables) {
        for (int i = 0; i < 4; ++i)
            file.push_back(std::uint8_t(tag[i]));
        U32(file, Checksum(data, 0, data.size()));
        U32(file, std::uint32_t(offset));
        U32(file, std::uint32_t(data.size()));
        if (std::string(tag) == "head")
            headOffset = offset;
        offset += (data.size() + 3) / 4 * 4;
    }
    for (const auto& entry : tables) {
        file.insert(file.end(), entry.second.begin(), entry.second.end());
        Zeros(file, (4 - file.size() % 4) % 4);
    }
    const std::uint32_t adjustment = 0xB1B0AFBAu - Checksum(file, 0, file.size());
    for (int i = 0; i < 4; ++i)
        file[headOffset + 8 + i] = std::uint8_t(adjustment >> (24 - 8 * i));
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    if (!out) {
        std::fprintf(stderr, "%s: cannot write\n", argv[1]);
        return 1;
    }
    return 0;
}
