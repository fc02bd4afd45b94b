#include <QDateTime>
#include <QLabel>

#include "viewer/viewer_window.h"

namespace kelvo {

namespace {

struct HealthLook {
    QColor colour;
    const char* note;  // after "Updated hh:mm:ss"
};

HealthLook lookOf(GameHealth::State state) {
    switch (state) {
        case GameHealth::State::kStale:
            return {QColor(230, 150, 0), " (no change for 2 minutes)"};
        case GameHealth::State::kFailing:
            return {QColor(200, 0, 0), ". The newest file is not shown: "};
        default:
            return {QColor(0, 170, 0), ""};
    }
}

QString updatedAt(GameSnapshot::Clock::time_point changedAt) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(changedAt.time_since_epoch());
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(ms.count());
    return QStringLiteral("Updated ") + when.toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace

void ViewerWindow::showHealth(const GameHealth& health) {
    QLabel* dot = label("lblFreshness");
    if (health.state == GameHealth::State::kNoGame) {
        dot->hide();
        return;
    }
    const HealthLook look = lookOf(health.state);
    const QString tip = updatedAt(health.changedAt) + QString::fromLatin1(look.note) +
                        QString::fromStdString(health.failure);
    if (dot->toolTip() != tip) dot->setToolTip(tip);
    const QString style =
        QStringLiteral("background: %1; border-radius: 4px;").arg(look.colour.name());
    if (dot->styleSheet() != style) dot->setStyleSheet(style);
    dot->show();
}

}  // namespace kelvo
