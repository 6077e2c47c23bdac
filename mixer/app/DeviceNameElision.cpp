#include "DeviceNameElision.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QStyle>

#include <algorithm>

namespace lanternmix {

namespace {

const QString kEllipsis = QString(QChar(0x2026));

/// The start of `Text` up to `Head` characters and its end from `Tail` on,
/// the ellipsis between.
QString Cut(const QString& Text, qsizetype Head, qsizetype Tail) {
    return Text.left(Head) + kEllipsis + Text.mid(Tail);
}

/// The longest start of `Text` (at most `Limit` characters) within `Room` px.
qsizetype HeadWithin(const QString& Text, qsizetype Limit, const QFontMetrics& M, int Room) {
    qsizetype N = 0;
    while (N < Limit && M.horizontalAdvance(Text.left(N + 1)) <= Room) ++N;
    return N;
}

/// The first character of the longest end of `Text` (starting at `From` or
/// later) within `Room` px.
qsizetype TailWithin(const QString& Text, qsizetype From, const QFontMetrics& M, int Room) {
    qsizetype At = Text.size();
    while (At > From && M.horizontalAdvance(Text.mid(At - 1)) <= Room) --At;
    return At;
}

/// Every text of `Model` under `Parent`, depth first, column 0.
void CollectTexts(const QAbstractItemModel& Model, const QModelIndex& Parent, QStringList& Out) {
    for (int r = 0; r < Model.rowCount(Parent); ++r) {
        const QModelIndex I = Model.index(r, 0, Parent);
        Out.append(I.data(Qt::DisplayRole).toString());
        CollectTexts(Model, I, Out);
    }
}

}  // namespace

QString ElideApart(const QString& Text, const QStringList& Others, const QFontMetrics& M, int Width) {
    if (M.horizontalAdvance(Text) <= Width) return Text;
    const QString Plain = M.elidedText(Text, Qt::ElideMiddle, Width);
    // The characters every colliding name shares with this one at its start
    // (Prefix) and at its end (Suffix): the shown text must reach past one of them.
    qsizetype Prefix = -1, Suffix = -1;
    for (const QString& O : Others) {
        if (O == Text || M.horizontalAdvance(O) <= Width || M.elidedText(O, Qt::ElideMiddle, Width) != Plain) continue;
        qsizetype P = 0;
        while (P < Text.size() && P < O.size() && Text[P] == O[P]) ++P;
        qsizetype S = 0;
        while (S < Text.size() - P && S < O.size() - P && Text[Text.size() - 1 - S] == O[O.size() - 1 - S]) ++S;
        Prefix = std::max(Prefix, P);
        Suffix = std::max(Suffix, S);
    }
    if (Prefix < 0) return Plain;
    const int Dots = M.horizontalAdvance(kEllipsis);
    // A middle cut's halves: each side shows at least as much as there.
    const qsizetype HalfHead = HeadWithin(Text, Text.size(), M, (Width - Dots) / 2);
    const qsizetype HalfTail = TailWithin(Text, HalfHead, M, (Width - Dots) / 2);
    // The end's side: the tail reaches back over the part that differs, or
    // at least to its last character, and the start fills the rest.
    for (const qsizetype Reach : {Prefix, Text.size() - Suffix - 1}) {
        const qsizetype Tail = std::min(Reach, HalfTail);
        if (Tail < 3) continue;
        const int Room = Width - Dots - M.horizontalAdvance(Text.mid(Tail));
        const qsizetype Head = HeadWithin(Text, Tail, M, Room);
        if (Head >= 3) return Cut(Text, Head, Tail);
    }
    // The start's side: the head reaches to the first character that
    // differs, and the end fills the rest.
    const qsizetype Head = std::max(Prefix + 1, HalfHead);
    const int Room = Width - Dots - M.horizontalAdvance(Text.left(Head));
    if (Head < Text.size() && Room > 0) {
        const qsizetype Tail = TailWithin(Text, Head, M, Room);
        if (Tail < Text.size()) return Cut(Text, Head, Tail);
    }
    // Neither side has room for the difference: a quarter for either end,
    // the rest for the difference between two cuts.
    const int Quarter = (Width - 2 * Dots) / 4;
    const qsizetype Start = std::max<qsizetype>(1, HeadWithin(Text, Prefix, M, Quarter));
    const qsizetype End = std::max(Prefix + 1, TailWithin(Text, Text.size() - Suffix, M, Quarter));
    const int Middle = Width - 2 * Dots - M.horizontalAdvance(Text.left(Start)) - M.horizontalAdvance(Text.mid(End));
    qsizetype Shown = 0;
    while (Prefix + Shown < End && M.horizontalAdvance(Text.mid(Prefix, Shown + 1)) <= Middle) ++Shown;
    if (Shown > 0 && Start < Prefix && End < Text.size())
        return Text.left(Start) + kEllipsis + Text.mid(Prefix, Shown) + kEllipsis + Text.mid(End);
    return Plain;
}

void TDeviceNameDelegate::initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const {
    QStyledItemDelegate::initStyleOption(Option, Index);
    if (!(Option->features & QStyleOptionViewItem::HasDisplay)) return;
    Option->text = ShownText(*Option, Index);
}

QString TDeviceNameDelegate::ShownText(const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
    const QString Text = Index.data(Qt::DisplayRole).toString();
    const QWidget* W = Option.widget;
    const QStyle* Style = W ? W->style() : QApplication::style();
    // The style cuts the text to its box less a focus margin on either side.
    const int Margin = Style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, W) + 1;
    const int Width = Style->subElementRect(QStyle::SE_ItemViewItemText, &Option, W).width() - 2 * Margin;
    const QFontMetrics M(Option.font);
    if (Width <= 0 || M.horizontalAdvance(Text) <= Width || !Index.model()) return Text;
    QStringList Others;
    CollectTexts(*Index.model(), QModelIndex(), Others);
    return ElideApart(Text, Others, M, Width);
}

QString TDeviceNameDelegate::ShownText(const QModelIndex& Index) const {
    auto* View = qobject_cast<QAbstractItemView*>(parent());
    if (!View) return Index.data(Qt::DisplayRole).toString();
    QStyleOptionViewItem Option;
    Option.initFrom(View->viewport());
    Option.widget = View;
    Option.font = View->font();
    Option.rect = View->visualRect(Index);
    Option.decorationSize = View->iconSize();
    Option.textElideMode = View->textElideMode();
    QStyledItemDelegate::initStyleOption(&Option, Index);
    return ShownText(Option, Index);
}

}  // namespace lanternmix
