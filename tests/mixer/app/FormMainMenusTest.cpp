// The main window's "Options" and "Help" menus, the device trees' pop-up
// menus and "Reset All To Default...", on servers of its own: an X server, a
// PulseAudio null sink, and a JACK dummy server without any port (an ASIO
// device that has no input and no output channels). Every box is answered
// through the message-box service; the commands that open a page, a folder
// or end the program are caught. Writes
// build/<tree>/screenshots/main-window-menus.png (the window with its
// menu bar and the pop-up menu of the input tree) and
// buffer-size-graph-information.png (the box where the graph does not apply).
#include "AppServers.h"

#include "FormMain.h"
#include "MixerPanels.h"
#include "QtMessageService.h"
#include "Recording.h"
#include "SpecialFolders.h"

#include "JackServerFixture.h"
#include "PulseNullSinkFixture.h"
#include "XvfbFixture.h"

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace lanternmix;
namespace fs = std::filesystem;

namespace {

// The answer every box gets unless a test sets another.
TMessageAnswer gAnswer = TMessageAnswer::Cancel;
// The kind and buttons of the last box.
TMessageKind gLastKind = TMessageKind::Error;
TMessageButtons gLastButtons = TMessageButtons::Ok;

lmx::apptest::TAppServers*& gServers = lmx::apptest::AddAppServers({
    .Sinks = {{"lm_menu_out", 48000, 2}},
    .Jack = lmx::peer::JackServerFixture::Config{48000, 256, 0, 0},
    .Answerer =
        [](TMessageKind Kind, const std::string&, TMessageButtons Buttons) {
            gLastKind = Kind;
            gLastButtons = Buttons;
            return gAnswer;
        },
});

QTreeWidgetItem* Group(QTreeWidget* Tree, const char* Title) {
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        if (Tree->topLevelItem(i)->text(0) == Title) return Tree->topLevelItem(i);
    return nullptr;
}

QStringList Texts(const QMenu* Menu) {
    QStringList Out;
    for (const QAction* A : Menu->actions()) Out << (A->isSeparator() ? QString("-") : A->text());
    return Out;
}

QAction* Item(QMenu* Menu, const char* Text) {
    for (QAction* A : Menu->actions())
        if (A->text() == Text) return A;
    return nullptr;
}

class FormMainMenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gServers && gServers->App);
        gAnswer = TMessageAnswer::Cancel;
        MessageBoxes().Messages.clear();
        Form = std::make_unique<TFormMain>();
        Form->EndProgram = [this] { ++Ended; };
        Form->OpenDocument = [this](const std::string& Target) { Opened.push_back(Target); };
        AsioIn = Group(Form->TreeViewInputDevices, "ASIO");
        AsioOut = Group(Form->TreeViewOutputDevices, "ASIO");
        ASSERT_TRUE(AsioIn && AsioIn->childCount() == 1);
        ASSERT_TRUE(AsioOut && AsioOut->childCount() == 1);
    }
    std::string LastMessage() const {
        return MessageBoxes().Messages.empty() ? std::string() : MessageBoxes().Messages.back();
    }
    std::unique_ptr<TFormMain> Form;
    QTreeWidgetItem* AsioIn = nullptr;
    QTreeWidgetItem* AsioOut = nullptr;
    int Ended = 0;
    std::vector<std::string> Opened;
};

TEST_F(FormMainMenusTest, MainMenuHasFileOptionsAndHelpWithTheirItems) {
    QStringList Titles;
    for (QAction* A : Form->menuBar()->actions()) Titles << A->text();
    EXPECT_EQ(Titles, QStringList({"File", "Options", "Help"}));
    // One "Options" menu: the panels' commands sit around the main window's own.
    EXPECT_EQ(Texts(Form->MenuOptions),
              QStringList({"Settings...", "-", "Reset All To Default...", "-",
                           "Show ASIO Input Device Buffer Size Graph...", "-", "Sleep Timer..."}));
    EXPECT_EQ(Texts(Form->MenuHelp), QStringList({"Home Page && Help...", "Privacy Policy...", "-",
                                                  "VST DSP Plugins Docs && Help...",
                                                  "Search For More Free VST DSP Plugins Online..."}));
    EXPECT_EQ(Texts(Form->PopupMenuInputDevices), QStringList({"ASIO Control Panel...", "Reset Name To Default"}));
    EXPECT_EQ(Texts(Form->PopupMenuOutputDevices), QStringList({"ASIO Control Panel...", "Reset Name To Default"}));
}

