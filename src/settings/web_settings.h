#pragma once

#include <string>

namespace kelvo {

class SettingsStore;

// The web view's settings, in their own section so that no existing key changes.
struct WebSettings {
    static constexpr const char* kSection = "Web";
    static constexpr int kDefaultPort = 8080;

    bool serve = false;
    // Open to other devices; otherwise only this computer (127.0.0.1) can connect.
    bool network = false;
    int port = kDefaultPort;
    // A folder the page and the feeds are published to as files for a web server; empty: none.
    std::string publishFolder;

    // The address the server binds to.
    std::string bindAddress() const { return network ? "0.0.0.0" : "127.0.0.1"; }
    friend bool operator==(const WebSettings&, const WebSettings&) = default;
    // The same server: the publish folder aside.
    bool sameServer(const WebSettings& other) const {
        return serve == other.serve && network == other.network && port == other.port;
    }
};

// A port outside 1 to 65535, or not a number, reads as the default.
WebSettings readWebSettings(const SettingsStore& settings);
void writeWebSettings(const SettingsStore& settings, const WebSettings& web);

}  // namespace kelvo
