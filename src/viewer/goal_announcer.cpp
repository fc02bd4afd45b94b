/*
 * Turns a game snapshot's moments into desktop announcements. Each goal by the visitor or home
 * team becomes "Goal for <team>" with the scorer, minute and score, and each final whistle becomes
 * "Final" with the score. announcementsOf walks the moments in order and builds the list, and
 * GoalAnnouncer::showGame passes each entry to its outlet while it is enabled.
 */
#include "viewer/goal_announcer.h"

namespace kelvo {

namespace {

// Moments and the game's facts are UTF-8.
QString fromUtf8(const std::string& text) {
    // Passing the length reads exactly size() bytes, so the text needs no terminator and an
    // embedded NUL does not cut it short.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "Guests 0, Hosts 1": the visitor first, as the feeds give the score.
QString scoreText(const GameFacts& facts, const MomentScore& score) {
    return QStringLiteral("%1 %2, %3 %4")
        .arg(fromUtf8(facts.teams[kVisitor].name))
        .arg(score.visitor)
        .arg(fromUtf8(facts.teams[kHome].name))
        .arg(score.home);
}

Announcement goalAnnouncement(const GameFacts& facts, const Moment& goal) {
    QString scorer = goal.player ? fromUtf8(goal.player->name) : QString();
    // A named player is shown by name; an unnamed player falls back to "No. " plus the uniform;
    // with no player the line starts empty.
    if (scorer.isEmpty() && goal.player)
        scorer = QStringLiteral("No. ") + fromUtf8(goal.player->uni);
    QString line = scorer;
    // The space is added only after a scorer: "Ann Lee" with "68'" gives "Ann Lee 68'", while a
    // goal with no player gives just "68'".
    if (!goal.minute.empty()) line += (line.isEmpty() ? "" : " ") + fromUtf8(goal.minute);
    const QString score = goal.score ? scoreText(facts, *goal.score) : QString();
    // With neither scorer nor minute, the body is the score alone, with no leading newline.
    return {QStringLiteral("Goal for ") + fromUtf8(facts.teams[goal.team].name),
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
        // Goals credited to any other team index are skipped, because goalAnnouncement indexes
        // facts.teams by goal.team.
        if (moment.type == MomentType::Goal && (moment.team == kVisitor || moment.team == kHome)) {
            found.push_back(goalAnnouncement(game.facts, moment));
        } else if (moment.type == MomentType::Final) {
            found.push_back({QStringLiteral("Final"),
                             moment.score ? scoreText(game.facts, *moment.score) : QString()});
        }
    }
    return found;
}

void GoalAnnouncer::showGame(const SnapshotPtr& game) {
    if (!enabled_ || !game) return;
    // A disabled announcer or a null snapshot sends nothing; otherwise every goal and final among
    // the snapshot's moments goes out, in moment order.
    for (const Announcement& announcement : announcementsOf(*game)) outlet_.announce(announcement);
}

}  // namespace kelvo
