// The small helpers of the program: byte sizes, durations, safe file names,
// web search addresses, volume texts, DPI fitting; the autostart entry.
#include "AppTestHome.h"
#include "Autostart.h"
#include "HelperQuarrin.h"
#include "ScaleFunctions.h"
#include "SpecialFolders.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace lanternmix;

// Checks the helpers against literal results, mostly from tables whose loop puts the current input
// into the failure message through SCOPED_TRACE. The formatting and DPI arithmetic tests touch
// nothing outside themselves. The last two tests each build a Qt application object as a local, so
// one is gone before the next is made; Qt allows only one at a time. The autostart test also
// empties the private HOME and writes real files there.
TEST(HelperQuarrinTest, FormatByteSize) {
    struct Case {
        std::int64_t Bytes;
        char Separator;
        const char* Text;
    };
    // The unit is chosen before rounding: 1048575 is still below 1 MB, so it reads 1024.00 KB.
    // 123456789 / 1048576 is about 117.74, but the expected text carries one decimal and pads it
    // to 117.70.
    const Case Cases[] = {{0, '.', "0 Byte"},          {1023, '.', "1023 Byte"},      {-5, '.', "-5 Byte"},
                          {1024, '.', "1.00 KB"},       {1024, ',', "1,00 KB"},        {1536, '.', "1.50 KB"},
                          {1048575, '.', "1024.00 KB"}, {1048576, '.', "1.00 MB"},     {3LL << 30, '.', "3.00 GB"},
                          {1LL << 40, '.', "1.00 TB"},  {123456789, '.', "117.70 MB"}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Bytes);
        EXPECT_EQ(FormatByteSize(C.Bytes, C.Separator), C.Text);
    }
}

TEST(HelperQuarrinTest, FormatMilliseconds) {
    struct Case {
        std::int64_t Ms;
        const char* Text;
    };
    // Part seconds are cut off, not rounded (3599999 gives 0:59:59), and hours run on past 24.
    // 4294967295 alone reads as zero; one more is an ordinary time again: 4294967 s = 1193 h + 167
    // s.
    const Case Cases[] = {{0, "0:00:00"},          {4294967295LL, "0:00:00"}, {3600000, "1:00:00"},
                          {3599999, "0:59:59"},    {90061000, "25:01:01"},    {61000, "0:01:01"},
                          {4294967296LL, "1193:02:47"}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Ms);
        EXPECT_EQ(FormatMilliseconds(C.Ms), C.Text);
    }
}

TEST(HelperQuarrinTest, TextHelpers) {
    EXPECT_EQ(SafeFileName("a/b:c?"), "a_b_c_");
    EXPECT_EQ(SafeFileName("*<>\"\\/:|?"), "_________");
    EXPECT_EQ(SafeFileName("Plain name 1"), "Plain name 1");
    // Only the last extension goes, and a dot in a folder name must not count as one.
    EXPECT_EQ(ExtractFileNameWithoutExt("/x/y/plug.in.so"), "plug.in");
    EXPECT_EQ(ExtractFileNameWithoutExt("/x.y/plugin"), "plugin");
    // Positions count from 1: the slash has index 4 and gives 5, which leaves 0 free to mean "not
    // found".
    EXPECT_EQ(LastCharPos('/', "In 1/2 Out"), 5);
    EXPECT_EQ(LastCharPos('/', "none"), 0);
    EXPECT_EQ(WebSearchAddress("R&B music"), "http://www.google.com/search?as_q=R%26B+music");
    EXPECT_EQ(WebSearchAddress("free vst dsp plugins"), "http://www.google.com/search?as_q=free+vst+dsp+plugins");
}

TEST(HelperQuarrinTest, VolumeSliderText) {
    struct Case {
        int Value;
        const char* Text;
    };
    // The values match 20 * log10(Value / 1000) to one decimal: 500 gives -6.02, so "-6.0". 999
    // gives about -0.009 and keeps its minus sign, while exactly 1000 has no sign.
    const Case Cases[] = {{1500, "+3.5"}, {1000, "0.0"}, {500, "-6.0"}, {1010, "+0.1"}, {0, "-inf"}, {1, "-60.0"},
                          {999, "-0.0"}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Value);
        EXPECT_EQ(VolumeSliderText(C.Value), C.Text);
    }
    EXPECT_EQ(VolumeSliderText(500, ','), "-6,0");
}

