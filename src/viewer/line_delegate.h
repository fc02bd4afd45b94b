#pragma once

#include <QStyledItemDelegate>
#include <optional>

#include "viewer/display_colors.h"

namespace kelvo {

// Which colour markers a list's lines carry in their first character.
enum class LineMarkers {
    None,     // plain lines, drawn whole in the list's own colours
    Scoring,  // "V" and "H"
    Plays,    // "V", "H", "c" and "s"
};

// Draws one line of a text list: the background, then the text 2 pixels in from the left, in the
// colours its marker chooses (the marker itself is not drawn). A marked line keeps its colours
// when selected; other lines take the list's own colours, and the selection colours.
class LineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    LineDelegate(const DisplayColors& colors, LineMarkers markers, int lineHeight,
                 QObject* parent = nullptr);

    int lineHeight() const { return lineHeight_; }
    void setLineHeight(int height) { lineHeight_ = height; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct Look {
        QColor back;
        QColor text;
        bool italic = false;
    };
    std::optional<Look> markerLook(QChar marker) const;
    static Look ownLook(const QStyleOptionViewItem& option);

    const DisplayColors& colors_;
    LineMarkers markers_;
    int lineHeight_;
};

}  // namespace kelvo
