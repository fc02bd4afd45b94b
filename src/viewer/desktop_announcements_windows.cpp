#include "viewer/desktop_announcements.h"

namespace kelvo {

// No notification service on the session bus here: announcements go nowhere.
struct DesktopAnnouncements::Parts {};

DesktopAnnouncements::DesktopAnnouncements(QObject* parent) : QObject(parent) {}

DesktopAnnouncements::~DesktopAnnouncements() = default;

void DesktopAnnouncements::announce(const Announcement&) {}

int DesktopAnnouncements::pendingNotifications() const {
    return 0;
}

}  // namespace kelvo
