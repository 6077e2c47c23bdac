#pragma once
// The "VST DSP plugins" group: every scanned plug-in as a checkable row
// ("Name", "Channels supported"); a check mark means the shown stream runs
// an instance of it. Checking applies the plug-in, clearing closes its
// editors and removes it, a double click opens an editor window, and the
// context menu's "Reset Plugin To Defaults (disable)" forgets its values.
// GUI thread.
#include <QGroupBox>

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace lanternmix {

class TFormMain;
class TFormVSTHost;
class TVSTDSPPlugin;

class TFrameVSTDSPPlugins : public QGroupBox {
    Q_OBJECT
public:
    explicit TFrameVSTDSPPlugins(TFormMain& Form, QWidget* Parent = nullptr);

    QTreeWidget* ListViewVSTDSP = nullptr;
    QMenu* PopupMenuVSTDSPPlugins = nullptr;

    /// Fills the rows from the main window's scanned plug-ins.
    void FillList();
    /// Sets every row's check mark from the shown stream (the Device FX refresh).
    void UpdateFromStream();
    TVSTDSPPlugin* PluginOf(const QTreeWidgetItem* Item) const;
    /// The row's check mark changed (by the user).
    void CheckChanged(QTreeWidgetItem* Item);
    /// Opens an editor window of the row's instance on the shown stream; nullptr when none opens.
    TFormVSTHost* OpenEditor(QTreeWidgetItem* Item);
    void ResetPluginToDefaults(QTreeWidgetItem* Item);

private:
    void SetChecked(QTreeWidgetItem* Item, bool Checked);

    TFormMain& mForm;
    bool NoVSTDSPPluginItemAssign = false;
};

}  // namespace lanternmix
