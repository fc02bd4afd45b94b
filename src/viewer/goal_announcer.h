#pragma once

#include <QObject>
#include <QString>
#include <vector>

#include "pages/game_snapshot.h"

namespace kelvo {

// One desktop announcement: a notification's summary and body.
struct Announcement {
    QString summary;  // "Goal for Hosts", "Final"
    QString body;     // "Ann Lee 68'\nGuests 0, Hosts 1"

    friend bool operator==(const Announcement&, const Announcement&) = default;
};

// The text as markup of the freedesktop notification body: "&", "<" and ">" escaped, so that a
// name holding them shows as written and cannot add tags or links. The summary is plain text.
QString notificationMarkup(const QString& text);

// The goals and the final whistle among the snapshot's moments, oldest first.
std::vector<Announcement> announcementsOf(const GameSnapshot& game);

// Where announcements go: the desktop's notification service and a sound, or a test's record.
class AnnouncementOutlet {
public:
    virtual ~AnnouncementOutlet() = default;
    virtual void announce(const Announcement& announcement) = 0;
};

// File, Options, "Announce goals and the final whistle": while on, hands the goals and the final
// of each new snapshot to the outlet. A first load has no moments, so it never announces.
class GoalAnnouncer : public QObject {
    Q_OBJECT
public:
    explicit GoalAnnouncer(AnnouncementOutlet& outlet, QObject* parent = nullptr)
        : QObject(parent), outlet_(outlet) {}

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }
    void showGame(const SnapshotPtr& game);

private:
    AnnouncementOutlet& outlet_;
    bool enabled_ = false;
};

}  // namespace kelvo
