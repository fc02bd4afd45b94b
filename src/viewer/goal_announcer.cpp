#include "viewer/goal_announcer.h"

#include "viewer/viewer_widgets.h"

namespace kelvo {

namespace {

// "Guests 0, Hosts 1": the visitor first, as the feeds give the score.
QString scoreText(const GameModel& model, const MomentScore& score) {
    return QStringLiteral("%1 %2, %3 %4")
        .arg(toQt(model.teamName(kVisitor)))
        .arg(score.visitor)
        .arg(toQt(model.teamName(kHome)))
        .arg(score.home);
}

Announcement goalAnnouncement(const GameModel& model, const Moment& goal) {
    QString scorer = goal.player ? toQt(goal.player->name) : QString();
    if (scorer.isEmpty() && goal.player) scorer = QStringLiteral("No. ") + toQt(goal.player->uni);
    QString line = scorer;
    if (!goal.minute.empty()) line += (line.isEmpty() ? "" : " ") + toQt(goal.minute);
    const QString score = goal.score ? scoreText(model, *goal.score) : QString();
    return {QStringLiteral("Goal for ") + toQt(model.teamName(goal.team)),
            line.isEmpty() ? score : line + '\n' + score};
}

}  // namespace

QString notificationMarkup(const QString& text) {
    QString markup;
    markup.reserve(text.size());
    for (const QChar c : text) {
        if (c == '&')
            markup += QLatin1String("&amp;");
        else if (c == '<')
            markup += QLatin1String("&lt;");
        else if (c == '>')
            markup += QLatin1String("&gt;");
        else
            markup += c;
    }
    return markup;
}

std::vector<Announcement> announcementsOf(const GameSnapshot& game) {
    std::vector<Announcement> found;
    for (const Moment& moment : game.moments) {
        if (moment.type == MomentType::Goal && (moment.team == kVisitor || moment.team == kHome)) {
            found.push_back(goalAnnouncement(game.model, moment));
        } else if (moment.type == MomentType::Final) {
            found.push_back({QStringLiteral("Final"),
                             moment.score ? scoreText(game.model, *moment.score) : QString()});
        }
    }
    return found;
}

void GoalAnnouncer::showGame(const SnapshotPtr& game) {
    if (!enabled_ || !game) return;
    for (const Announcement& announcement : announcementsOf(*game)) outlet_.announce(announcement);
}

}  // namespace kelvo
