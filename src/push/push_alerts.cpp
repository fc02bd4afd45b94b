/*
 * Serves the push-alert HTTP routes and feeds game snapshots to the sender. start() opens the
 * subscription store and VAPID key under stateDir, and only then builds and starts the PushSender
 * that is given both of them. answer() sends the public key on GET and runs rate-limited subscribe
 * and unsubscribe requests against the store. Destruction stops the sender first.
 */
#include "push/push_alerts.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "push/push_sender.h"
#include "push/rate_limit.h"
#include "push/subscription_request.h"
#include "push/subscription_store.h"
#include "push/vapid.h"

namespace kelvo::push {

namespace {

constexpr unsigned kOk = 200;
constexpr unsigned kCreated = 201;
constexpr unsigned kBadRequest = 400;
constexpr unsigned kNotFound = 404;
constexpr unsigned kNotAllowed = 405;
constexpr unsigned kTooMany = 429;
constexpr unsigned kUnavailable = 503;
constexpr std::size_t kMaxPageBytes = 1024;

PushReply error(unsigned status, const std::string& text) {
    return {status, nlohmann::json{{"error", text}}.dump()};
}

}  // namespace

struct PushAlerts::Impl {
    AlertSettings settings;
    std::unique_ptr<SubscriptionStore> store;
    std::optional<VapidKey> key;
    // settings is declared before limit, so it is already set when limit reads burst and refill.
    // Moving this member above settings would make limit read settings before they are set.
    RateLimit limit{settings.burst, settings.refill};
    // Declared last, so it is destroyed first, before the store and key it was given.
    std::unique_ptr<PushSender> sender;

    explicit Impl(AlertSettings s) : settings(std::move(s)) {}

    AddressRule rule() const {
        return settings.allowLoopback ? AddressRule::kLoopbackToo : AddressRule::kPublicOnly;
    }

    PushReply subscribe(const PushRequest& request) {
        SubscribeRequest read = readSubscribeRequest(request.body, rule());
        if (!read.subscription) return error(static_cast<unsigned>(read.status), read.error);
        Subscription& subscription = *read.subscription;
        subscription.game = request.game;
        // The page is cut to at most 1024 bytes before it is stored.
        subscription.page = request.page.substr(0, kMaxPageBytes);
        using Added = SubscriptionStore::Added;
        // A new subscription answers 201 and an updated one answers 200. A full game or a full
        // server answers 503 with its own text.
        switch (store->add(subscription, {settings.maxPerGame, settings.maxTotal})) {
            case Added::kAdded:
                return {kCreated, R"({"subscribed":true})"};
            case Added::kChanged:
                return {kOk, R"({"subscribed":true})"};
            case Added::kGameFull:
                return error(kUnavailable, "this game has as many alerts as it can send");
            case Added::kAllFull:
                return error(kUnavailable, "the server has as many alerts as it can send");
            // kFailed leaves the switch and gets the generic 503 below.
            case Added::kFailed:
                break;
        }
        return error(kUnavailable, "the subscription could not be kept");
    }

    PushReply unsubscribe(const PushRequest& request) {
        std::string why;
        const std::optional<std::string> endpoint = readUnsubscribeRequest(request.body, why);
        if (!endpoint) return error(kBadRequest, why);
        // Removing an unknown endpoint still answers 200, with "removed" set to false.
        const bool removed = store->remove(*endpoint, request.game);
        return {kOk, nlohmann::json{{"removed", removed}}.dump()};
    }
};

PushAlerts::PushAlerts(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PushAlerts::~PushAlerts() {
    stop();
}

std::unique_ptr<PushAlerts> PushAlerts::start(const AlertSettings& settings, LogSink log,
                                              std::string& error) {
    // If the store or the key cannot be opened, the result is null and error is passed to the call
    // that failed. The sender is built only after both opened.
    auto impl = std::make_unique<Impl>(settings);
    impl->store = SubscriptionStore::open(settings.stateDir + "/subscriptions.sqlite", error);
    if (!impl->store) return nullptr;
    impl->key = VapidKey::loadOrCreate(settings.stateDir + "/vapid-key.pem", error);
    if (!impl->key) return nullptr;
    PushSender::Settings sending;
    sending.subject = settings.subject;
    sending.connectionsPerService = settings.connectionsPerService;
    sending.rule = impl->rule();
    sending.caFile = settings.caFile;
    impl->sender = std::make_unique<PushSender>(*impl->store, *impl->key, sending, std::move(log));
    impl->sender->start();
    return std::unique_ptr<PushAlerts>(new PushAlerts(std::move(impl)));
}

PushReply PushAlerts::answer(const PushRequest& request) {
    using Method = PushRequest::Method;
    // The key route is not rate-limited and accepts only GET.
    if (request.route == "/api/push/key") {
        if (request.method != Method::kGet) return error(kNotAllowed, "use GET");
        return {kOk, nlohmann::json{{"publicKey", impl_->key->publicKey()}}.dump()};
    }
    if (request.route != "/api/push/subscriptions") return error(kNotFound, "no such route");
    if (request.method != Method::kPost && request.method != Method::kDelete)
        return error(kNotAllowed, "use POST or DELETE");
    // The limit is checked after the route and method checks, so a wrong route or method never
    // reaches it. Both subscribing and unsubscribing count against the client's allowance.
    if (!impl_->limit.allow(request.client))
        return error(kTooMany, "too many subscriptions from this address; try again later");
    return request.method == Method::kPost ? impl_->subscribe(request)
                                           : impl_->unsubscribe(request);
}

void PushAlerts::offer(const std::string& game, SnapshotPtr snapshot) {
    impl_->sender->offer(game, std::move(snapshot));
}

bool PushAlerts::waitUntilIdle(std::chrono::milliseconds limit) {
    return impl_->sender->waitUntilIdle(limit);
}

void PushAlerts::stop() {
    // The destructor calls this too, so after an explicit stop the sender's stop runs a second
    // time.
    if (impl_ && impl_->sender) impl_->sender->stop();
}

}  // namespace kelvo::push