TEST_F(FormMainMenusTest, HelpItemsOpenTheirPagesAndFolder_PluginSearchAsksFirst) {
    Item(Form->MenuHelp, "Home Page && Help...")->trigger();
    Item(Form->MenuHelp, "Privacy Policy...")->trigger();
    Item(Form->MenuHelp, "VST DSP Plugins Docs && Help...")->trigger();
    ASSERT_EQ(Opened.size(), 3u);
    EXPECT_EQ(Opened[0].rfind("https://", 0), 0u) << Opened[0];
    EXPECT_EQ(Opened[1].rfind("https://", 0), 0u) << Opened[1];
    EXPECT_NE(Opened[0], Opened[1]);
    EXPECT_EQ(Opened[2], GetProgramFolder() + "Docs & Help");
    // Cancel: the text is shown and no search is opened.
    Item(Form->MenuHelp, "Search For More Free VST DSP Plugins Online...")->trigger();
    EXPECT_EQ(LastMessage(), "Please install or extract plugins to folder: " + GetProgramFolder() +
                                 "VST DSP plugins\r\nRe-start Lanternmix after installation for the new plugins to "
                                 "show up.");
    EXPECT_EQ(Opened.size(), 3u);
}

// Where the graph does not apply (nothing selected, an input that is not
// ASIO or not enabled, an output that is not ASIO), the item says so in an
// information box with Cancel and opens no window.
TEST_F(FormMainMenusTest, BufferSizeGraphWhereItDoesNotApply_SaysSoWithCancel) {
    struct Case {
        const char* Name;
        QTreeWidgetItem* Input;
        QTreeWidgetItem* Output;
    };
    QTreeWidgetItem* WasapiIn = Group(Form->TreeViewInputDevices, "WASAPI")->child(0);
    QTreeWidgetItem* WasapiOut = Group(Form->TreeViewOutputDevices, "WASAPI")->child(0);
    const Case Cases[] = {
        {"nothing selected", nullptr, nullptr},
        {"ASIO input not enabled, ASIO output", AsioIn->child(0), AsioOut->child(0)},
        {"WASAPI input, ASIO output", WasapiIn, AsioOut->child(0)},
        {"WASAPI input and output", WasapiIn, WasapiOut},
        {"ASIO input, no output", AsioIn->child(0), nullptr},
    };
    QAction* Graph = Item(Form->MenuOptions, "Show ASIO Input Device Buffer Size Graph...");
    ASSERT_NE(Graph, nullptr);
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Form->TreeViewInputDevices->setCurrentItem(C.Input);
        Form->TreeViewOutputDevices->setCurrentItem(C.Output);
        MessageBoxes().Messages.clear();
        gLastKind = TMessageKind::Error;
        gLastButtons = TMessageButtons::Ok;
        Graph->trigger();
        ASSERT_EQ(MessageBoxes().Messages.size(), 1u);
        EXPECT_EQ(LastMessage(), "This functionality is only available with ASIO input devices and channel pairs "
                                 "that are plugged into ASIO output devices or channel pairs.");
        EXPECT_EQ(gLastKind, TMessageKind::Information);
        EXPECT_EQ(gLastButtons, TMessageButtons::Cancel);
        EXPECT_TRUE(Form->Panels->FormBufferSizeGraph.isNull());
    }
}

