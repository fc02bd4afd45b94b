#pragma once

#include <cstdio>
#include <mutex>
#include <string>

namespace kelvo {

// kelvo-serve's log on standard error: one line per event, each starting "kelvo-serve: ". A line
// the same as the one before it is left out, so a file that stays broken does not fill the log. Any
// thread may write.
class ServeLog {
public:
    explicit ServeLog(std::FILE* out = stderr) : out_(out) {}
    void line(const std::string& text);

private:
    std::mutex mutex_;
    std::FILE* out_;
    std::string last_;
};

}  // namespace kelvo
