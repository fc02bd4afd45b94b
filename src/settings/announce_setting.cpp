/*
 * Stores the goal-announcement option as "1" or "0"; any other stored value, or a missing key,
 * reads as off.
 */
#include "settings/announce_setting.h"

#include "settings/settings_store.h"

namespace kelvo {

bool readAnnounceGoals(const SettingsStore& settings) {
    return settings.readSetting(AnnounceSetting::kSection, AnnounceSetting::kKey, "0") == "1";
}

void writeAnnounceGoals(const SettingsStore& settings, bool announce) {
    settings.writeSetting(AnnounceSetting::kSection, AnnounceSetting::kKey, announce ? "1" : "0");
}

}  // namespace kelvo
