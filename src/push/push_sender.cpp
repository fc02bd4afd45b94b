/*
 * Turns each offered snapshot into rounds of encrypted Web Push messages and drives them on one
 * io_context thread. offer() posts the snapshot there, and take() makes one Round per alert and
 * queues one Delivery per matching subscription into the Service of its origin. pump() then opens
 * Connections, which call back requestFor(), answered(), finish() and connectionEnded(). A Round
 * counts its unfinished deliveries and logs one line when that count reaches zero. offered, taken
 * and pending are atomics, so waitUntilIdle() can read them from another thread.
 */
#include "push/push_sender.h"

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <map>
#include <thread>

#include "push/base64url.h"
#include "push/message_encryption.h"
#include "push/sender_parts.h"
#include "push/subscription_store.h"
#include "push/vapid.h"

namespace kelvo::push {

namespace {

constexpr int kHttp11 = 11;
// Once this many are open, pump() leaves further deliveries waiting in their services.
constexpr std::size_t kMaxConnections = 64;  // to all services together
constexpr std::size_t kMaxTopic = 32;
// A VAPID token is signed to last 12 hours and signed again once less than 1 hour of it is left.
constexpr std::chrono::hours kTokenLife{12};
constexpr std::chrono::hours kTokenRenewal{1};
constexpr unsigned kTooMany = 429;
constexpr unsigned kNotFound = 404;
constexpr unsigned kGone = 410;

// A Topic header is at most 32 characters of the base64url alphabet.
std::string topicOf(const std::string& game) {
    // Letters, digits, '-' and '_' are kept and any other character is skipped. Growth stops at 32
    // characters, so at most 26 come from the id, and an id with no such character still gives
    // "kelvo-".
    std::string topic = "kelvo-";
    for (char c : game) {
        const bool safe = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
        if (safe && topic.size() < kMaxTopic) topic.push_back(c);
    }
    return game.empty() ? "kelvo-game" : topic;
}

std::int64_t epochSeconds(std::chrono::system_clock::time_point at) {
    return std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count();
}

std::string hostHeader(const Endpoint& where) {
    return where.origin.substr(std::string_view("https://").size());
}

}  // namespace

struct PushSender::Impl final : SenderLoop {
    SubscriptionStore& store;
    const VapidKey& key;
    Settings settings;
    LogSink log;
    ssl::context tlsContext{ssl::context::tls_client};
    // One thread runs this context (see start()), and the hint of 1 tells Asio so.
    net::io_context ioContext{1};
    // Keeps run() from returning while no work waits, so the thread lives until stop().
    net::executor_work_guard<net::io_context::executor_type> work{ioContext.get_executor()};
    std::thread thread;
    // One Service per origin, made on first use and never erased here.
    std::map<std::string, std::unique_ptr<Service>, std::less<>> services;
    std::size_t connections = 0;
    // offered counts snapshots handed to offer(), taken counts those whose deliveries are all
    // queued, and pending counts deliveries not yet finished.
    std::atomic<std::size_t> offered{0};
    std::atomic<std::size_t> taken{0};
    std::atomic<std::size_t> pending{0};

    Impl(SubscriptionStore& s, const VapidKey& k, Settings t, LogSink l)
        : store(s), key(k), settings(std::move(t)), log(std::move(l)) {
        // Trusts the system's certificate authorities, plus caFile when it is set; verify_peer
        // makes the handshake fail on an untrusted certificate.
        tlsContext.set_default_verify_paths();
        if (!settings.caFile.empty()) tlsContext.load_verify_file(settings.caFile);
        tlsContext.set_verify_mode(ssl::verify_peer);
    }

    net::io_context& io() override { return ioContext; }
    ssl::context& tls() override { return tlsContext; }
    AddressRule rule() const override { return settings.rule; }

