// State files: SaveState, LoadState, StartState, StopState and the two menu
// commands. A state file is outside input: the engine's section readers bound
// every value; this side only decides which streams are asked and in which order.
#include "FormMain.h"

#include "DeviceState.h"
#include "IniFile.h"
#include "QtMessageService.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace lanternmix {

// The new contents are built in memory before the old file is read, so a fresh section wins over
// an old one of the same name. The old global section loses in the same way, and its version
// number is not carried over.
void TFormMain::SaveState(const std::string& FileName) {
    // The sections of the listed streams are written afresh, so keys of routes
    // that no longer exist do not survive a save; sections of devices that are
    // not listed now (unplugged) are kept. The store is written to a temporary
    // file and renamed over the old one.
    TIniFile File;
    File.WriteInteger(kStateGlobalSection, "Version", kStateFileVersion);
    // Both names of a listed stream go in, so an old section under either is dropped even if
    // SaveState made no section by that name.
    std::vector<std::string> Written;
    for (TInputAudioDeviceStream* S : TreeStreams<TInputAudioDeviceStream>(TreeViewInputDevices)) {
        S->SaveState(File, true);
        Written.push_back(S->ID), Written.push_back(S->LegacyID);
    }
    for (TOutputAudioDeviceStream* S : TreeStreams<TOutputAudioDeviceStream>(TreeViewOutputDevices)) {
        S->SaveState(File);
        Written.push_back(S->ID), Written.push_back(S->LegacyID);
    }
    TIniFile Old;
    if (Old.LoadFromFile(FileName))
        for (const std::string& Section : Old.ReadSections()) {
            if (File.SectionExists(Section) ||
                std::find(Written.begin(), Written.end(), Section) != Written.end())
                continue;
            for (const std::string& Key : Old.ReadSection(Section))
                File.WriteString(Section, Key, Old.ReadString(Section, Key, ""));
        }
    if (!File.SaveToFile(FileName))
        MessageBoxes().ShowMessage(TMessageKind::Error, "Could not write the state file " + FileName + ".",
                                   TMessageButtons::Cancel);
}

// Fills the streams' records and starts nothing; StartState acts on them afterwards. An unreadable
// file, or an answer other than Yes to the version question, returns before a stream is touched.
void TFormMain::LoadState(const std::string& FileName) {
    TIniFile File;
    if (!File.LoadFromFile(FileName)) {
        MessageBoxes().ShowMessage(TMessageKind::Warning, "Could not read the state file " + FileName + ".",
                                   TMessageButtons::Cancel);
        return;
    }
    // A file without the key reads as -1 and so counts as old: it loads without a question.
    if (File.ReadInteger(kStateGlobalSection, "Version", -1) > kStateFileVersion &&
        MessageBoxes().ShowMessage(TMessageKind::Warning,
                                   "Specified state file is from a future version for the app.. Do you wish to try "
                                   "to load it?",
                                   TMessageButtons::YesCancel) != TMessageAnswer::Yes)
        return;
    // Loading can change a stream's Name, so the item texts are set again. Without the blocker,
    // setText would send itemChanged to the tree's listeners.
    auto Rename = [this](QTreeWidget* Tree) {
        QSignalBlocker Block(Tree);
        for (QTreeWidgetItemIterator It(Tree); *It; ++It)
            if (TAudioDeviceStream* S = StreamOf(*It)) (*It)->setText(0, QString::fromStdString(S->Name));
    };
    for (TOutputAudioDeviceStream* S : TreeStreams<TOutputAudioDeviceStream>(TreeViewOutputDevices)) S->LoadState(File);
    Rename(TreeViewOutputDevices);
    for (TInputAudioDeviceStream* S : TreeStreams<TInputAudioDeviceStream>(TreeViewInputDevices)) S->LoadState(File, true);
    Rename(TreeViewInputDevices);
}

