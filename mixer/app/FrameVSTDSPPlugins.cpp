/*
 * Shows the scanned plug-ins as checkable rows and turns check marks, double clicks and the
 * context menu into applying, editing or removing an instance on the stream in
 * mForm.EditFXAudioDeviceStream. A row stores just an index into mForm.VSTDSPPlugins, which
 * PluginOf turns back into the plug-in, so FillList has to run again whenever that vector changes.
 * UpdateFromStream reads the stream's records back into the marks. Marks set by code are guarded
 * by NoVSTDSPPluginItemAssign, so that CheckChanged acts on the user's clicks alone.
 */
#include "FrameVSTDSPPlugins.h"

#include "FormMain.h"
#include "FormVSTHost.h"
#include "QtMessageService.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cfenv>

namespace lanternmix {

TFrameVSTDSPPlugins::TFrameVSTDSPPlugins(TFormMain& Form, QWidget* Parent)
    : QGroupBox(" VST DSP plugins: ", Parent), mForm(Form) {
    setObjectName("GroupBoxVSTDSPPlugins");
    auto* L = new QVBoxLayout(this);
    ListViewVSTDSP = new QTreeWidget;
    ListViewVSTDSP->setObjectName("ListViewVSTDSP");
    ListViewVSTDSP->setRootIsDecorated(false);
    ListViewVSTDSP->setColumnCount(2);
    ListViewVSTDSP->setHeaderLabels({"Name", "Channels supported"});
    // The channel column as wide as its title and counts; the names take the rest.
    ListViewVSTDSP->header()->setStretchLastSection(false);
    ListViewVSTDSP->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    ListViewVSTDSP->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    ListViewVSTDSP->header()->setSectionsClickable(false);
    ListViewVSTDSP->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewVSTDSP->setContextMenuPolicy(Qt::CustomContextMenu);
    {
        // Three entries whole below the titles at the default size, measured
        // on a checkable probe entry as the list draws its entries.
        auto* Probe = new QTreeWidgetItem(ListViewVSTDSP, {"Probe", "2"});
        Probe->setFlags(Probe->flags() | Qt::ItemIsUserCheckable);
        Probe->setCheckState(0, Qt::Unchecked);
        const int Row = ListViewVSTDSP->sizeHintForRow(0);
        // Deleting the item also takes it out of the tree, so no row is left behind. The probe
        // lives and dies before itemChanged is connected below, so its check state reaches no
        // slot.
        delete Probe;
        // The frame counts twice, above and below: a header of 24, rows of 20 and a frame of 1
        // give 24 + 60 + 2 = 86 pixels.
        ListViewVSTDSP->setMinimumHeight(ListViewVSTDSP->header()->sizeHint().height() + 3 * Row +
                                         2 * ListViewVSTDSP->frameWidth());
    }
    L->addWidget(ListViewVSTDSP);
    PopupMenuVSTDSPPlugins = new QMenu(this);
    QAction* Reset = PopupMenuVSTDSPPlugins->addAction("Reset Plugin To Defaults (disable)");
    // A scroll area reports this position in viewport coordinates; mapping it through the list
    // itself would shift the menu by the header's height.
    connect(ListViewVSTDSP, &QTreeWidget::customContextMenuRequested, this, [this, Reset](const QPoint& At) {
        // The entry acts on the current row and is greyed out while there is none.
        Reset->setEnabled(ListViewVSTDSP->currentItem() != nullptr);
        PopupMenuVSTDSPPlugins->popup(ListViewVSTDSP->viewport()->mapToGlobal(At));
    });
    connect(Reset, &QAction::triggered, this, [this] { ResetPluginToDefaults(ListViewVSTDSP->currentItem()); });
    // The signal comes for a change in either column; the check box is in column 0.
    connect(ListViewVSTDSP, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* Item, int Column) {
        if (Column == 0) CheckChanged(Item);
    });
    connect(ListViewVSTDSP, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* Item) { OpenEditor(Item); });
}

void TFrameVSTDSPPlugins::FillList() {
    // Building a row raises itemChanged before its index is stored, and PluginOf reads a missing
    // index as 0. Without the flag, a new unchecked row could therefore remove the first plug-in
    // from the stream.
    NoVSTDSPPluginItemAssign = true;
    ListViewVSTDSP->clear();
    for (std::size_t i = 0; i < mForm.VSTDSPPlugins.size(); ++i) {
        const TVSTDSPPluginListRow& Row = mForm.VSTDSPPlugins[i];
        auto* Item = new QTreeWidgetItem(
            ListViewVSTDSP, {QString::fromStdString(Row.Caption), QString::fromStdString(Row.ChannelsSupported)});
        Item->setFlags(Item->flags() | Qt::ItemIsUserCheckable);
        // Rows start unchecked even for plug-ins that are running; UpdateFromStream has to follow
        // to show the real state.
        Item->setCheckState(0, Qt::Unchecked);
        Item->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
    }
    NoVSTDSPPluginItemAssign = false;
}

