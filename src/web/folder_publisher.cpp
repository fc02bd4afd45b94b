/*
 * Writes a live game's published files into a flat folder and replaces a file, atomically, only
 * when its bytes or its directory entry changed. start claims the folder through a locked marker
 * file, then either hands the writing to a shared PublishThread, which calls writeDue, or runs a
 * thread of its own through run. publish, publishFiles, setColors and setStatFiles queue work
 * under mutex_; with a delay the work waits in delayed_ until its time. Writes are spaced at least
 * one system-clock second apart, as set by noteWritten. The destructor calls stop, which ends the
 * thread or leaves the shared one and releases the marker.
 */
#include "web/folder_publisher.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "files/file_system.h"
#include "game/text_utils.h"
#include "web/content.h"
#include "web/server_limits.h"

namespace kelvo::web {

namespace {

// Callers set errno to 0 just before the call that may fail, so the text names that call's error.
std::string cannotWrite(const std::string& path, int error) {
    return "cannot write " + path + ": " + std::strerror(error);
}

constexpr std::string_view kMarkerText =
    "This folder holds a live game published by Kelvo, which replaces its files as the game "
    "changes.\n";
// How many of someone else's files a refusal names.
constexpr std::size_t kForeignNamed = 3;

// The names of what the folder holds, the publisher's own marker left out.
std::vector<std::string> entriesOf(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // With an error code, a folder that cannot be listed yields no names and so counts as empty.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (name != FolderPublisher::kMarkerName) names.push_back(std::move(name));
    }
    // Sorted, so a refusal names the same files each time.
    std::sort(names.begin(), names.end());
    return names;
}

// Names a, b, c and d give "it holds files Kelvo did not write (a, b, c, ...)"; names a and b give
// "(a, b)".
std::string foreignFiles(const std::vector<std::string>& names) {
    std::string text = "it holds files Kelvo did not write (";
    for (std::size_t i = 0; i < names.size() && i < kForeignNamed; ++i)
        text += (i ? ", " : "") + names[i];
    return text + (names.size() > kForeignNamed ? ", ...)" : ")");
}

bool isRegularEntry(const std::filesystem::path& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a link to a regular file is not regular here; on
    // error the type is not regular either.
    return std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::regular;
}

bool isReadableByAll(const std::filesystem::path& path) {
    using std::filesystem::perms;
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    // All three read bits are required: a file with mode 0640 fails, since others cannot read it.
    constexpr perms kReadable = perms::owner_read | perms::group_read | perms::others_read;
    return status.type() == std::filesystem::file_type::regular &&
           (status.permissions() & kReadable) == kReadable;
}

// Only letters and digits, so the uniform can go into a file name with no separator or dot; an
// empty one is refused.
bool isUniform(std::string_view uni) {
    return !uni.empty() && std::all_of(uni.begin(), uni.end(),
                                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

// Each named player's document; a player whose texts did not change keeps the bytes, and so the
// file, of the last snapshot.
void addPlayerFiles(const GameSnapshot& snapshot, const PlayerStatFilesPtr& statFiles,
                    std::vector<PublishedFile>& files) {
    // Read when statFiles is null, so playerJson always has stat files to read.
    static const PlayerStatFiles kNoStatFiles;
    for (int team : {kVisitor, kHome}) {
        for (const StatLine& player : snapshot.model.players[team]) {
            const std::string uni = rtrimmed(player.uni.view());
            // A player with no name, or with a uniform that is empty after trimming or holds other
            // characters, gets no file.
            if (isBlank(player.name.view()) || !isUniform(uni)) continue;
            bool found = false;
            std::string body =
                playerJson(snapshot, statFiles ? *statFiles : kNoStatFiles, team, uni, found);
            // When playerJson found nothing for the player, no file is written for them.
            if (!found) continue;
            files.push_back(
                {std::string(playerFileName(team == kHome ? "H" : "V", uni)), std::move(body)});
        }
    }
}

}  // namespace

// Team "H" and uni "12" give "player-H-12.json".
std::string playerFileName(std::string_view team, std::string_view uni) {
    return "player-" + std::string(team) + "-" + std::string(uni) + ".json";
}

// The folder is flat: a web server maps "/overlay" and "/api/..." onto it. Its pages follow the
// files beside them.
std::vector<PublishedFile> publishedFiles(const SnapshotPtr& snapshot, const WebColors& colors,
                                          MomentLogPtr moments, const PlayerStatFilesPtr& statFiles,
                                          const CardRendererPtr& cards) {
    const ContentPtr content = renderContent(snapshot, colors, nullptr, std::move(moments));
    std::vector<PublishedFile> files;
    // Routes with no file, not on the game side, or absent from this content are skipped; assets
    // are rendered for the folder, the rest take the content's document body.
    for (const Route& route : routes()) {
        if (route.file.empty() || !(route.sides & kGameSide) || !content->hasRoute(route.path))
            continue;
        files.push_back({std::string(route.file),
                         route.kind == RouteKind::kAsset
                             ? assetDocument(route, snapshot.get(), PageSource::kFolder)
                             : content->document(route.path).resource->body});
    }
    // A null snapshot yields only the route files, with no player or card files.
    if (snapshot) addPlayerFiles(*snapshot, statFiles, files);
    if (snapshot && cards) addPublishedCards(*snapshot, colors, *cards, files);
    return files;
}

std::vector<PublishedFile> publishedWallFiles(const std::string& gamesJson) {
    std::vector<PublishedFile> files;
    // Each wall-side route with a file; every one that is not an asset gets the same gamesJson
    // text.
    for (const Route& route : routes()) {
        if (route.file.empty() || !(route.sides & kWallSide)) continue;
        files.push_back(
            {std::string(route.file), route.kind == RouteKind::kAsset
                                          ? assetDocument(route, nullptr, PageSource::kFolder)
                                          : gamesJson});
    }
    return files;
}

FolderPublisher::FolderPublisher(WebColors colors, PublishThread* shared)
    : colors_(std::move(colors)), shared_(shared) {}

FolderPublisher::~FolderPublisher() {
    stop();
}

std::string PublishStart::description() const {
    return status == Status::kStarted ? "started" : reason;
}

PublishStart FolderPublisher::start(const std::string& folder, Claim claim) {
    // Stopping first releases the previous folder's marker and thread before another folder is
    // claimed.
    stop();
    if (PublishStart claimed = claimFolder(folder, claim); !claimed) return claimed;
    folder_ = folder;
    // What a new folder holds is unknown, so every file is compared again and no pass counts as
    // whole yet.
    written_.clear();
    writtenWhole_ = false;
    if (shared_) {
        std::lock_guard lock(mutex_);
        stopping_ = false;
        sharing_ = true;
        // With nextWriteAt_ at its zero time, the first write is not held to the next second.
        nextWriteAt_ = {};
        pending_ = Work{latest_, colors_, moments_, statFiles_, latestFiles_};
        shared_->schedule(this, PublishThread::Clock::now());
        return {};
    }
    std::string failure;
    {
        std::lock_guard lock(mutex_);
        // Written here, under the lock, so that a failure reaches the caller and releases the
        // marker before any thread starts.
        failure = writeChanged(filesOf(Work{latest_, colors_, moments_, statFiles_, latestFiles_}));
        noteWritten();
        stopping_ = false;
    }
    if (!failure.empty()) {
        marker_.reset();
        return {PublishStart::Status::kUnusable, failure};
    }
    thread_ = std::thread([this] { run(); });
    return {};
}

// A folder is the publisher's own when it created it, found it empty or finds its marker; the
// lock on the marker keeps a second publisher out.
PublishStart FolderPublisher::claimFolder(const std::string& folder, Claim claim) {
    using Status = PublishStart::Status;
    std::error_code ec;
    // An existing folder is not an error here.
    std::filesystem::create_directories(folder, ec);
    if (ec) return {Status::kUnusable, "cannot create " + folder + ": " + ec.message()};
    const std::filesystem::path marker = std::filesystem::path(folder) / kMarkerName;
    // Without a regular marker, including when a link takes its place, the folder must be empty
    // unless the claim allows any folder; then the marker is written.
    if (!isRegularEntry(marker)) {
        const std::vector<std::string> others = entriesOf(folder);
        if (!others.empty() && claim != Claim::kAnyFolder)
            return {Status::kForeignFiles, foreignFiles(others)};
        errno = 0;
        if (!replaceEntryAtomically(marker.string(), kMarkerText))
            return {Status::kUnusable, cannotWrite(marker.string(), errno)};
    }
    // kTry does not wait: a lock someone else holds leaves held() false.
    marker_.emplace(marker.string(), FileLock::Wait::kTry);
    if (!marker_->held()) {
        marker_.reset();
        return {Status::kInUse, "another program publishes a game there"};
    }
    // Remembered so that keepMarker can tell when the entry was replaced.
    markerEntry_ = entryStamp(marker.string());
    return {};
}

void FolderPublisher::stop() {
    // In shared mode there is no thread to join: stopping_, set under the lock, ends writeDue and
    // a pass of writeChanged, and remove takes the publisher off the shared thread.
    if (sharing_) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            sharing_ = false;
        }
        shared_->remove(this);
        marker_.reset();
        idle_.notify_all();
        return;
    }
    // Nothing runs when the own thread was never started.
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Notified after stopping_ is set, so both of run's waits see it.
    wake_.notify_all();
    thread_.join();
    marker_.reset();
}

