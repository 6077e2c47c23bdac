// Every text of the mixer's panels fits its box: the main window whole and
// each panel (the input and
// output panels, the matrix grid, the equalizer, the recording panel, the
// plug-in list, the plug-in window's commands, the settings and sleep-timer
// windows) is shown filled from a routed stream, photographed, and each of
// its labels, check boxes, radio buttons, buttons, lists' current choices,
// column titles and group titles is
// measured: the text's width in its font within the width the widget gives
// it. CTest runs the program at the default font and again with every font
// at 125 % (LMX_FONT_PERCENT=125: the desktop's text scaling); screenshots
// are named by that percentage.
#include "AppServers.h"
#include "PanelTestInput.h"

#include "DeviceNameElision.h"
#include "FormMain.h"
#include "FormSettings.h"
#include "FormSleepTimer.h"
#include "FormVSTHost.h"
#include "FrameEqualizer.h"
#include "FrameMatrixMixing.h"
#include "FrameRecording.h"
#include "FrameVSTDSPPlugins.h"
#include "MixerPanels.h"
#include "QtMessageService.h"
#include "SpecialFolders.h"

#include "PulseNullSinkFixture.h"
#include "Signals.h"
#include "TempFolder.h"
#include "TestFiles.h"
#include "Wait.h"
#include "Wav.h"
#include "XvfbFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

using namespace lanternmix;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr int kRate = 48000;
constexpr const char* kIn = "Input: WASAPI lm_src.monitor";
constexpr const char* kOut = "Output: WASAPI lm_out";

int FontPercent() {
    const char* P = std::getenv("LMX_FONT_PERCENT");
    return P && std::atoi(P) > 0 ? std::atoi(P) : 100;
}

lmx::apptest::TAppServers*& gServers = lmx::apptest::AddAppServers({
    .SineSeconds = 120,
    .Plugins = {{LMX_VST2_FIXTURE, "fixture-gain.so"}},
    .AfterApp =
        [] {
            if (FontPercent() != 100) {
                QFont Font = QApplication::font();
                Font.setPointSizeF(Font.pointSizeF() * FontPercent() / 100.0);
                QApplication::setFont(Font);
            }
        },
});

using lmx::apptest::Click;
using lmx::apptest::Settle;

