#pragma once
// How a device name's edit box in the trees ends besides Enter and Escape:
// a mouse press anywhere outside the box takes the name and closes the box,
// also where the press moves no focus (the menu bar, a label); the focus then
// goes where the press puts it, not back to the tree, so a later Enter or
// Space switches nothing there. GUI thread.
#include <QObject>

#include <initializer_list>
#include <vector>

class QTreeWidget;

namespace lanternmix {

/// True while a node's name is edited in `Tree` (its edit box has the focus).
bool IsEditingLabel(const QTreeWidget& Tree);

/// The application's event filter that ends the trees' edits on a press outside them.
class TTreeLabelEditEnd : public QObject {
public:
    TTreeLabelEditEnd(std::initializer_list<QTreeWidget*> Trees, QObject* Parent);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    std::vector<QTreeWidget*> mTrees;
};

}  // namespace lanternmix