    void take(const std::string& game, const SnapshotPtr& snapshot) {
        for (Alert& alert : alertsOf(*snapshot)) {
            auto round = std::make_shared<Round>();
            round->game = game;
            round->tag = game.empty() ? "game" : game;
            round->topic = topicOf(game);
            // The deadline is fixed once per alert, so retries and the TTL header count down from
            // this moment, not from each attempt.
            round->deadline = SteadyClock::now() + settings.ttl;
            // Copied out before the alert is moved into the round.
            const unsigned kind = alert.kind;
            const unsigned teams = alert.teams;
            round->alert = std::move(alert);
            // Held while queuing, so that messages refused at once do not end the round early.
            ++round->pending;
            for (Subscription& subscription : store.matching(game, kind, teams))
                queue(round, std::move(subscription));
            // With no matching subscription this reaches zero at once, so the alert is still
            // logged as 0 sent, 0 failed, 0 removed.
            if (--round->pending == 0) report(*round);
        }
        // Counted only after every delivery is queued, so waitUntilIdle() cannot see taken ==
        // offered while pending is still rising.
        ++taken;
    }

    void queue(const std::shared_ptr<Round>& round, Subscription subscription) {
        // Both counters rise before the endpoint is checked, so the finish() of an endpoint that
        // fails to parse balances them.
        ++round->pending;
        ++pending;
        const std::optional<Endpoint> where =
            parseEndpoint(subscription.endpoint, settings.rule, nullptr);
        Delivery delivery{round, std::move(subscription), where ? where->target : "", 0};
        if (!where) return finish(delivery, Outcome::kFailed);
        auto& service = services[where->origin];
        if (!service)
            service = std::make_unique<Service>(Service{*where, {}, 0, {}, {}, false, {}, 0});
        service->waiting.push_back(std::move(delivery));
        pump(*service);
    }

    void pump(Service& service) {
        // Opens one connection per waiting delivery, up to connectionsPerService, and only while
        // fewer than 64 are open overall. For example, 3 waiting with a cap of 8 and none open
        // gives 3 connections.
        while (service.connections <
                   std::min(service.waiting.size(), settings.connectionsPerService) &&
               connections < kMaxConnections) {
            ++service.connections;
            ++connections;
            std::make_shared<Connection>(*this, service)->run();
        }
    }

    void connectionEnded(Service& service) override {
        --service.connections;
        --connections;
    }

    const std::string& authorization(Service& service) {
        const auto now = std::chrono::system_clock::now();
        // authorizationExpires starts at 0, so the first call always signs. A token made at T
        // lasts to T+12h and is replaced at the first request after T+11h.
        if (service.authorizationExpires - epochSeconds(now) < kTokenRenewal.count() * 3600) {
            service.authorizationExpires = epochSeconds(now + kTokenLife);
            service.authorization = key.authorization(service.where.origin, settings.subject,
                                                      service.authorizationExpires);
        }
        return service.authorization;
    }

    std::optional<http::request<http::string_body>> requestFor(Delivery& delivery,
                                                               Service& service) override {
        const Round& round = *delivery.round;
        // Whole seconds left, rounded down: 257.8 s left sends "TTL: 257", and under 1 s left no
        // request is made.
        const auto left =
            std::chrono::duration_cast<std::chrono::seconds>(round.deadline - SteadyClock::now());
        const auto p256dh = fromBase64url(delivery.subscription.p256dh);
        const auto auth = fromBase64url(delivery.subscription.auth);
        if (left.count() < 1 || !p256dh || !auth) return std::nullopt;
        std::string body =
            encryptMessage(alertPayload(round.alert, round.tag, delivery.subscription.page),
                           ReceiverKeys{*p256dh, *auth});
        const std::string& vapid = authorization(service);
        // An empty result here means encryption or signing produced nothing, so the delivery is
        // not sent.
        if (body.empty() || vapid.empty()) return std::nullopt;
        http::request<http::string_body> request{http::verb::post, delivery.target, kHttp11};
        request.set(http::field::host, hostHeader(service.where));
        request.set(http::field::authorization, vapid);
        request.set("TTL", std::to_string(left.count()));
        request.set("Urgency", round.alert.urgent ? "high" : "normal");
        request.set("Topic", round.topic);
        request.set(http::field::content_encoding, "aes128gcm");
        request.set(http::field::content_type, "application/octet-stream");
        // Keeping the connection alive lets it carry the service's next waiting message.
        request.keep_alive(true);
        request.body() = std::move(body);
        request.prepare_payload();
        return request;
    }