/// The width a widget gives its text, and the width the text needs; false for
/// widgets without a one-line text of their own.
bool TextBox(QWidget& W, QString& Text, int& Needed, int& Room) {
    const QFontMetrics M = W.fontMetrics();
    if (auto* L = qobject_cast<QLabel*>(&W)) {
        if (L->text().isEmpty() || L->textFormat() == Qt::RichText || L->pixmap().isNull() == false) return false;
        Text = L->text();
        const QRect R = L->contentsRect().adjusted(L->margin(), L->margin(), -L->margin(), -L->margin());
        if (L->wordWrap()) {
            // A wrapped text needs the height its lines take at this width.
            Needed = M.boundingRect(R, Qt::TextWordWrap | int(L->alignment()), Text).height();
            Room = R.height();
            return true;
        }
        Needed = M.horizontalAdvance(Text);
        Room = R.width() - std::max(0, L->indent());
        return true;
    }
    if (auto* B = qobject_cast<QAbstractButton*>(&W)) {
        if (B->text().trimmed().isEmpty()) return false;
        Text = B->text();
        if (qobject_cast<QCheckBox*>(B) || qobject_cast<QRadioButton*>(B)) {
            // The style's own measure of indicator, spacing and text.
            Needed = B->sizeHint().width();
            Room = B->width();
            return true;
        }
        QStyleOptionButton O;
        O.initFrom(B);
        O.text = Text;
        const QRect R = B->style()->subElementRect(QStyle::SE_PushButtonContents, &O, B);
        Needed = M.horizontalAdvance(QString(Text).remove('&'));
        if (auto* T = qobject_cast<QToolButton*>(B); T && !T->icon().isNull() &&
                                                     T->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
            Needed += T->iconSize().width() + 4;
        Room = qobject_cast<QToolButton*>(B) ? B->width() : R.width();
        return true;
    }
    if (auto* C = qobject_cast<QComboBox*>(&W); C && !C->isEditable()) {
        if (C->currentText().isEmpty()) return false;
        Text = C->currentText();
        QStyleOptionComboBox O;
        O.initFrom(C);
        O.currentText = Text;
        Needed = M.horizontalAdvance(Text);
        Room = C->style()->subControlRect(QStyle::CC_ComboBox, &O, QStyle::SC_ComboBoxEditField, C).width();
        return true;
    }
    if (auto* G = qobject_cast<QGroupBox*>(&W)) {
        if (G->title().trimmed().isEmpty()) return false;
        Text = G->title();
        QStyleOptionGroupBox O;
        O.initFrom(G);
        O.text = Text;
        O.subControls = QStyle::SC_GroupBoxLabel;
        if (G->isCheckable()) O.subControls |= QStyle::SC_GroupBoxCheckBox;
        Needed = M.horizontalAdvance(Text);
        Room = G->width();
        return true;
    }
    return false;
}

/// "\"text\" (what): needs N of M px", built by appending (no optimiser
/// overlap warnings in the Release tree).
std::string CutText(const QString& Text, const char* What, int Needed, int Room) {
    std::string Out = "\"";
    Out.append(Text.toStdString()).append("\" (").append(What).append("): needs ");
    Out.append(std::to_string(Needed)).append(" of ").append(std::to_string(Room)).append(" px");
    return Out;
}

/// "text: needs N of M px" for every visible text of `Panel` (itself included)
/// that does not fit; `Measured` counts the texts looked at.
std::vector<std::string> CutTexts(QWidget& Panel, int& Measured) {
    Measured = 0;
    std::vector<std::string> Cut;
    QList<QWidget*> All = Panel.findChildren<QWidget*>();
    All.prepend(&Panel);
    for (QWidget* W : All) {
        if (!W->isVisibleTo(&Panel) && W != &Panel) continue;
        if (auto* H = qobject_cast<QHeaderView*>(W); H && H->orientation() == Qt::Horizontal) {
            // Each column title within its section, less the style's margins.
            const int Margin = 2 * H->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, H);
            for (int s = 0; s < H->count(); ++s) {
                if (H->isSectionHidden(s)) continue;
                const QString Title = H->model()->headerData(s, Qt::Horizontal).toString();
                const int Needed = H->fontMetrics().horizontalAdvance(Title) + Margin;
                // A section reaching past the view shows only its visible part.
                const int Room = std::min(H->sectionSize(s), H->viewport()->width() - H->sectionViewportPosition(s));
                ++Measured;
                if (!Title.isEmpty() && Needed > Room) Cut.push_back(CutText(Title, "column title", Needed, Room));
            }
            continue;
        }
        QString Text;
        int Needed = 0, Room = 0;
        if (!TextBox(*W, Text, Needed, Room)) continue;
        ++Measured;
        if (Needed > Room) Cut.push_back(CutText(Text, W->metaObject()->className(), Needed, Room));
    }
    return Cut;
}

void Shot(QWidget& W, const std::string& Name) {
    QApplication::processEvents();
    fs::create_directories(LMX_SCREENSHOT_DIR);
    const QString File = QString(LMX_SCREENSHOT_DIR) + "/" + QString::fromStdString(Name) + "-" +
                         QString::number(FontPercent()) + ".png";
    ASSERT_TRUE(W.grab().save(File, "PNG")) << Name;
}

/// A main window with the loopback input routed into the null sink, both
/// selected and enabled, a recording's status shown and the fixture applied.
struct FilledForm {
    TFormMain Form;
    TInputAudioDeviceStream* In = nullptr;
    TOutputAudioDeviceStream* Out = nullptr;
    TMixerPanels& P;

    FilledForm() : P(*Form.Panels) {
        Form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Form));
        Form.TreeViewOutputDevices->setCurrentItem(Form.FindOutputItem(kOut));
        Out = static_cast<TOutputAudioDeviceStream*>(Form.StreamOf(Form.FindOutputItem(kOut)));
        if (!Out->GetEnabled()) Click(Form.CheckBoxOutputDeviceEnable);
        Form.TreeViewInputDevices->setCurrentItem(Form.FindInputItem(kIn));
        In = static_cast<TInputAudioDeviceStream*>(Form.StreamOf(Form.FindInputItem(kIn)));
        if (!In->Enabled(Out)) Click(Form.CheckBoxInputDeviceEnable);
        Settle(300ms);
    }
};

struct Panel {
    const char* Name;
    std::function<QWidget*(FilledForm&)> Get;
};

class MixerPanelLabelsTest : public ::testing::TestWithParam<Panel> {};

