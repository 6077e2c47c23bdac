// The icon loader's three steps: FreeImage bound at run time (Debian's
// libfreeimage.so.3) decoding images held in memory, the Lanczos-3
// resampler and its flags, and a program icon fitted to an image list with
// its alpha channel kept (or an empty image where nothing can be decoded).
#include "DeviceIcons.h"
#include "FreeImageLoader.h"
#include "IconLoaderGR32FIHQ.h"
#include "Resampler.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace lanternmix;

namespace {

int gArgc = 1;
char gArgv0[] = "IconLoaderTest";
char* gArgv[] = {gArgv0, nullptr};

class GuiApp : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        App = std::make_unique<QGuiApplication>(gArgc, gArgv);
        BindFreeImage();
    }
    void TearDown() override { App.reset(); }
    std::unique_ptr<QGuiApplication> App;
};
::testing::Environment* const gEnv = ::testing::AddGlobalTestEnvironment(new GuiApp);

QByteArray Encode(const QImage& Image, const char* Format) {
    QByteArray Data;
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, Format);
    return Data;
}

TBitmap32 Filled(int W, int H, std::uint32_t Value) {
    TBitmap32 B;
    B.SetSize(W, H);
    std::fill(B.Bits.begin(), B.Bits.end(), Value);
    return B;
}

std::uint32_t Alpha(std::uint32_t P) { return P >> 24; }

TEST(IconLoaderTest, LanczosKernelIsSincTimesSincOverThree_ZeroFromThreeOn) {
    const double Pi = 3.14159265358979323846;
    struct Case {
        double X, Expected;
    };
    for (const Case& C : {Case{0.0, 1.0}, Case{1.0, 0.0}, Case{-2.0, 0.0}, Case{3.0, 0.0}, Case{4.5, 0.0},
                          Case{0.5, (std::sin(Pi / 2) / (Pi / 2)) * (std::sin(Pi / 6) / (Pi / 6))},
                          Case{-1.5, (std::sin(-1.5 * Pi) / (-1.5 * Pi)) * (std::sin(-Pi / 2) / (-Pi / 2))}}) {
        SCOPED_TRACE(C.X);
        EXPECT_NEAR(LanczosKernel(C.X), C.Expected, 1e-12);
    }
}

TEST(IconLoaderTest, ResampleFlagsAndSizes) {
    struct Case {
        int SrcW, SrcH, W, H;
        bool Keep, NeverEnlarge;
        int OutW, OutH;
    };
    for (const Case& C : {Case{32, 32, 32, 32, false, false, 32, 32},   // the size already: a copy
                          Case{256, 128, 64, 64, true, false, 64, 32},  // keep the aspect ratio
                          Case{32, 32, 48, 48, false, true, 32, 32},    // never enlarge: a copy
                          Case{32, 32, 48, 48, false, false, 48, 48},   // enlarging otherwise
                          Case{256, 256, 32, 32, false, false, 32, 32}}) {
        SCOPED_TRACE(testing::Message() << C.SrcW << "x" << C.SrcH << " -> " << C.W << "x" << C.H);
        TBitmap32 Out;
        ASSERT_TRUE(ResampleBitmap(Filled(C.SrcW, C.SrcH, 0x80FF4020u), C.W, C.H, Out, C.Keep, C.NeverEnlarge));
        EXPECT_EQ(Out.Width, C.OutW);
        EXPECT_EQ(Out.Height, C.OutH);
        // The weights of every output pixel add up to one: a flat image stays flat.
        for (std::uint32_t P : Out.Bits) ASSERT_EQ(P, 0x80FF4020u);
    }
    TBitmap32 Out;
    EXPECT_FALSE(ResampleBitmap(TBitmap32{}, 32, 32, Out));
    EXPECT_FALSE(ResampleBitmap(Filled(4, 4, 0), 0, 32, Out));
}