// The box as a user sees it: the program's own message box over the window,
// grabbed once it is shown, then answered with its one button, Cancel.
TEST_F(FormMainMenusTest, Screenshot_BufferSizeGraphInformationBox) {
    Form->move(240, 160);
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    const auto Answerer = MessageBoxes().Answerer;
    MessageBoxes().Answerer = nullptr;  // the real box
    QDir().mkpath(LMX_SCREENSHOT_DIR);
    const QString File = QString(LMX_SCREENSHOT_DIR) + "/buffer-size-graph-information.png";
    QStringList Buttons;
    bool Saved = false;
    QTimer Watch;
    QElapsedTimer Since;
    Since.start();
    QObject::connect(&Watch, &QTimer::timeout, [&] {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!Box) {
            if (Since.elapsed() > 20000) Watch.stop();
            return;
        }
        if (!Box->isVisible() || Since.elapsed() < 300) return;
        Watch.stop();
        for (QAbstractButton* B : Box->buttons()) Buttons << B->text();
        Saved = Box->grab().save(File);
        Box->button(QMessageBox::Cancel)->click();
    });
    Watch.start(50);
    Item(Form->MenuOptions, "Show ASIO Input Device Buffer Size Graph...")->trigger();
    MessageBoxes().Answerer = Answerer;
    EXPECT_TRUE(Saved);
    EXPECT_EQ(Buttons, QStringList({"Cancel"}));
    EXPECT_GT(fs::file_size(File.toStdString()), 1000u);
    EXPECT_TRUE(Form->Panels->FormBufferSizeGraph.isNull());
}

// An ASIO device without channels is listed without pairs; enabling either
// side is refused with the texts of the enable flows.
TEST_F(FormMainMenusTest, AsioDeviceWithoutChannels_RefusesEnablingWithItsTexts) {
    QTreeWidgetItem* Out = Group(Form->TreeViewOutputDevices, "WASAPI")->child(0);
    ASSERT_NE(Form->StreamOf(Out), nullptr);
    EXPECT_EQ(AsioIn->child(0)->childCount(), 0);
    EXPECT_EQ(AsioOut->child(0)->childCount(), 0);
    Form->TreeViewOutputDevices->setCurrentItem(Out);
    Form->TreeViewInputDevices->setCurrentItem(AsioIn->child(0));
    Form->CheckBoxInputDeviceEnable->setChecked(true);  // as the click does, then its routine
    Form->EnableInputDeviceStream();
    EXPECT_EQ(LastMessage(), "Selected ASIO device has no input channels. Please make sure the device is turned on "
                             "and restart Lanternmix.");
    EXPECT_FALSE(Form->CheckBoxInputDeviceEnable->isChecked());
    Form->TreeViewOutputDevices->setCurrentItem(AsioOut->child(0));
    Form->CheckBoxOutputDeviceEnable->setChecked(true);
    Form->EnableOutputDeviceStream();
    EXPECT_EQ(LastMessage(), "Selected ASIO device has no output channels. Please make sure the device is turned on "
                             "and restart Lanternmix.");
    EXPECT_FALSE(Form->CheckBoxOutputDeviceEnable->isChecked());
}

TEST_F(FormMainMenusTest, PopupItemsFollowTheSelection_ControlPanelNeedsAnEnabledDevice) {
    struct Case {
        bool Input;
        const char* Message;
    };
    for (const Case& C : {Case{true, "First please enable the input device."},
                          Case{false, "First please enable the output device."}}) {
        SCOPED_TRACE(C.Input);
        QTreeWidget* Tree = C.Input ? Form->TreeViewInputDevices : Form->TreeViewOutputDevices;
        QMenu* Menu = C.Input ? Form->PopupMenuInputDevices : Form->PopupMenuOutputDevices;
        // A group node: nothing to reset, no ASIO stream.
        Tree->setCurrentItem(C.Input ? AsioIn : AsioOut);
        Form->PopupMenuDevicesPopup(C.Input);
        EXPECT_FALSE(Item(Menu, "Reset Name To Default")->isEnabled());
        // The ASIO device: both items; its control panel needs it initialised.
        Tree->setCurrentItem((C.Input ? AsioIn : AsioOut)->child(0));
        Form->PopupMenuDevicesPopup(C.Input);
        EXPECT_TRUE(Item(Menu, "ASIO Control Panel...")->isEnabled());
        EXPECT_TRUE(Item(Menu, "Reset Name To Default")->isEnabled());
        Item(Menu, "ASIO Control Panel...")->trigger();
        EXPECT_EQ(LastMessage(), C.Message);
        // A WASAPI device: no control panel.
        Tree->setCurrentItem(Group(Tree, "WASAPI")->child(0));
        Form->PopupMenuDevicesPopup(C.Input);
        EXPECT_FALSE(Item(Menu, "ASIO Control Panel...")->isEnabled());
        EXPECT_TRUE(Item(Menu, "Reset Name To Default")->isEnabled());
    }
}

