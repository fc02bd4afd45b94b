#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "feeds/feeds.h"
#include "pages/game_snapshot.h"
#include "settings/web_settings.h"
#include "stats/player_stat_files.h"

namespace kelvo {

struct DisplayColors;
class LiveOutputs;

// Starts or stops the program's web server and publish folder as the settings say, and hands them
// every game the live source announces.
class WebPublisher : public QObject {
    Q_OBJECT
public:
    explicit WebPublisher(QObject* parent = nullptr);
    ~WebPublisher() override;

    // Starts, restarts or stops the server; address: where to bind, for the command line's
    // choice; empty takes the settings' choice.
    void apply(const WebSettings& settings, const std::string& address = {});
    void setColors(const DisplayColors& colors);
    void setStatFiles(PlayerStatFilesPtr files);
    bool serving() const;
    bool publishing() const;
    // "http://HOST:PORT/" to open, or empty when not serving.
    const QString& address() const { return address_; }

public slots:
    void publish(kelvo::SnapshotPtr game);

signals:
    // The address to open after a start, or empty after a stop.
    void addressChanged(const QString& address);
    // Why the server did not start; the viewer goes on without it.
    void startFailed(const QString& reason);
    // Why the publish folder cannot be used; nothing is published until the settings change.
    void publishFailed(const QString& reason);

private:
    void applyPublishing(const std::string& folder);

    std::unique_ptr<LiveOutputs> outputs_;
    std::string publishedTo_;
    WebColors colors_;
    WebSettings applied_;
    std::string appliedAddress_;
    QString address_;
};

// The address a phone on the same network opens: the first non-loopback IPv4 address of this
// computer when the server binds to every address, otherwise the bound one.
QString openAddress(const std::string& boundAddress, int port);

}  // namespace kelvo