void FolderPublisher::publish(SnapshotPtr snapshot) {
    std::lock_guard lock(mutex_);
    // Moments are appended only for a new non-null snapshot; the same pointer again adds none.
    if (snapshot && snapshot != latest_)
        moments_ = appendMoments(moments_, latest_.get(), *snapshot);
    latest_ = snapshot;
    // Without files, filesOf renders from the snapshot rather than the last published files.
    queue(Work{std::move(snapshot), colors_, moments_, statFiles_, nullptr});
}

// Written next, or once the delay has passed.
void FolderPublisher::queue(Work work) {
    // Without a delay, a newer work replaces one not yet written; with one, each waits its turn,
    // at most kDelayHistory of them, the oldest dropped first.
    if (delay_.count() == 0) {
        pending_ = std::move(work);
    } else {
        if (delayed_.size() >= kDelayHistory) delayed_.pop_front();
        delayed_.emplace_back(std::chrono::steady_clock::now() + delay_, std::move(work));
    }
    wake_.notify_all();
    // The shared thread must learn the new due time; the own thread is woken by wake_ instead.
    if (const std::optional<DueTime> due = nextDue(); sharing_ && due)
        shared_->schedule(this, *due);
}

void FolderPublisher::publishFiles(std::vector<PublishedFile> files) {
    std::lock_guard lock(mutex_);
    latestFiles_ = std::make_shared<const std::vector<PublishedFile>>(std::move(files));
    queue(Work{nullptr, colors_, nullptr, nullptr, latestFiles_});
}

