#include "TreeLabelEditEnd.h"

#include <QApplication>
#include <QEvent>
#include <QTreeWidget>

namespace lanternmix {

namespace {

/// The edit box of `Tree` that has the focus, or none.
QWidget* EditBox(const QTreeWidget& Tree) {
    QWidget* Focus = QApplication::focusWidget();
    if (!Focus || Focus == &Tree || Focus == Tree.viewport()) return nullptr;
    return Tree.viewport()->isAncestorOf(Focus) ? Focus : nullptr;
}

}  // namespace

bool IsEditingLabel(const QTreeWidget& Tree) {
    return EditBox(Tree) != nullptr;
}

TTreeLabelEditEnd::TTreeLabelEditEnd(std::initializer_list<QTreeWidget*> Trees, QObject* Parent)
    : QObject(Parent), mTrees(Trees) {}

bool TTreeLabelEditEnd::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() != QEvent::MouseButtonPress && Event->type() != QEvent::NonClientAreaMouseButtonPress) return false;
    auto* Target = qobject_cast<QWidget*>(Watched);
    // The box's own pop-ups (its context menu) belong to the edit.
    if (!Target || Target->window()->windowType() == Qt::Popup) return false;
    for (QTreeWidget* Tree : mTrees)
        if (QWidget* Box = EditBox(*Tree); Box && Box != Target && !Box->isAncestorOf(Target)) {
            // Losing the focus takes the name and closes the box (the
            // delegate's rule); the press then gives the focus to what it hits.
            Box->clearFocus();
        }
    return false;
}

}  // namespace lanternmix
