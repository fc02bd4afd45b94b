#include "serve/serve_log.h"

namespace kelvo {

void ServeLog::line(const std::string& text) {
    std::lock_guard lock(mutex_);
    if (text == last_) return;
    last_ = text;
    std::fprintf(out_, "kelvo-serve: %s\n", text.c_str());
    std::fflush(out_);
}

}  // namespace kelvo
