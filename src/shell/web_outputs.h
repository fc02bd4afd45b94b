#pragma once

#include <string>

#include "feeds/feeds.h"
#include "live/live_outputs.h"
#include "settings/web_settings.h"

namespace kelvo {

struct DisplayColors;

// The web view's options in the outputs' terms. address: where to bind, for the command line's
// choice; empty takes the options' choice.
OutputChoice outputChoice(const WebSettings& web, const std::string& address = {});

// The viewer's colours as the web pages write them.
WebColors webColors(const DisplayColors& colors);

}  // namespace kelvo