    void answered(Delivery delivery, Service& service, unsigned status,
                  std::chrono::seconds retryAfter) override {
        if (status / 100 == 2) return finish(delivery, Outcome::kSent);
        // The subscription is gone, so every row of that endpoint is deleted, whatever its game.
        if (status == kNotFound || status == kGone) {
            store.remove(delivery.subscription.endpoint);
            return finish(delivery, Outcome::kRemoved);
        }
        // No answer (0), 429 and any 5xx are tried again; any other status, such as 400 or 413,
        // fails the delivery at once.
        const bool tryAgain = status == 0 || status == kTooMany || status / 100 == 5;
        if (!tryAgain) return finish(delivery, Outcome::kFailed);
        retryLater(std::move(delivery), service, retryAfter);
    }

    // Each time twice as late, or as late as the service asked; never past the alert's TTL.
    void retryLater(Delivery delivery, Service& service, std::chrono::seconds retryAfter) {
        // firstRetry is doubled per earlier attempt, with the doubling capped at 2^10. With 500
        // ms, attempts 0, 1 and 2 wait 0.5 s, 1 s and 2 s, and from attempt 10 on the wait is 512
        // s.
        const auto backOff = settings.firstRetry * (1 << std::min(delivery.attempts, 10));
        const auto wait = std::max<std::chrono::milliseconds>(backOff, retryAfter);
        ++delivery.attempts;
        // A retry that would land at or after the deadline is given up now instead of being sent
        // stale.
        if (SteadyClock::now() + wait >= delivery.round->deadline)
            return finish(delivery, Outcome::kFailed);
        // The handler holds the shared timer, so the timer lives until it fires.
        auto timer = std::make_shared<net::steady_timer>(ioContext, wait);
        timer->async_wait(
            [this, timer, &service, held = std::move(delivery)](beast::error_code ec) mutable {
                if (ec) return;
                // Requeued at the back of its service and pumped again, since the connections that
                // served it may have ended meanwhile.
                service.waiting.push_back(std::move(held));
                pump(service);
            });
    }

    void finish(Delivery& delivery, Outcome outcome) override {
        Round& round = *delivery.round;
        ++(outcome == Outcome::kSent      ? round.sent
           : outcome == Outcome::kRemoved ? round.removed
                                          : round.failed);
        --pending;
        // The round's last delivery writes its report.
        if (--round.pending == 0) report(round);
    }

    void report(const Round& round) {
        // Gives lines such as "alert <title> (game 7): 3 sent, 1 failed, 0 removed"; for the one
        // game, the parenthesis is left out.
        const std::string game = round.game.empty() ? "" : " (game " + round.game + ")";
        log("alert " + round.alert.title + game + ": " + std::to_string(round.sent) + " sent, " +
            std::to_string(round.failed) + " failed, " + std::to_string(round.removed) +
            " removed");
    }
};

PushSender::PushSender(SubscriptionStore& store, const VapidKey& key, Settings settings,
                       LogSink log)
    : impl_(std::make_unique<Impl>(store, key, std::move(settings), std::move(log))) {}

PushSender::~PushSender() {
    stop();
}

void PushSender::start() {
    // A second start() while the thread runs does nothing.
    if (impl_->thread.joinable()) return;
    impl_->thread = std::thread([this] { impl_->ioContext.run(); });
}

void PushSender::stop() {
    if (!impl_->thread.joinable()) return;
    // run() returns without running queued handlers, so deliveries still waiting or on a timer are
    // dropped and their rounds are never logged.
    impl_->ioContext.stop();
    impl_->thread.join();
}

void PushSender::offer(const std::string& game, SnapshotPtr snapshot) {
    // Snapshots without moments bring no alert and are not counted.
    if (!snapshot || snapshot->moments.empty()) return;
    // Counted before posting, so waitUntilIdle() already waits for this snapshot.
    ++impl_->offered;
    net::post(impl_->ioContext, [impl = impl_.get(), game, snapshot = std::move(snapshot)] {
        impl->take(game, snapshot);
    });
}

bool PushSender::waitUntilIdle(std::chrono::milliseconds limit) {
    constexpr std::chrono::milliseconds kLookEvery{5};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Polled every 5 ms, since nothing signals completion.
    while (impl_->taken != impl_->offered || impl_->pending != 0) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kLookEvery);
    }
    return true;
}

}  // namespace kelvo::push