void FolderPublisher::queueLatest() {
    // Called with mutex_ held; it bypasses delayed_, so the latest snapshot is written again with
    // the new settings at the next write.
    pending_ = Work{latest_, colors_, moments_, statFiles_, latestFiles_};
    wake_.notify_all();
    if (const std::optional<DueTime> due = nextDue(); sharing_ && due)
        shared_->schedule(this, *due);
}

void FolderPublisher::removeWrittenFiles() {
    std::error_code ec;
    // Only the names this publisher wrote or kept are removed, then the marker, then the folder.
    for (const auto& [name, bytes] : written_)
        std::filesystem::remove(std::filesystem::path(folder_) / name, ec);
    written_.clear();
    std::filesystem::remove(std::filesystem::path(folder_) / kMarkerName, ec);
    // Only when empty: a file someone else put there stays, and so does its folder.
    std::filesystem::remove(folder_, ec);
}

std::vector<PublishedFile> FolderPublisher::filesOf(const Work& work) const {
    // Files given by publishFiles win over rendering the snapshot.
    if (work.files) return *work.files;
    return publishedFiles(work.snapshot, work.colors, work.moments, work.statFiles, cards_);
}

void FolderPublisher::setCardRenderer(CardRendererPtr cards) {
    cards_ = std::move(cards);
}

void FolderPublisher::setColors(WebColors colors) {
    std::lock_guard lock(mutex_);
    colors_ = std::move(colors);
    queueLatest();
}

void FolderPublisher::setStatFiles(PlayerStatFilesPtr files) {
    std::lock_guard lock(mutex_);
    statFiles_ = std::move(files);
    queueLatest();
}

void FolderPublisher::setDelay(std::chrono::seconds delay) {
    std::lock_guard lock(mutex_);
    // Only work queued afterwards is affected; work already waiting keeps its time.
    delay_ = delay;
}

void FolderPublisher::setErrorSink(ErrorSink sink) {
    std::lock_guard lock(mutex_);
    errors_ = std::move(sink);
}

bool FolderPublisher::waitUntilWritten(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // True once nothing is pending, being written or delayed; false when the limit passes first.
    return idle_.wait_for(lock, limit,
                          [this] { return !pending_ && !writing_ && delayed_.empty(); });
}

void FolderPublisher::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        waitForWork(lock);
        waitForTheNextSecond(lock);
        // Checked after both waits, since a stop ends either of them.
        if (stopping_) break;
        writePending(lock);
    }
    idle_.notify_all();
}

std::optional<FolderPublisher::DueTime> FolderPublisher::writeDue() {
    std::unique_lock lock(mutex_);
    if (stopping_) return std::nullopt;
    takeDelayedWork();
    // Writes only once the next second has come; the returned time tells the shared thread when to
    // call again, or nullopt when nothing waits.
    if (pending_ && std::chrono::system_clock::now() >= nextWriteAt_) writePending(lock);
    return nextDue();
}

void FolderPublisher::writePending(std::unique_lock<std::mutex>& lock) {
    // Moved out before unlocking, so that new work can fill pending_ while this is written.
    const Work work = std::move(*pending_);
    pending_.reset();
    writing_ = true;
    // Unlocked so that publish and the setters do not wait for the disk; writing_ keeps
    // waitUntilWritten waiting meanwhile.
    lock.unlock();
    const std::string failure = writeChanged(filesOf(work));
    lock.lock();
    noteWritten();
    writing_ = false;
    // The error sink is called with the lock held.
    if (!failure.empty() && errors_) errors_(failure);
    idle_.notify_all();
}

