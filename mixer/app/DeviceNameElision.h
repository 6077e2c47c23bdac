#pragma once
// Device names in the trees, cut where they do not fit. A name is cut in the
// middle, its start and end kept; when that would show it as another name of
// the same tree is shown ("Monitor of Null O…nitor) (loopback)" twice), the
// cut moves so that the part where the two differ stays in view, still with
// both ends of the name. The tooltip keeps the whole name.
#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

namespace lanternmix {

/// `Text` as shown in `Width` px: whole when it fits, else cut in the middle;
/// when another of `Others` cut the same way would look the same, cut so the
/// part where they differ shows (at the end's side when it fits there, else
/// at the start's, else between two cuts, the ends kept). Names of `Others`
/// equal to `Text` or that fit are not looked at.
QString ElideApart(const QString& Text, const QStringList& Others, const QFontMetrics& Metrics, int Width);

/// The trees' item delegate: every item's text goes through ElideApart against
/// the texts of every other item of the same model.
class TDeviceNameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    /// The text the item at `Index` shows in the option's text box.
    QString ShownText(const QStyleOptionViewItem& Option, const QModelIndex& Index) const;
    /// The same for an item of a view: its rectangle, font and style.
    QString ShownText(const QModelIndex& Index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override;
};

}  // namespace lanternmix
