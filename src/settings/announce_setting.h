#pragma once

namespace kelvo {

class SettingsStore;

// File, Options: goals and the final whistle announced on the desktop. Off unless stored as "1";
// a key of its own, so that no existing key changes.
struct AnnounceSetting {
    static constexpr const char* kSection = "Options";
    static constexpr const char* kKey = "AnnounceGoals";
};

bool readAnnounceGoals(const SettingsStore& settings);
void writeAnnounceGoals(const SettingsStore& settings, bool announce);

}  // namespace kelvo