void FolderPublisher::takeDelayedWork() {
    // Only when nothing is pending: the oldest delayed work whose time has come becomes pending.
    if (pending_ || delayed_.empty() || delayed_.front().first > std::chrono::steady_clock::now())
        return;
    pending_ = std::move(delayed_.front().second);
    delayed_.pop_front();
}

// The shared thread's clock is the steady one; the next second is the system clock's.
std::optional<FolderPublisher::DueTime> FolderPublisher::nextDue() const {
    if (stopping_ || (!pending_ && delayed_.empty())) return std::nullopt;
    // The system-clock gap moved onto the shared thread's steady clock: with nextWriteAt_ 300 ms
    // ahead, this is steady now plus 300 ms; a past time means due at once.
    const DueTime nextSecond =
        PublishThread::Clock::now() + (nextWriteAt_ - std::chrono::system_clock::now());
    if (pending_) return nextSecond;
    // Delayed work is due at the later of its own time and the next second.
    return std::max(nextSecond, delayed_.front().first);
}

void FolderPublisher::waitForWork(std::unique_lock<std::mutex>& lock) {
    while (!stopping_ && !pending_) {
        takeDelayedWork();
        if (pending_) break;
        if (delayed_.empty()) {
            wake_.wait(lock);
        } else {
            // Waits until the oldest delayed work is due, or a notification such as new work or a
            // stop.
            wake_.wait_until(lock, delayed_.front().first);
        }
    }
}

// Snapshots that come meanwhile replace the waiting one; a stop ends the wait.
void FolderPublisher::waitForTheNextSecond(std::unique_lock<std::mutex>& lock) {
    // Only a stop ends this wait early; new work meanwhile just replaces pending_.
    wake_.wait_until(lock, nextWriteAt_, [this] { return stopping_.load(); });
}

void FolderPublisher::noteWritten() {
    using namespace std::chrono;
    // A write at 12.3 s sets the next to 13 s plus kClockSlack, so at most one write per
    // system-clock second.
    nextWriteAt_ = floor<seconds>(system_clock::now()) + seconds(1) + kClockSlack;
}

// A file the folder already holds from an earlier run counts as written when its bytes are the
// same, so a restart replaces nothing that has not changed. Every file, changed or not, must
// still be the very entry the publisher wrote or kept: a link or another file put in its place
// is replaced by the publisher's own, never written through.
std::string FolderPublisher::writeChanged(const std::vector<PublishedFile>& files) {
    std::string failure = keepMarker();
    for (const PublishedFile& file : files) {
        // In shared mode a stop cuts a pass short only once a whole pass has succeeded, so the
        // folder has once held a full set.
        if (shared_ && writtenWhole_ && stopping_) return failure;
        const std::string path = (std::filesystem::path(folder_) / file.name).string();
        auto known = written_.find(file.name);
        // On first sight of a name its existing bytes are read, so an unchanged file from an
        // earlier run is kept; an unreadable or non-regular entry reads as empty.
        if (known == written_.end()) {
            Written found;
            // A link placed there is replaced whatever it points at, and so is a file the web
            // server may not read.
            if (!isReadableByAll(path) || !readWholeFile(path, found.bytes)) found.bytes.clear();
            found.entry = entryStamp(path);
            known = written_.emplace(file.name, std::move(found)).first;
        }
        Written& written = known->second;
        // Skipped only when the bytes match and the entry is still the one stamped.
        if (written.bytes == file.bytes && written.entry && entryStamp(path) == written.entry)
            continue;
        errno = 0;
        if (replaceEntryAtomically(path, file.bytes)) {
            written.bytes = file.bytes;
            written.entry = entryStamp(path);
        } else if (failure.empty()) {
            failure = cannotWrite(path, errno);
        }
    }
    // Set only after a pass with no failure.
    if (failure.empty()) writtenWhole_ = true;
    return failure;
}

// The marker put back, and locked again, when a link or another file took its place.
std::string FolderPublisher::keepMarker() {
    const std::string marker = (std::filesystem::path(folder_) / kMarkerName).string();
    // The marker is still the entry stamped, so nothing is done.
    if (markerEntry_ && entryStamp(marker) == markerEntry_) return {};
    errno = 0;
    if (!replaceEntryAtomically(marker, kMarkerText)) return cannotWrite(marker, errno);
    // emplace drops the old lock and takes one on the new entry.
    marker_.emplace(marker, FileLock::Wait::kTry);
    markerEntry_ = entryStamp(marker);
    return {};
}

}  // namespace kelvo::web
