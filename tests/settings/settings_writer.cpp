// A second program writing settings, for the tests of two programs sharing one settings file:
//   settings_writer INI keys COPY COUNT   writes COUNT keys of its own, each twice
//   settings_writer INI big COUNT         rewrites COUNT keys of section Big

#include <string>

#include "settings/settings_store.h"

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const kelvo::SettingsStore store(argv[1]);
    const std::string mode = argv[2];
    if (mode == "keys" && argc == 5) {
        const std::string copy = argv[3];
        const int count = std::stoi(argv[4]);
        for (int i = 0; i < count; ++i) {
            const auto name = "C" + copy + "-" + std::to_string(i);
            store.writeSetting("Shared", name, "v" + name);
            store.writeSetting("Copy" + copy, name, "w" + name);
        }
        return 0;
    }
    if (mode == "big") {
        const int count = std::stoi(argv[3]);
        for (int i = 0; i < count; ++i) store.writeSetting("Big", "key" + std::to_string(i), "y");
        return 0;
    }
    return 2;
}
