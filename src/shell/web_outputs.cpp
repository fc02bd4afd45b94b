/*
 * Turns the web settings and the viewer colours into the outputs' types: an OutputChoice whose
 * bind address comes from the caller or else the settings, and WebColors as hex strings.
 */
#include "shell/web_outputs.h"

#include "viewer/display_colors.h"

namespace kelvo {

namespace {

std::string hexColor(const QColor& color) {
    // HexRgb gives the "#rrggbb" form and drops any alpha.
    return color.name(QColor::HexRgb).toStdString();
}

}  // namespace

OutputChoice outputChoice(const WebSettings& web, const std::string& address) {
    OutputChoice choice;
    choice.serve = web.serve;
    choice.bindAddress = address.empty() ? web.bindAddress() : address;
    choice.port = web.port;
    choice.publishFolder = web.publishFolder;
    return choice;
}

WebColors webColors(const DisplayColors& colors) {
    WebColors web;
    web.page = hexColor(colors.pageBack);
    web.homeBack = hexColor(colors.homeBack);
    web.homeText = hexColor(colors.homeText);
    web.visitorBack = hexColor(colors.visitorBack);
    web.visitorText = hexColor(colors.visitorText);
    return web;
}

}  // namespace kelvo
