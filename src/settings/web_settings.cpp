/*
 * Maps WebSettings to four keys of the Web section. Flags are stored as "1" and "0", and any
 * stored text other than "1" reads as false. Each key is written by its own writeSetting call.
 */
#include "settings/web_settings.h"

#include <charconv>

#include "settings/settings_store.h"

namespace kelvo {

namespace {

constexpr const char* kServeKey = "Serve";
constexpr const char* kNetworkKey = "Network";
constexpr const char* kPortKey = "Port";
constexpr const char* kPublishKey = "Publish";

bool readFlag(const SettingsStore& settings, const char* key) {
    return settings.readSetting(WebSettings::kSection, key, "0") == "1";
}

int readPort(const SettingsStore& settings) {
    const std::string text = settings.readSetting(WebSettings::kSection, kPortKey, "");
    int port = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    // The whole text must be the number: "80x" stops early and "" fails, and both give 8080. So
    // does "0", which is out of range.
    const bool valid = ec == std::errc() && end == text.data() + text.size();
    return valid && port >= 1 && port <= 65535 ? port : WebSettings::kDefaultPort;
}

}  // namespace

WebSettings readWebSettings(const SettingsStore& settings) {
    WebSettings web;
    web.serve = readFlag(settings, kServeKey);
    web.network = readFlag(settings, kNetworkKey);
    web.port = readPort(settings);
    // An absent key reads as empty, which means no publish folder.
    web.publishFolder = settings.readSetting(WebSettings::kSection, kPublishKey, "");
    return web;
}

void writeWebSettings(const SettingsStore& settings, const WebSettings& web) {
    settings.writeSetting(WebSettings::kSection, kServeKey, web.serve ? "1" : "0");
    settings.writeSetting(WebSettings::kSection, kNetworkKey, web.network ? "1" : "0");
    settings.writeSetting(WebSettings::kSection, kPortKey, std::to_string(web.port));
    settings.writeSetting(WebSettings::kSection, kPublishKey, web.publishFolder);
}

}  // namespace kelvo
