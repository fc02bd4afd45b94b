/*
 * Shows how fresh the displayed game is, as a coloured dot and a few words at the right end of the
 * info strip, with the same tooltip on both. showHealth picks a look and tooltip text from the
 * health state and restyles the dot only when its style changes. It then hands the words to
 * placeFreshness, which sizes the words label to its text, puts the dot just left of it and
 * shortens the info label to end before the dot. With no game, the dot and words are hidden and
 * the info label gets the whole info rectangle back.
 */
#include <QDateTime>
#include <QLabel>

#include "viewer/viewer_window.h"

namespace kelvo {

namespace {

// Side and top of the dot, in pixels; placeFreshness places the dot with these.
constexpr int kDotSize = 9;
constexpr int kDotTop = 5;
// Between the status text and the dot, and between the dot and its words.
constexpr int kIndicatorGap = 4;

struct HealthLook {
    QColor colour;
    const char* note;  // after "Updated hh:mm:ss"
};

// Each named state has its own colour and tooltip note. Every other state falls to the default:
// the default colour and an empty note.
HealthLook lookOf(GameHealth::State state) {
    switch (state) {
        case GameHealth::State::kStale:
            return {QColor(230, 150, 0), " (no change for 2 minutes)"};
        case GameHealth::State::kFailing:
            return {QColor(200, 0, 0), ". The newest file is not shown: "};
        case GameHealth::State::kFinal:
            return {QColor(0, 0, 128), " (final)"};
        default:
            return {QColor(0, 170, 0), ""};
    }
}

// Goes through milliseconds since the clock's epoch, which QDateTime reads as milliseconds since
// the Unix epoch and shows in local time.
QDateTime localTime(GameSnapshot::Clock::time_point at) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(ms.count());
}

QString updatedAt(GameSnapshot::Clock::time_point changedAt) {
    return QStringLiteral("Updated ") + localTime(changedAt).toString(QStringLiteral("HH:mm:ss"));
}

// The state in words, so that it does not rest on the dot's colour alone.
QString wordsOf(const GameHealth& health) {
    switch (health.state) {
        case GameHealth::State::kStale:
            // The count of unchangedFor is printed as it stands: a count of 3 reads "No change for
            // 3 min".
            return QStringLiteral("No change for %1 min").arg(health.unchangedFor.count());
        case GameHealth::State::kFailing:
            return QStringLiteral("File unreadable");
        case GameHealth::State::kFinal:
            return QStringLiteral("Final");
        default:
            return QStringLiteral("Live \u00B7 ") +
                   localTime(health.changedAt).toString(QStringLiteral("HH:mm"));
    }
}

// Leaves an equal tooltip alone, so repeated health updates with nothing new do no widget work.
void setToolTipOnce(QWidget* widget, const QString& tip) {
    if (widget->toolTip() != tip) widget->setToolTip(tip);
}

}  // namespace

void ViewerWindow::showHealth(const GameHealth& health) {
    QLabel* dot = label("lblFreshness");
    QLabel* words = label("lblFreshnessWords");
    if (health.state == GameHealth::State::kNoGame) {
        dot->hide();
        words->hide();
        label("lblInfo")->setGeometry(kInfoRect);
        return;
    }
    const HealthLook look = lookOf(health.state);
    // E.g. "Updated 14:03:27 (final)". For a failing file the note ends in ": " so that the
    // failure text reads on after it.
    const QString tip = updatedAt(health.changedAt) + QString::fromLatin1(look.note) +
                        QString::fromStdString(health.failure);
    setToolTipOnce(dot, tip);
    setToolTipOnce(words, tip);
    const QString style =
        QStringLiteral("background: %1; border-radius: 4px;").arg(look.colour.name());
    // A style sheet is set only when it differs, because setting one makes the widget restyle even
    // when the text is the same.
    if (dot->styleSheet() != style) dot->setStyleSheet(style);
    placeFreshness(wordsOf(health));
    dot->show();
    words->show();
}

void ViewerWindow::placeFreshness(const QString& words) {
    QLabel* wordsLabel = label("lblFreshnessWords");
    // Skips the layout only when the text is unchanged and the label is showing. A label hidden by
    // the no-game case is laid out again before it is shown.
    if (wordsLabel->text() == words && !wordsLabel->isHidden()) return;
    wordsLabel->setText(words);
    // E.g. words 40 pixels wide give a 41-pixel label ending at the info rectangle's right edge.
    // The dot then starts kIndicatorGap + kDotSize = 13 pixels further left.
    const int width = wordsLabel->fontMetrics().horizontalAdvance(words) + 1;
    const int wordsLeft = kInfoRect.right() + 1 - width;
    wordsLabel->setGeometry(wordsLeft, kInfoRect.top(), width, kInfoRect.height());
    const int dotLeft = wordsLeft - kIndicatorGap - kDotSize;
    label("lblFreshness")->setGeometry(dotLeft, kDotTop, kDotSize, kDotSize);
    QLabel* info = label("lblInfo");
    // The info label runs from the rectangle's left edge to kIndicatorGap pixels short of the dot.
    info->setGeometry(kInfoRect.left(), kInfoRect.top(), dotLeft - kIndicatorGap - kInfoRect.left(),
                      kInfoRect.height());
}

}  // namespace kelvo
