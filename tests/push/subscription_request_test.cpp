/*
 * Checks readSubscribeRequest and readUnsubscribeRequest. The first turns the JSON a page posts
 * when a fan subscribes into either a Subscription or an HTTP status with a reason. The second
 * pulls out the endpoint to drop. The helpers build that JSON by pasting text together, so each
 * case can swap exactly one part for a bad one.
 */
#include "push/subscription_request.h"

#include <gtest/gtest.h>

namespace kelvo::push {
namespace {

constexpr const char* kKey =
    "BCVxsr7N_eNgVRqvHtD0zTZsEc6-VV-JvLexhqUzORcxaOzi6-AYWXvTBHm4bjyPjs7Vd8pZGH6SRpkNtoIAiw4";
constexpr const char* kAuth = "BTBZMqHH6r4Tts7J_aSIgg";

// Only the endpoint is quoted here. keys, teams and kinds are pasted in as raw JSON, which lets a
// case pass a number or a bare string in their place.
std::string body(const std::string& endpoint, const std::string& keys, const std::string& teams,
                 const std::string& kinds) {
    return R"({"endpoint":")" + endpoint + R"(","keys":)" + keys + R"(,"teams":)" + teams +
           R"(,"kinds":)" + kinds + "}";
}

// Defaults to a key and auth secret that pass the P-256 and 16-byte checks, so a case changes only
// the part it tests.
std::string keys(const std::string& p256dh = kKey, const std::string& auth = kAuth) {
    return R"({"p256dh":")" + p256dh + R"(","auth":")" + auth + R"("})";
}

// Team letters H and V become the home and visitor bits, and kind names become kind bits, ORed
// together.
TEST(SubscriptionRequest, ReadsTheBrowsersSubscriptionAndTheFansChoices) {
    const SubscribeRequest read = readSubscribeRequest(
        body("https://push.example.net/s/1", keys(), R"(["H"])", R"(["goal","final"])"),
        AddressRule::kPublicOnly);
    ASSERT_TRUE(read.subscription) << read.error;
    EXPECT_EQ(read.subscription->endpoint, "https://push.example.net/s/1");
    EXPECT_EQ(read.subscription->p256dh, kKey);
    EXPECT_EQ(read.subscription->auth, kAuth);
    EXPECT_EQ(read.subscription->teams, kHomeBit);
    EXPECT_EQ(read.subscription->kinds, kGoalBit | kFinalBit);
}

// The page names the kinds as the moments do (periodStart, periodEnd).
TEST(SubscriptionRequest, ReadsTheKindsAsThePageNamesThem) {
    const SubscribeRequest read =
        readSubscribeRequest(body("https://push.example.net/s/1", keys(), R"(["H","V"])",
                                  R"(["goal","periodStart","periodEnd","final"])"),
                             AddressRule::kPublicOnly);
    ASSERT_TRUE(read.subscription) << read.error;
    EXPECT_EQ(read.subscription->teams, kHomeBit | kVisitorBit);
    EXPECT_EQ(read.subscription->kinds, kGoalBit | kStartBit | kEndBit | kFinalBit);
}

// One refused body, the status it must get, and a fragment of the reason it must give.
struct RefusedCase {
    std::string body;
    int status;
    const char* error;  // a part of the answer
};

// Broken or non-object JSON, a missing endpoint, keys that are not an object, bad key lengths,
// empty or unknown teams, and unknown or non-array kinds all give 400. An endpoint that breaks the
// https or address rules gives 422.
TEST(SubscriptionRequest, RefusesWithAClearReason) {
    const std::string ok = "https://push.example.net/s/1";
    const std::string teams = R"(["H","V"])";
    const std::string kinds = R"(["goal","start","end","final"])";
    const RefusedCase cases[] = {
        {"", 400, "not a JSON object"},
        {"{\"endpoint\":", 400, "not a JSON object"},
        {"[1,2]", 400, "not a JSON object"},
        {R"({"keys":{}})", 400, "endpoint"},
        {body(ok, "3", teams, kinds), 400, "keys"},
        {body(ok, keys("AAAA"), teams, kinds), 400, "P-256"},
        {body(ok, keys(kKey, "AAAA"), teams, kinds), 400, "16 bytes"},
        {body(ok, keys(), "[]", kinds), 400, "teams"},
        {body(ok, keys(), R"(["X"])", kinds), 400, "teams"},
        {body(ok, keys(), teams, R"(["card"])"), 400, "kinds"},
        {body(ok, keys(), teams, R"("goal")"), 400, "kinds"},
        {body("http://push.example.net/s", keys(), teams, kinds), 422, "https://"},
        {body("https://127.0.0.1/s", keys(), teams, kinds), 422, "not an address"},
        {body("https://10.0.0.7/s", keys(), teams, kinds), 422, "not an address"},
        {body("https://localhost/s", keys(), teams, kinds), 422, "this machine"},
    };
    for (const RefusedCase& c : cases) {
        const SubscribeRequest read = readSubscribeRequest(c.body, AddressRule::kPublicOnly);
        EXPECT_FALSE(read.subscription) << c.body;
        EXPECT_EQ(read.status, c.status) << c.body;
        // Only a fragment of the reason is matched, so its wording may grow around it.
        EXPECT_NE(read.error.find(c.error), std::string::npos) << c.body << ": " << read.error;
    }
}

// The endpoint must be a JSON string. For a body that is not JSON, nothing is returned and the
// reason is written into error.
TEST(SubscriptionRequest, ReadsTheEndpointToRemove) {
    std::string error;
    EXPECT_EQ(readUnsubscribeRequest(R"({"endpoint":"https://push.example.net/s/1"})", error),
              "https://push.example.net/s/1");
    EXPECT_FALSE(readUnsubscribeRequest(R"({"endpoint":7})", error));
    EXPECT_FALSE(readUnsubscribeRequest("nonsense", error));
    EXPECT_EQ(error, "the body is not a JSON object");
}

}  // namespace
}  // namespace kelvo::push
