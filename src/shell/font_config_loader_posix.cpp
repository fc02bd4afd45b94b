#include <fontconfig/fontconfig.h>

#include "shell/font_config_loader.h"

namespace kelvo {

// The toolkit later asks for the same configuration, which fontconfig then hands over as loaded.
FontConfigLoader::FontConfigLoader() : thread_([] { FcInit(); }) {}

FontConfigLoader::~FontConfigLoader() {
    wait();
}

void FontConfigLoader::wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace kelvo