TEST_F(FormMainMenusTest, ResetNameToDefault_BringsBackTheListingName_IDStays) {
    QTreeWidgetItem* Node = Group(Form->TreeViewOutputDevices, "WASAPI")->child(0);
    TAudioDeviceStream* S = Form->StreamOf(Node);
    ASSERT_NE(S, nullptr);
    const std::string Listed = S->DefaultName, ID = S->ID;
    Form->TreeViewOutputDevices->setCurrentItem(Node);
    Node->setText(0, "Studio speakers");  // an edited label
    EXPECT_EQ(S->Name, "Studio speakers");
    EXPECT_EQ(Node->toolTip(0), "Studio speakers");
    Item(Form->PopupMenuOutputDevices, "Reset Name To Default")->trigger();
    EXPECT_EQ(S->Name, Listed);
    EXPECT_EQ(Node->text(0).toStdString(), Listed);
    EXPECT_EQ(Node->toolTip(0).toStdString(), Listed);
    EXPECT_EQ(S->ID, ID);
}

TEST_F(FormMainMenusTest, ResetAll_CancelKeepsTheState_YesDeletesItAndEndsWithoutSaving) {
    const std::string Last = GetLastStateFileName();
    fs::create_directories(fs::path(Last).parent_path());
    std::ofstream(Last) << "[Output: WASAPI lm_menu_out]\n";
    Item(Form->MenuOptions, "Reset All To Default...")->trigger();
    EXPECT_EQ(LastMessage(), "All settings, including VST DSP settings, will be lost. Presets will be kept. Reset "
                             "all settings to default?");
    EXPECT_TRUE(fs::exists(Last));
    EXPECT_EQ(Ended, 0);
    gAnswer = TMessageAnswer::Yes;
    Item(Form->MenuOptions, "Reset All To Default...")->trigger();
    EXPECT_FALSE(fs::exists(Last));
    EXPECT_EQ(LastMessage(), "Lanternmix will now quit. Please restart the application if needed.");
    EXPECT_EQ(Ended, 1);
    // Nothing writes the state again, not even closing the window.
    Form->close();
    Form.reset();
    EXPECT_FALSE(fs::exists(Last));
    // A missing state file is no error.
    Form = std::make_unique<TFormMain>();
    Form->EndProgram = [this] { ++Ended; };
    MessageBoxes().Messages.clear();
    Item(Form->MenuOptions, "Reset All To Default...")->trigger();
    EXPECT_EQ(Ended, 2);
    EXPECT_EQ(MessageBoxes().Messages.size(), 2u);
}

TEST_F(FormMainMenusTest, Screenshot_WindowWithMenuBarAndTreePopup) {
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    Form->TreeViewInputDevices->setCurrentItem(AsioIn->child(0));
    Form->PopupMenuInputDevices->popup(Form->TreeViewInputDevices->viewport()->mapToGlobal(QPoint(40, 40)));
    QTest::qWait(300);
    // The window, with the pop-up drawn where it opened.
    QPixmap Shot = Form->grab();
    {
        QPainter P(&Shot);
        P.drawPixmap(Form->mapFromGlobal(Form->PopupMenuInputDevices->pos()), Form->PopupMenuInputDevices->grab());
    }
    Form->PopupMenuInputDevices->hide();
    QDir().mkpath(LMX_SCREENSHOT_DIR);
    const QString File = QString(LMX_SCREENSHOT_DIR) + "/main-window-menus.png";
    ASSERT_TRUE(Shot.save(File));
    EXPECT_GT(fs::file_size(File.toStdString()), 1000u);
}

}  // namespace
