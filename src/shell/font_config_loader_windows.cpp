/*
 * Nothing to load here: no thread, and wait returns at once.
 */
#include "shell/font_config_loader.h"

namespace kelvo {

FontConfigLoader::FontConfigLoader() = default;

FontConfigLoader::~FontConfigLoader() = default;

void FontConfigLoader::wait() {}

}  // namespace kelvo