// Outputs are started first because the second pass makes a route only to an output that is
// already enabled. An exception is shown and the walk goes on; a Yes to the exit question ends it
// early.
void TFormMain::StartState() {
    auto Warn = [](const std::exception& E) {
        MessageBoxes().ShowMessage(TMessageKind::Warning, E.what(), TMessageButtons::Ok);
    };
    // True means that the exit is queued and the caller must return at once. Usage may be null,
    // which leaves the device name in the message empty.
    auto QuitAsked = [this](const TASIODeviceUsage* Usage, const char* Direction) {
        const std::string Text = "ASIO device " + (Usage ? Usage->Name : std::string()) + " has no " + Direction +
                                 " channels. Please make sure the device is turned on and restart Lanternmix and "
                                 "load the state again. Exit Lanternmix?";
        if (MessageBoxes().ShowMessage(TMessageKind::Error, Text, TMessageButtons::YesNo) != TMessageAnswer::Yes)
            return false;
        DoNotSaveState = true;
        // Queued: at start-up the event loop does not run yet.
        QTimer::singleShot(0, [] { QApplication::exit(0); });
        return true;
    };
    // Plug-ins are applied in the order of VSTDSPPlugins and matched to the stream's records by
    // name. Outputs pass false, so their inactive records are applied too; inputs take just the
    // active ones.
    auto ApplyPlugins = [this](TAudioDeviceStream& S, bool OnlyActive) {
        for (auto& Row : VSTDSPPlugins) {
            TVSTDSPPluginAssigned* Record = S.FindVSTDSPPluginByName(Row.Plugin->Name);
            if (Record && (!OnlyActive || Record->Activate)) Row.Plugin->Apply(S);
        }
    };

    for (QTreeWidgetItemIterator It(TreeViewOutputDevices); *It; ++It) {
        auto* S = static_cast<TOutputAudioDeviceStream*>(StreamOf(*It));
        if (!S || !S->Start) continue;
        // Cleared before the attempt, so a stream that fails is not tried again by the next
        // StartState unless Start is set anew.
        S->Start = false;
        if (S->DeviceType == dtASIO && (!S->ASIODeviceUsage || S->ASIODeviceUsage->OutputCount == 0)) {
            if (QuitAsked(S->ASIODeviceUsage, "output")) return;
            continue;
        }
        try {
            // Tree levels up to the device's own item: 2 from a mono channel, 1 from a pair, 0 for
            // the device itself, which has no root to enable first.
            const int Up = S->Shape() == TStreamShape::Mono ? 2 : S->Shape() == TStreamShape::Pair ? 1 : 0;
            if (Up > 0)
                if (auto* Root = static_cast<TOutputAudioDeviceStream*>(ParentStream(*It, Up)); Root && !Root->GetEnabled())
                    Root->Enable();
            S->Enable();
            S->ApplyEqualizer();
            ApplyPlugins(*S, false);
        } catch (const std::exception& E) {
            Warn(E);
        }
    }

    for (QTreeWidgetItemIterator It(TreeViewInputDevices); *It; ++It) {
        auto* S = static_cast<TInputAudioDeviceStream*>(StreamOf(*It));
        if (!S) continue;
        if (S->Start) {
            S->Start = false;
            // Counts the records present before a route is made. New routes are appended from
            // index N on: with 2 records r takes 0 and 1, however long the list grows.
            const std::size_t N = S->OutputChannels.size();
            bool Refused = false;
            if (N > 0 && S->DeviceType == dtASIO && (!S->ASIODeviceUsage || S->ASIODeviceUsage->InputCount == 0)) {
                if (QuitAsked(S->ASIODeviceUsage, "input")) return;
                // A flag instead of a continue, so the clean-up at the end of the loop body still
                // drops the unused records of this stream.
                Refused = true;
            }
            // Equalizer, plug-ins and monitor belong to the stream and not to a route, so they are
            // set up once, along with the first route that succeeds.
            bool FirstRoute = true;
            for (std::size_t r = 0; !Refused && r < N && r < S->OutputChannels.size(); ++r) {
                // Copies: adding a route appends to OutputChannels.
                const std::string OutputID = S->OutputChannels[r].OutputDeviceID;
                TOutputAudioDeviceStream* Out = FindOutputDeviceStream(OutputID);
                TOutputAudioDeviceStream* Monitor = FindOutputDeviceStream(S->OutputMonitorDeviceID);
                // Passed over are an output that is gone, one that is not running after the first
                // pass, and a second record for an output already assigned.
                if (!Out || !Out->GetEnabled() || S->IsOutputAssigned(Out)) continue;
                try {
                    const int Up = S->Shape() == TStreamShape::Mono ? 2 : S->Shape() == TStreamShape::Pair ? 1 : 0;
                    if (Up > 0)
                        if (auto* Root = dynamic_cast<TInputAudioDeviceStream*>(ParentStream(*It, Up));
                            Root && !Root->GetEnabled())
                            Root->Enable();
                    if (!S->GetEnabled()) S->Enable();
                    if (FirstRoute) {
                        S->ApplyEqualizer();
                        ApplyPlugins(*S, true);
                    }
                    Out->AddInputDeviceStream(S);
                    if (FirstRoute && Monitor && Monitor->GetEnabled()) Monitor->AddInputMonitorDeviceStream(S);
                    FirstRoute = false;
                } catch (const std::exception& E) {
                    Warn(E);
                }
            }
        }
        // Records read from the file that did not become routes go.
        for (std::size_t r = S->OutputChannels.size(); r-- > 0;)
            if (S->OutputChannels[r].SpliterChannel == 0) S->OutputChannels.erase(S->OutputChannels.begin() + r);
    }
    UpdateAllInputDeviceIcons();
    UpdateAllOutputDeviceIcons();
}

// Inputs go down before the outputs they feed, the reverse of the order in StartState.
void TFormMain::StopState() {
    for (TInputAudioDeviceStream* S : TreeStreams<TInputAudioDeviceStream>(TreeViewInputDevices))
        if (S->GetEnabled()) S->DisableAll();
    for (TOutputAudioDeviceStream* S : TreeStreams<TOutputAudioDeviceStream>(TreeViewOutputDevices))
        if (S->GetEnabled()) S->Disable();
    TreeViewInputDevices->setCurrentItem(nullptr);
    TreeViewOutputDevices->setCurrentItem(nullptr);
    UpdateAllInputDeviceIcons();
    UpdateAllOutputDeviceIcons();
}

// Streams stop before the load because LoadState overwrites their records and StartState passes
// over outputs still assigned. The change handlers must accept null, as StopState has cleared the
// current items.
void TFormMain::LoadStateMenu() {
    const QString Name = QFileDialog::getOpenFileName(this, "Load State", QString(), "State files (*.inisf)");
    // Tested before StopState, so cancelling the dialog leaves the running streams alone.
    if (Name.isEmpty()) return;
    StopState();
    LoadState(Name.toStdString());
    StartState();
    TreeViewInputDevicesChange(TreeViewInputDevices->currentItem());
    TreeViewOutputDevicesChange(TreeViewOutputDevices->currentItem());
}

void TFormMain::SaveStateMenu() {
    QString Name = QFileDialog::getSaveFileName(this, "Save State", QString(), "State files (*.inisf)");
    if (Name.isEmpty()) return;
    const QFileInfo Info(Name);
    // Replaces the last suffix or adds one: "live" and "live.txt" both become "live.inisf",
    // "a.b.txt" becomes "a.b.inisf".
    Name = Info.path() + "/" + Info.completeBaseName() + ".inisf";
    SaveState(Name.toStdString());
}

}  // namespace lanternmix
