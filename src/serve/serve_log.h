#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace kelvo {

// The text as one safe line: control characters (C0, DEL and C1) and bytes that are not UTF-8,
// which file names may hold, become "\xNN", so no name can move the cursor or forge a line.
std::string logText(std::string_view text);
bool isUtf8Text(std::string_view text);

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
