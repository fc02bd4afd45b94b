/*
 * Paints single-line list items in colours chosen by a leading marker character. paint reads the
 * display text and asks markerLook about its first character when markers are on. It then strips
 * that character and falls back to ownLook's palette colours, which follow the selection, when no
 * marker matched. sizeHint gives every row the same fixed height.
 */
#include "viewer/line_delegate.h"

#include <QPainter>

namespace kelvo {

LineDelegate::LineDelegate(const DisplayColors& colors, LineMarkers markers, int lineHeight,
                           QObject* parent)
    : QStyledItemDelegate(parent), colors_(colors), markers_(markers), lineHeight_(lineHeight) {}

std::optional<LineDelegate::Look> LineDelegate::markerLook(QChar marker) const {
    // "V" and "H" apply in both Scoring and Plays lists; "c" and "s" only in Plays, so a Scoring
    // line starting with "c" gets the palette colours.
    if (marker == u'V') return Look{colors_.visitorBack, colors_.visitorText};
    if (marker == u'H') return Look{colors_.homeBack, colors_.homeText};
    if (markers_ != LineMarkers::Plays) return std::nullopt;
    // "c" lines are grey italic text on white; "s" lines are black on yellow.
    if (marker == u'c') return Look{Qt::white, QColor(128, 128, 128), true};
    if (marker == u's') return Look{QColor(255, 255, 0), Qt::black};
    return std::nullopt;
}

LineDelegate::Look LineDelegate::ownLook(const QStyleOptionViewItem& option) {
    const QPalette& palette = option.palette;
    if (option.state & QStyle::State_Selected)
        return {palette.color(QPalette::Highlight), palette.color(QPalette::HighlightedText)};
    return {palette.color(QPalette::Base), palette.color(QPalette::Text)};
}

void LineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QString text = index.data(Qt::DisplayRole).toString();
    std::optional<Look> look;
    if (markers_ != LineMarkers::None) {
        // In a marked list the first character is always removed, matched or not; an empty text
        // stays empty and takes the palette colours.
        if (!text.isEmpty()) look = markerLook(text.front());
        text.remove(0, 1);
    }
    const Look shown = look ? *look : ownLook(option);
    // save and restore keep this item's font and pen from carrying over to the next item painted
    // with the same painter.
    painter->save();
    painter->fillRect(option.rect, shown.back);
    QFont font = option.font;
    font.setItalic(shown.italic);
    painter->setFont(font);
    painter->setPen(shown.text);
    painter->drawText(option.rect.adjusted(2, 0, 0, 0),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter->restore();
}

QSize LineDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // Lines wider than the list are clipped, as the list has no horizontal scrolling.
    return {1, lineHeight_};
}

}  // namespace kelvo