TEST(ScaleFunctionsTest, FitDpiToMonitor) {
    struct Case {
        int W, H, MonitorW, MonitorH, Dpi, Fitted;
    };
    // The DPI is lowered when the scaled window would not fit, never raised. The results agree
    // with 64 pixels of monitor height kept free: (1080 - 64) * 96 / 700 = 139.3, so 139, although
    // the width alone would allow 141.
    const Case Cases[] = {{1150, 562, 1920, 1080, 144, 144},
                          {1300, 700, 1920, 1080, 144, 139},
                          {800, 600, 1920, 1080, 96, 96},
                          {1590, 968, 1280, 800, 96, 72},
                          {1280, 1016, 1280, 1080, 96, 96}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.W);
        EXPECT_EQ(FitDpiToMonitor(C.W, C.H, C.MonitorW, C.MonitorH, C.Dpi), C.Fitted);
    }
    EXPECT_EQ(MulDiv(1200, 144, 96), 1800);
    EXPECT_EQ(MulDiv(1800, 96, 144), 1200);
}

TEST(ScaleFunctionsTest, ScaleForm_ScalesTheWindowsFontAndTheFontsItsControlsSet) {
    // Must come before the QApplication, whose constructor picks the platform plug-in.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int Argc = 1;
    char Name[] = "lanternmix";
    char* Argv[] = {Name, nullptr};
    QApplication App(Argc, Argv);
    QWidget Window;
    QFont Design = Window.font();
    Design.setPixelSize(11);
    Window.setFont(Design);
    auto* Inherits = new QLabel("inherits", &Window);
    auto* Big = new QLabel("0.0", &Window);
    QFont BigFont = Big->font();
    BigFont.setPixelSize(26);
    Big->setFont(BigFont);
    auto* Bold = new QLabel("bold", &Window);
    QFont BoldFont = Bold->font();
    BoldFont.setBold(true);
    Bold->setFont(BoldFont);
    auto* Points = new QLabel("points", &Window);
    QFont PointFont = Points->font();
    PointFont.setPointSizeF(9.0);
    Points->setFont(PointFont);
    Window.resize(200, 100);  // fits the offscreen screen at 144 DPI

    ASSERT_EQ(ScaleForm(Window, 144), 144);
    EXPECT_EQ(Window.size(), QSize(300, 150));
    struct Case {
        const QWidget* Control;
        int PixelSize;
    };
    // 11 * 1.5 = 16.5 rounds up to 17. The bold label set a font but no size of its own, so it
    // must also end at 17 and not be scaled twice.
    const Case Cases[] = {{&Window, 17}, {Inherits, 17}, {Big, 39}, {Bold, 17}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Control->metaObject()->className() + std::string(" ") +
                     C.Control->property("text").toString().toStdString());
        EXPECT_EQ(C.Control->font().pixelSize(), C.PixelSize);
    }
    EXPECT_TRUE(Bold->font().bold());
    // Point sizes stay fractional: 9 * 1.5 = 13.5.
    EXPECT_DOUBLE_EQ(Points->font().pointSizeF(), 13.5);
}

TEST(AutostartTest, WritesTheQuotedPathWithStartMinimized_AndRemovesIt) {
    lmx::apptest::ResetHome();
    int Argc = 1;
    char Name[] = "lanternmix";
    char* Argv[] = {Name, nullptr};
    QCoreApplication App(Argc, Argv);
    const std::string File = AutostartFileName();
    EXPECT_EQ(File, lmx::apptest::Home() + "/.config/autostart/lanternmix.desktop");
    ASSERT_TRUE(SetAutostart(true, "/opt/Lantern mix/lanternmix"));
    EXPECT_TRUE(IsAutostartEnabled());
    std::ifstream In(File);
    std::stringstream Text;
    Text << In.rdbuf();
    // The newlines at both ends make this match a whole line. The quotes keep the path, which
    // contains a space, as one argument.
    EXPECT_NE(Text.str().find("\nExec=\"/opt/Lantern mix/lanternmix\" -startminimized\n"), std::string::npos)
        << Text.str();
    ASSERT_TRUE(SetAutostart(false, ""));
    EXPECT_FALSE(IsAutostartEnabled());
    EXPECT_TRUE(SetAutostart(false, ""));  // removing a missing entry is no error

    // The folders of the program live under the private HOME.
    EXPECT_EQ(GetAppDataFolder(), lmx::apptest::Home() + "/.local/share/Quarrin/Lanternmix/");
    EXPECT_EQ(GetUserDataFolder(), lmx::apptest::Home() + "/Music/Quarrin/Lanternmix/");
    // ResetHome creates only "run" under HOME, so this folder must come from the program's own
    // calls.
    EXPECT_TRUE(std::filesystem::is_directory(GetUserDataFolder()));
}