TEST_P(MixerPanelLabelsTest, EveryTextFitsItsBox) {
    FilledForm F;
    ASSERT_TRUE(F.In->Enabled(F.Out));
    QWidget* W = GetParam().Get(F);
    ASSERT_NE(W, nullptr);
    if (W->isWindow()) {
        W->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(W));
    }
    Settle(300ms);
    Shot(*W, GetParam().Name);
    int Measured = 0;
    const std::vector<std::string> Cut = CutTexts(*W, Measured);
    EXPECT_GE(Measured, 3) << "the panel shows too few texts to measure";
    std::string All;
    for (const std::string& C : Cut) All += "\n  " + C;
    EXPECT_TRUE(Cut.empty()) << Cut.size() << " cut at " << FontPercent() << " % font:" << All;
    if (W->isWindow()) W->hide();
}

// The window at its default layout fits a 1366 x 768 screen with a title bar
// and a desktop panel, at either font size: what the panels need beyond that
// scrolls instead of widening the window or squeezing its texts.
TEST(MixerMainWindowTest, DefaultLayoutFitsA1366x768Screen) {
    FilledForm F;
    Settle(300ms);
    const QRect Frame = F.Form.frameGeometry();
    EXPECT_LE(Frame.width(), 1366);
    EXPECT_LE(Frame.height(), 768 - 52);
    EXPECT_GE(F.Form.PanelArea->width(), F.Form.PanelArea->minimumSizeHint().width());
    EXPECT_GE(F.Form.PanelArea->height(), F.Form.PanelArea->minimumSizeHint().height());
    std::printf("window %d x %d, panels %d x %d (least %d x %d)\n", Frame.width(), Frame.height(), F.Form.PanelArea->width(),
                F.Form.PanelArea->height(), F.Form.PanelArea->minimumSizeHint().width(),
                F.Form.PanelArea->minimumSizeHint().height());
    for (QWidget* W :
         std::initializer_list<QWidget*>{F.Form.TreeViewInputDevices, F.Form.PanelInput, F.Form.PanelOutput, F.P.MatrixMixing,
                                         F.Form.PanelFX, F.P.Equalizer, F.P.Recording, F.P.VSTDSPPlugins})
        std::printf("  %s: least %d x %d\n", W->objectName().toStdString().c_str(), W->minimumSizeHint().width(),
                    W->minimumSizeHint().height());
    Shot(F.Form, "main_window_default");
    // At the default font every panel is in view: nothing to scroll to.
    if (FontPercent() == 100) {
        auto* Scroll = F.Form.findChild<QScrollArea*>("ScrollBoxMain");
        ASSERT_NE(Scroll, nullptr);
        const QSize Least = F.Form.PanelArea->minimumSizeHint(), View = Scroll->viewport()->size();
        EXPECT_LE(Least.width(), View.width()) << "the panels need " << Least.width() << " of " << View.width() << " px";
        EXPECT_LE(Least.height(), View.height()) << "the panels need " << Least.height() << " of " << View.height() << " px";
        EXPECT_EQ(Scroll->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(Scroll->verticalScrollBar()->maximum(), 0);
        const QRect Fx = F.Form.PanelFX->geometry();
        EXPECT_LE(Fx.right(), View.width()) << "Device FX ends at " << Fx.right();
        EXPECT_LE(Fx.bottom(), View.height()) << "Device FX ends at " << Fx.bottom();
    }
}

// Choosing devices with the mouse changes the panels' texts (names, formats,
// the Device FX title) but neither scrolls the window nor moves a panel.
TEST(MixerMainWindowTest, ClickingTreeItems_NeitherScrollsNorMovesThePanels) {
    FilledForm F;
    Settle(300ms);
    auto* Scroll = F.Form.findChild<QScrollArea*>("ScrollBoxMain");
    ASSERT_NE(Scroll, nullptr);
    QWidget* Panels[] = {F.Form.PanelInput, F.Form.PanelOutput,          F.Form.PanelFX,
                         F.P.MatrixMixing,  F.Form.TreeViewInputDevices, F.Form.TreeViewOutputDevices};
    std::vector<QRect> Before;
    for (QWidget* W : Panels) Before.push_back(W->geometry());
    int Clicked = 0;
    for (QTreeWidget* Tree : {F.Form.TreeViewInputDevices, F.Form.TreeViewOutputDevices}) {
        for (QTreeWidgetItemIterator It(Tree); *It; ++It) {
            if (!F.Form.StreamOf(*It)) continue;
            Tree->scrollToItem(*It);
            const QRect R = Tree->visualItemRect(*It);
            if (!Tree->viewport()->rect().contains(R.center())) continue;
            QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, R.center());
            QApplication::processEvents();
            ++Clicked;
            SCOPED_TRACE((*It)->text(0).toStdString());
            ASSERT_EQ(Tree->currentItem(), *It);
            EXPECT_EQ(Scroll->horizontalScrollBar()->value(), 0);
            EXPECT_EQ(Scroll->verticalScrollBar()->value(), 0);
            for (std::size_t i = 0; i < std::size(Panels); ++i)
                EXPECT_EQ(Panels[i]->geometry(), Before[i]) << Panels[i]->objectName().toStdString();
        }
    }
    EXPECT_GE(Clicked, 10);
}