TEST(IconLoaderTest, ReducingKeepsTheAlphaEdge_AndFiltersAcrossIt) {
    // Left half fully transparent, right half opaque white, 256 x 256 -> 32 x 32.
    TBitmap32 Src = Filled(256, 256, 0x00000000u);
    for (int Y = 0; Y < 256; ++Y)
        for (int X = 128; X < 256; ++X) Src.Bits[std::size_t(Y) * 256 + X] = 0xFFFFFFFFu;
    TBitmap32 Out;
    ASSERT_TRUE(ResampleBitmap(Src, 32, 32, Out));
    for (int Y = 0; Y < 32; ++Y) {
        EXPECT_EQ(Alpha(Out.Pixel(0, Y)), 0u);
        EXPECT_EQ(Alpha(Out.Pixel(31, Y)), 255u);
        // The stretched kernel (6 source pixels per output pixel of support)
        // smooths the edge over the two pixels beside it.
        EXPECT_GT(Alpha(Out.Pixel(16, Y)), 128u);
        EXPECT_LT(Alpha(Out.Pixel(15, Y)), 128u);
    }
}

TEST(IconLoaderTest, FreeImageDecodesPngAndJpegFromMemory_RowsTopDown_NonImagesFail) {
    ASSERT_TRUE(FreeImageLoaded()) << "libfreeimage.so.3 (libfreeimage-dev) should be installed";
    QImage Image(3, 2, QImage::Format_ARGB32);
    const std::uint32_t Pixels[2][3] = {{0xFF102030u, 0x80405060u, 0x00000000u},
                                         {0xFFFFFFFFu, 0x40A0B0C0u, 0xFF000000u}};
    for (int Y = 0; Y < 2; ++Y)
        for (int X = 0; X < 3; ++X) Image.setPixel(X, Y, Pixels[Y][X]);
    const QByteArray Png = Encode(Image, "PNG");
    TBitmap32 Out;
    ASSERT_TRUE(LoadImageFromMemory(Png.constData(), std::size_t(Png.size()), Out));
    ASSERT_EQ(Out.Width, 3);
    ASSERT_EQ(Out.Height, 2);
    for (int Y = 0; Y < 2; ++Y)
        for (int X = 0; X < 3; ++X) EXPECT_EQ(Out.Pixel(X, Y), Pixels[Y][X]) << X << "," << Y;
    // A JPEG has no alpha: 24-bit, opaque.
    QImage Gray(16, 8, QImage::Format_RGB32);
    Gray.fill(QColor(128, 128, 128));
    const QByteArray Jpeg = Encode(Gray, "JPG");
    ASSERT_TRUE(LoadImageFromMemory(Jpeg.constData(), std::size_t(Jpeg.size()), Out));
    EXPECT_EQ(Out.Width, 16);
    EXPECT_EQ(Out.Height, 8);
    EXPECT_EQ(Alpha(Out.Pixel(5, 5)), 255u);
    // No image: false, the target as it was.
    const char Garbage[] = "this is no image at all";
    EXPECT_FALSE(LoadImageFromMemory(Garbage, sizeof Garbage, Out));
    EXPECT_FALSE(LoadImageFromMemory(Png.constData(), 20, Out));  // cut short
    EXPECT_EQ(Out.Width, 16);
}

TEST(IconLoaderTest, A256PixelIconArrivesAt32WithItsAlpha_AnUnknownOneEmpty) {
    const QByteArray Record = IconResource("RECORD", 256);
    ASSERT_FALSE(Record.isEmpty());
    const QImage Icon = IconImage(Record, 32);
    ASSERT_EQ(Icon.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(Icon.pixel(0, 0)), 0);     // outside the drawn circle
    EXPECT_EQ(qAlpha(Icon.pixel(16, 16)), 255);  // inside it
    // The reduction is the resampler's: the same as resizing the decoded icon.
    TBitmap32 Decoded, Fitted;
    ASSERT_TRUE(LoadImageFromMemory(Record.constData(), std::size_t(Record.size()), Decoded));
    EXPECT_EQ(Decoded.Width, 256);
    ASSERT_TRUE(ResampleBitmap(Decoded, 32, 32, Fitted));
    EXPECT_EQ(FromImage(Icon).Bits, Fitted.Bits);
    const QImage None = IconImage(IconResource("NO SUCH ICON", 128), 24);
    ASSERT_EQ(None.size(), QSize(24, 24));
    for (int Y = 0; Y < 24; ++Y)
        for (int X = 0; X < 24; ++X) ASSERT_EQ(qAlpha(None.pixel(X, Y)), 0);
}

}  // namespace
