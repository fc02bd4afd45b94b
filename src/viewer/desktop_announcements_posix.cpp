/*
 * Implements the POSIX desktop announcements. Each announcement sends a freedesktop Notify call
 * asynchronously on the session bus and then plays the chime. The chime is prepared on first use:
 * the sound module is loaded, a sound device is checked, the WAV is written to a temporary file,
 * and a ChimeSound is created from it. A failure at any step leaves announcements silent from then
 * on. Parts holds the pending-call count, the once-only log flags, and the chime file and sound
 * for the object's lifetime.
 */
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryFile>
#include <QVariantMap>
#include <utility>

#include "sound/chime_sound.h"
#include "viewer/chime.h"
#include "viewer/desktop_announcements.h"
#include "viewer/module_loader.h"

namespace kelvo {

namespace {

Q_LOGGING_CATEGORY(lcAnnounce, "kelvo.announce")

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr const char* kAppName = "Kelvo";
// The desktop's own time for a notification to stay.
constexpr int kDesktopTimeout = -1;

// A missing service or device is told once, however many goals follow.
void tellOnce(bool& told, const QString& why) {
    // exchange returns the old flag and sets it to true, so only the first call logs.
    if (std::exchange(told, true)) return;
    qCWarning(lcAnnounce).noquote() << why;
}

}  // namespace

struct DesktopAnnouncements::Parts {
    int pending = 0;
    bool notifyFailureTold = false;
    bool soundFailureTold = false;
    bool soundLookedFor = false;
    // Kept for the object's life; QTemporaryFile deletes its file when destroyed, so the file
    // stays on disk while the chime may play it.
    QTemporaryFile chimeFile;
    std::unique_ptr<ChimeSound> chime;
};

DesktopAnnouncements::DesktopAnnouncements(QObject* parent)
    : QObject(parent), parts_(std::make_unique<Parts>()) {}

DesktopAnnouncements::~DesktopAnnouncements() = default;

void DesktopAnnouncements::announce(const Announcement& announcement) {
    notify(announcement);
    playChime();
}

int DesktopAnnouncements::pendingNotifications() const {
    return parts_->pending;
}

// Asynchronous, so that a slow or missing service never holds the viewer up.
void DesktopAnnouncements::notify(const Announcement& announcement) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        tellOnce(parts_->notifyFailureTold, "Goals are not announced: no session bus.");
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
    // Notify's arguments in order: app name, 0 so that a new notification is made instead of
    // replacing one, no icon, summary, body, no actions, no hints, timeout.
    call << QString::fromLatin1(kAppName) << 0u << QString() << announcement.summary
         << notificationMarkup(announcement.body) << QStringList() << QVariantMap()
         << kDesktopTimeout;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    // Counted when sent and uncounted in the finished handler, whether or not the answer is an
    // error.
    ++parts_->pending;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* answered) {
                --parts_->pending;
                if (answered->isError())
                    tellOnce(parts_->notifyFailureTold,
                             "Goals are not announced: " + answered->error().message());
                // deleteLater rather than delete, because the watcher is still emitting finished.
                answered->deleteLater();
            });
}

void DesktopAnnouncements::playChime() {
    if (chimeReady()) parts_->chime->play();
}

// Looked for once, at the first announcement: without a sound device there is no chime. The
// sound's library is loaded then, not at start-up.
bool DesktopAnnouncements::chimeReady() {
    // Only the first call searches; later calls just report whether a chime was made, so a failure
    // is never retried.
    if (std::exchange(parts_->soundLookedFor, true)) return parts_->chime != nullptr;
    QString why;
    const auto entry = reinterpret_cast<SoundModuleEntry>(
        resolveModuleEntry(kSoundModuleName, kSoundModuleEntry, why));
    if (!entry) {
        tellOnce(parts_->soundFailureTold, "Announcements are silent: " + why);
        return false;
    }
    const SoundModule sound = entry();
    if (!sound.hasSoundOutput()) {
        tellOnce(parts_->soundFailureTold, "Announcements are silent: no sound device.");
        return false;
    }
    QTemporaryFile& file = parts_->chimeFile;
    // QTemporaryFile replaces XXXXXX with a unique part, so concurrent viewers get separate files.
    file.setFileTemplate(QDir::tempPath() + "/kelvo-chime-XXXXXX.wav");
    // Flushed so that the whole WAV is on disk before the sound reads the file by name.
    if (!file.open() || file.write(chimeWav()) < 0 || !file.flush()) {
        tellOnce(parts_->soundFailureTold, "Announcements are silent: " + file.errorString());
        return false;
    }
    // The callback given to the sound logs a play failure, once only.
    parts_->chime.reset(sound.createSound(file.fileName(), [this] {
        tellOnce(parts_->soundFailureTold, "Announcements are silent: the sound cannot play.");
    }));
    return true;
}

}  // namespace kelvo