// Gives nullptr for no row and for an index past the end of the vector. The pointer stays owned by
// the main window's row.
TVSTDSPPlugin* TFrameVSTDSPPlugins::PluginOf(const QTreeWidgetItem* Item) const {
    if (!Item) return nullptr;
    const std::size_t I = Item->data(0, Qt::UserRole).toULongLong();
    return I < mForm.VSTDSPPlugins.size() ? mForm.VSTDSPPlugins[I].Plugin.get() : nullptr;
}

void TFrameVSTDSPPlugins::SetChecked(QTreeWidgetItem* Item, bool Checked) {
    // The flag is cleared at the end, not restored, so this must not be called from inside another
    // section that relies on the flag.
    NoVSTDSPPluginItemAssign = true;
    Item->setCheckState(0, Checked ? Qt::Checked : Qt::Unchecked);
    NoVSTDSPPluginItemAssign = false;
}

void TFrameVSTDSPPlugins::UpdateFromStream() {
    TAudioDeviceStream* S = mForm.EditFXAudioDeviceStream;
    for (int i = 0; i < ListViewVSTDSP->topLevelItemCount(); ++i) {
        QTreeWidgetItem* Item = ListViewVSTDSP->topLevelItem(i);
        const TVSTDSPPluginAssigned* R = S ? S->FindVSTDSPPlugin(PluginOf(Item)) : nullptr;
        // A record without a handle holds values but no running instance, so its row stays
        // unchecked. Without a shown stream every row is unchecked.
        SetChecked(Item, R && R->Handle);
    }
}

void TFrameVSTDSPPlugins::CheckChanged(QTreeWidgetItem* Item) {
    TAudioDeviceStream* S = mForm.EditFXAudioDeviceStream;
    TVSTDSPPlugin* P = PluginOf(Item);
    // The item already carries its new state here, so each path that does not carry out the click
    // has to put the mark back itself.
    if (NoVSTDSPPluginItemAssign || !S || !P) return;
    if (!S->GetEnabled()) {
        MessageBoxes().ShowMessage(TMessageKind::Error, "First enable the selected input or output audio device.",
                                   TMessageButtons::Cancel);
        // On a disabled stream nothing is applied or removed, and the mark ends up cleared
        // whichever way it was clicked.
        SetChecked(Item, false);
        return;
    }
    // bass_vst masks every floating-point exception around its calls into the module.
    if (Item->checkState(0) == Qt::Checked) {
        if (S->FindVSTDSPPlugin(P)) return;  // already applied
        bool Applied = false;
        try {
            Applied = P->Apply(*S);
        } catch (const std::exception& E) {
            MessageBoxes().ShowMessage(TMessageKind::Error, E.what(), TMessageButtons::Ok);
        }
        // A false result and an exception both end here with the mark taken back; just the
        // exception brings a message.
        if (!Applied) SetChecked(Item, false);
        return;
    }
    // Editor windows hold the handle and a pointer to the record, so they are closed while both
    // still exist, before Remove.
    if (const TVSTDSPPluginAssigned* R = S->FindVSTDSPPlugin(P)) TFormVSTHost::CloseEditorsOf(R->Handle);
    P->Remove(*S);
}

TFormVSTHost* TFrameVSTDSPPlugins::OpenEditor(QTreeWidgetItem* Item) {
    TAudioDeviceStream* S = mForm.EditFXAudioDeviceStream;
    TVSTDSPPlugin* P = PluginOf(Item);
    if (!S || !P) return nullptr;
    TVSTDSPPluginAssigned* R = S->FindVSTDSPPlugin(P);
    if (!R || !R->Handle) {
        MessageBoxes().ShowMessage(
            TMessageKind::Information,
            "VST DSP plugins's configuration window requires that the VST DSP plugin is applyed to a channel. Please "
            "checkmark the plugin before opening it's configuration window.",
            TMessageButtons::Ok);
        return nullptr;
    }
    auto* Window = new TFormVSTHost(&mForm);
    Window->VSTHandle = R->Handle;
    // The window gets a plain pointer to the stream's record and does not own it. Any code that
    // removes the record has to call CloseEditorsOf first, as CheckChanged and
    // ResetPluginToDefaults do.
    Window->Record = R;
    Window->EmbedEditor();
    // The caption names the stream and the plug-in (the editor's own title row is in the window's rows).
    Window->setWindowTitle(QString::fromStdString(S->Name + " - " + P->Name));
    Window->show();
    return Window;
}

// Unlike clearing the check mark, this does not ask whether the stream is enabled, so stored
// values can be dropped from a disabled stream too.
void TFrameVSTDSPPlugins::ResetPluginToDefaults(QTreeWidgetItem* Item) {
    TAudioDeviceStream* S = mForm.EditFXAudioDeviceStream;
    TVSTDSPPlugin* P = PluginOf(Item);
    if (!S || !P) return;
    TVSTDSPPluginAssigned* R = S->FindVSTDSPPlugin(P);
    if (!R) return;
    TFormVSTHost::CloseEditorsOf(R->Handle);
    // Removing takes the record, with its stored values, out of the stream.
    P->Remove(*S);
}

}  // namespace lanternmix