/// The width a tree's delegate gives an item's text: the item less its icon and margins.
int TextRoom(const QTreeWidget& Tree, QTreeWidgetItem* Item) {
    const int Margin = Tree.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &Tree) + 1;
    return Tree.visualItemRect(Item).width() - Tree.iconSize().width() - 2 * Margin - 4;
}

// Typical device names show whole; longer ones are cut in the middle, so names
// sharing their start still differ, and each item's tooltip is its whole name.
TEST(MixerMainWindowTest, DeviceTreesShowTypicalNamesWhole) {
    FilledForm F;
    Settle(300ms);
    struct Case {
        const char* Name;
        bool Input;
    };
    const Case Typical[] = {{"Null Output (lm_out)", false},     {"Null Output (lm_src)", false},
                            {"JACK Audio Connection Kit", true}, {"JACK Audio Connection Kit", false},
                            {"PulseAudio Sound Server", true},   {"JACK (default)", true}};
    for (const Case& C : Typical) {
        SCOPED_TRACE(C.Name);
        QTreeWidget& Tree = *(C.Input ? F.Form.TreeViewInputDevices : F.Form.TreeViewOutputDevices);
        const QList<QTreeWidgetItem*> Found = Tree.findItems(C.Name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(Found.isEmpty());
        const int Needed = Tree.fontMetrics().horizontalAdvance(C.Name), Room = TextRoom(Tree, Found.front());
        EXPECT_LE(Needed, Room) << "needs " << Needed << " of " << Room << " px";
    }
    for (QTreeWidget* Tree : {F.Form.TreeViewInputDevices, F.Form.TreeViewOutputDevices}) {
        EXPECT_EQ(Tree->textElideMode(), Qt::ElideMiddle);
        std::printf("%s: %d px, text room of a device %d px\n", Tree->objectName().toStdString().c_str(), Tree->width(),
                    TextRoom(*Tree, Tree->topLevelItem(0)->child(0)));
        // The rate converters share their first 28 letters, the null sinks'
        // monitors their start and their end: every row shows differently, as
        // its delegate draws it.
        auto* Names = dynamic_cast<TDeviceNameDelegate*>(Tree->itemDelegate());
        ASSERT_NE(Names, nullptr);
        QStringList Shown;
        int Converters = 0, Cut = 0;
        for (QTreeWidgetItemIterator It(Tree); *It; ++It) {
            if (!F.Form.StreamOf(*It)) continue;
            EXPECT_EQ((*It)->toolTip(0), (*It)->text(0));
            const QString Text = Names->ShownText(Tree->indexFromItem(*It));
            Shown.append(Text);
            Converters += (*It)->text(0).startsWith("Rate Converter Plugin Using");
            Cut += Text != (*It)->text(0);
            // Both ends of a cut name stay.
            if (Text != (*It)->text(0)) {
                EXPECT_TRUE((*It)->text(0).startsWith(Text.section(QChar(0x2026), 0, 0))) << Text.toStdString();
                EXPECT_TRUE((*It)->text(0).endsWith(Text.section(QChar(0x2026), -1))) << Text.toStdString();
            }
        }
        ASSERT_GE(Converters, 2) << "too few rate converters among the devices to compare";
        std::printf("%s: %d of %d names cut\n", Tree->objectName().toStdString().c_str(), Cut, int(Shown.size()));
        const QString All = Shown.join(" | ");
        EXPECT_EQ(Shown.removeDuplicates(), 0) << All.toStdString();
    }
}

// Names cut in the middle that would look alike are cut where they differ,
// both ends kept, within the width.
TEST(DeviceNameElisionTest, NamesThatWouldLookAlikeStayApart) {
    const QFontMetrics M(QApplication::font());
    struct Case {
        const char* Name;
        QStringList Names;
    };
    const Case Cases[] = {
        {"monitors (the end tells them apart)",
         {"Monitor of Null Output (lm_out.monitor) (loopback)", "Monitor of Null Output (lm_src.monitor) (loopback)"}},
        {"a long shared end",
         {"Audio Analog Stereo Output Device Alpha with a long description that both of these devices share",
          "Audio Analog Stereo Output Device Gamma with a long description that both of these devices share"}},
        {"three of a family",
         {"Monitor of Built-in Audio (out.1) Analog Stereo (loopback)",
          "Monitor of Built-in Audio (out.2) Analog Stereo (loopback)",
          "Monitor of Built-in Audio (out.3) Analog Stereo (loopback)"}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        for (const int Width : {M.horizontalAdvance(C.Names[0]) / 2, M.horizontalAdvance(C.Names[0]) * 3 / 5}) {
            SCOPED_TRACE(Width);
            // Cut in the middle alone they look alike.
            ASSERT_EQ(M.elidedText(C.Names[0], Qt::ElideMiddle, Width), M.elidedText(C.Names[1], Qt::ElideMiddle, Width));
            QStringList Shown;
            for (const QString& N : C.Names) {
                const QString T = ElideApart(N, C.Names, M, Width);
                EXPECT_LE(M.horizontalAdvance(T), Width) << T.toStdString();
                // One cut, or two around the part that differs.
                const QStringList Parts = T.split(QChar(0x2026));
                ASSERT_TRUE(Parts.size() == 2 || Parts.size() == 3) << T.toStdString();
                EXPECT_TRUE(N.startsWith(Parts.front()) && !Parts.front().isEmpty()) << T.toStdString();
                EXPECT_TRUE(N.endsWith(Parts.back()) && Parts.back().size() >= 3) << T.toStdString();
                if (Parts.size() == 3) {
                    EXPECT_TRUE(N.contains(Parts[1])) << T.toStdString();
                }
                Shown.append(T);
            }
            const QString All = Shown.join(" | ");
            EXPECT_EQ(Shown.removeDuplicates(), 0) << All.toStdString();
        }
    }
    // A name that fits shows whole; one without a look-alike is cut in the middle.
    const QString Name = "Monitor of Null Output (lm_out.monitor) (loopback)";
    EXPECT_EQ(ElideApart(Name, {Name}, M, M.horizontalAdvance(Name)), Name);
    EXPECT_EQ(ElideApart(Name, {Name, "JACK (default)"}, M, 100), M.elidedText(Name, Qt::ElideMiddle, 100));
}

TFormVSTHost* FixtureWindow(FilledForm& F) {
    TFrameVSTDSPPlugins& L = *F.P.VSTDSPPlugins;
    QTreeWidgetItem* Item = L.ListViewVSTDSP->findItems("Fixture Gain", Qt::MatchStartsWith).value(0);
    if (!Item) return nullptr;
    Item->setCheckState(0, Qt::Checked);
    return L.OpenEditor(Item);
}

const Panel kPanels[] = {
    {"main_window", [](FilledForm& F) -> QWidget* { return &F.Form; }},
    {"input_panel", [](FilledForm& F) -> QWidget* { return F.Form.PanelInput; }},
    {"output_panel", [](FilledForm& F) -> QWidget* { return F.Form.PanelOutput; }},
    {"matrix_panel", [](FilledForm& F) -> QWidget* { return F.P.MatrixMixing; }},
    {"equalizer_panel", [](FilledForm& F) -> QWidget* { return F.P.Equalizer; }},
    {"recording_panel",
     [](FilledForm& F) -> QWidget* {
         // The status texts at their longest forms.
         TFrameRecording& R = *F.P.Recording;
         R.LabelETimeV->setText("23:59:59");
         R.LabelEstTimeV->setText(">24:00:00");
         R.LabelFileSizeV->setText("9999.99 MB");
         R.LabelAverageBitRateValue->setText("~1411 kbps");
         return &R;
     }},
    {"plugin_list", [](FilledForm& F) -> QWidget* { return F.P.VSTDSPPlugins; }},
    {"plugin_window", [](FilledForm& F) -> QWidget* { return FixtureWindow(F); }},
    {"settings_window", [](FilledForm&) -> QWidget* { return &FormSettings(); }},
    {"sleep_timer", [](FilledForm& F) -> QWidget* { return F.P.SleepTimerWindow; }},
};

INSTANTIATE_TEST_SUITE_P(Panels, MixerPanelLabelsTest, ::testing::ValuesIn(kPanels),
                         [](const ::testing::TestParamInfo<Panel>& I) { return std::string(I.param.Name); });

}  // namespace
