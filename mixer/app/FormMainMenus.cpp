// The main menu's "Options" and "Help" menus, the device trees' pop-up menus
// ("ASIO Control Panel...", "Reset Name To Default") and "Reset All To
// Default...". GUI thread.
#include "FormMain.h"

#include "HelperQuarrin.h"
#include "QtMessageService.h"
#include "Recording.h"
#include "SpecialFolders.h"

#include "bass.h"
#include "bassasio.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <QUrl>

#include <cstdlib>

namespace lanternmix {

namespace {

// The program's own pages on the web.
constexpr const char* kHomePage = "https://www.quarrin.com/lanternmix/help/";
constexpr const char* kPrivacyPolicy = "https://www.quarrin.com/lanternmix/privacy-policy/";

QAction* ItemOf(QMenu* Menu, const char* Text) {
    for (QAction* A : Menu->actions())
        if (A->text() == Text) return A;
    return nullptr;
}

}  // namespace

void TFormMain::BuildMenus() {
    EndProgram = [] { std::exit(0); };
    OpenDocument = [](const std::string& Target) {
        const QString T = QString::fromStdString(Target);
        QDesktopServices::openUrl(T.startsWith("http") ? QUrl(T) : QUrl::fromLocalFile(T));
    };

    MenuOptions = menuBar()->addMenu("Options");
    MenuOptions->setObjectName("MenuOptions");
    MenuOptions->addAction("Reset All To Default...", this, &TFormMain::ResetAllToDefaultClick);

    // "&&" shows one ampersand.
    MenuHelp = menuBar()->addMenu("Help");
    MenuHelp->setObjectName("MenuHelp");
    MenuHelp->addAction("Home Page && Help...", this, [this] { OpenDocument(kHomePage); });
    MenuHelp->addAction("Privacy Policy...", this, [this] { OpenDocument(kPrivacyPolicy); });
    MenuHelp->addSeparator();
    MenuHelp->addAction("VST DSP Plugins Docs && Help...", this,
                        [this] { OpenDocument(GetProgramFolder() + "Docs & Help"); });
    MenuHelp->addAction("Search For More Free VST DSP Plugins Online...", this, [] {
        const std::string Text = "Please install or extract plugins to folder: " + GetProgramFolder() +
                                 "VST DSP plugins\r\nRe-start Lanternmix after installation for the new plugins to show up.";
        if (MessageBoxes().ShowMessage(TMessageKind::Information, Text, TMessageButtons::OkCancel) ==
            TMessageAnswer::Ok)
            WebSearch("free vst dsp plugins");
    });

    for (const bool Input : {true, false}) {
        QTreeWidget* Tree = Input ? TreeViewInputDevices : TreeViewOutputDevices;
        auto* Menu = new QMenu(Tree);
        Menu->setObjectName(Input ? "PopupMenuInputDevices" : "PopupMenuOutputDevices");
        Menu->addAction("ASIO Control Panel...", this, [this, Input] { ASIOControlPanelClick(Input); });
        Menu->addAction("Reset Name To Default", this, [this, Input] { ResetNameToDefaultClick(Input); });
        connect(Menu, &QMenu::aboutToShow, this, [this, Input] { PopupMenuDevicesPopup(Input); });
        // A right click selects the node under the mouse, then opens the menu.
        Tree->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(Tree, &QWidget::customContextMenuRequested, this, [Tree, Menu](const QPoint& At) {
            if (QTreeWidgetItem* Item = Tree->itemAt(At)) Tree->setCurrentItem(Item);
            Menu->popup(Tree->viewport()->mapToGlobal(At));
        });
        (Input ? PopupMenuInputDevices : PopupMenuOutputDevices) = Menu;
    }
}

void TFormMain::PopupMenuDevicesPopup(bool Input) {
    QMenu* Menu = Input ? PopupMenuInputDevices : PopupMenuOutputDevices;
    const TAudioDeviceStream* Selected =
        Input ? static_cast<TAudioDeviceStream*>(EditInputAudioDeviceStream) : EditOutputAudioDeviceStream;
    QTreeWidget* Tree = Input ? TreeViewInputDevices : TreeViewOutputDevices;
    ItemOf(Menu, "ASIO Control Panel...")->setEnabled(Selected && Selected->DeviceType == dtASIO);
    ItemOf(Menu, "Reset Name To Default")->setEnabled(StreamOf(Tree->currentItem()) != nullptr);
}

void TFormMain::ASIOControlPanelClick(bool Input) {
    const TAudioDeviceStream* Selected =
        Input ? static_cast<TAudioDeviceStream*>(EditInputAudioDeviceStream) : EditOutputAudioDeviceStream;
    if (!Selected || Selected->DeviceType != dtASIO) return;
    // Selecting fails while the device is not initialised (none of its streams enabled).
    if (BASS_ASIO_SetDevice(static_cast<DWORD>(Selected->DeviceNumber))) {
        BASS_ASIO_ControlPanel();
        return;
    }
    MessageBoxes().ShowMessage(TMessageKind::Warning,
                               Input ? "First please enable the input device." : "First please enable the output device.",
                               TMessageButtons::Cancel);
}

void TFormMain::ResetNameToDefaultClick(bool Input) {
    QTreeWidget* Tree = Input ? TreeViewInputDevices : TreeViewOutputDevices;
    QTreeWidgetItem* Item = Tree->currentItem();
    TAudioDeviceStream* S = StreamOf(Item);
    if (!S) return;
    S->Name = S->DefaultName;
    {
        QSignalBlocker Guard(Tree);  // the rename handler would copy the text back
        Item->setText(0, QString::fromStdString(S->DefaultName));
        ShowWholeName(Item);
    }
    DeviceRenamed(*S);
}

void TFormMain::ResetAllToDefaultClick() {
    if (MessageBoxes().ShowMessage(TMessageKind::Warning,
                                   "All settings, including VST DSP settings, will be lost. Presets will be kept. "
                                   "Reset all settings to default?",
                                   TMessageButtons::YesCancel) != TMessageAnswer::Yes)
        return;
    QFile::remove(QString::fromStdString(GetLastStateFileName()));  // a missing file is no error
    MessageBoxes().ShowMessage(TMessageKind::Information, "Lanternmix will now quit. Please restart the application if needed.",
                               TMessageButtons::Ok);
    // The state is not written again: devices close, BASS is freed, only the
    // window width is kept.
    DoNotSaveState = true;
    TreeViewInputDevices->clear();
    TreeViewOutputDevices->clear();
    for (auto& Node : mDevices.Inputs)
        if (Node.Stream && Node.Stream->GetEnabled()) Node.Stream->DisableAll();
    mDevices.Clear();
    BASS_Free();
    SaveWindowSettings();
    EndProgram();
}

}  // namespace lanternmix
