#pragma once

#include <QObject>
#include <memory>

#include "viewer/goal_announcer.h"

namespace kelvo {

// The desktop's announcements: a notification through the freedesktop notification service on
// the session bus, and the chime. Where either is missing (no service, no sound device) nothing
// happens, and the first failure of each is written to the log once. Windows has neither.
// No Q_OBJECT: it has no signals of its own, and its source file is named after the platform.
class DesktopAnnouncements : public QObject, public AnnouncementOutlet {
public:
    explicit DesktopAnnouncements(QObject* parent = nullptr);
    ~DesktopAnnouncements() override;

    void announce(const Announcement& announcement) override;
    // Notifications sent whose answer has not come yet.
    int pendingNotifications() const;

private:
    void notify(const Announcement& announcement);
    void playChime();
    bool chimeReady();

    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace kelvo
