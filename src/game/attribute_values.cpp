/*
 * Reads the clock and saves-by-period attribute values, using scanInt's count of characters read
 * to find where each number ends.
 */
#include "game/attribute_values.h"

#include "game/text_utils.h"

namespace kelvo {

Clock readClock(std::string_view value) {
    Clock clock;
    const std::size_t n = scanInt(value, clock.minutes);
    // "12:30" reads 12 in two characters and finds the colon at index 2, so the seconds come from
    // "30". "12" alone leaves the seconds at 0.
    if (n > 0 && n < value.size() && value[n] == ':') scanInt(value.substr(n + 1), clock.seconds);
    return clock;
}

void readSavesByPeriod(std::string_view value, StatLine& line) {
    for (int period = 0;; ++period) {
        int32_t saves = 0;
        const std::size_t n = scanInt(value, saves);
        // A comma with no number after it stops the list: "6,,2" reads 6, then finds nothing in
        // ",2".
        if (n == 0) return;
        if (period < kSaveByPrdPeriods) line.stat[kGoalieSaveByPrd1 + period] = saves;
        // The search starts after the number, so any characters between it and the comma are
        // skipped.
        const std::size_t comma = value.find(',', n);
        if (comma == std::string_view::npos) return;
        value.remove_prefix(comma + 1);
    }
}

}  // namespace kelvo
