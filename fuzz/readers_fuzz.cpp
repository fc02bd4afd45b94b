// Every reader over any bytes: the scanner, the game reader, the season and the career reader.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_files.h"
#include "game/xml_scanner.h"

namespace {

class CountingHandler : public kelvo::XmlEventHandler {
public:
    void beginElement(std::string_view name, kelvo::XmlAttributes a) override { touch(name, a); }
    void endElement(std::string_view name) override { count_ += name.size(); }
    void emptyElement(std::string_view name, kelvo::XmlAttributes a) override { touch(name, a); }

private:
    // Reads every byte the events hand over, so a view past the input is caught.
    void touch(std::string_view name, kelvo::XmlAttributes attributes) {
        for (char c : name) count_ += static_cast<unsigned char>(c);
        for (const kelvo::XmlAttribute& a : attributes) {
            for (char c : a.name) count_ += static_cast<unsigned char>(c);
            for (char c : a.value) count_ += static_cast<unsigned char>(c);
        }
    }
    std::size_t count_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static kelvo::fuzz::FuzzReaders readers;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CountingHandler handler;
    kelvo::scanXml(bytes, handler);
    const std::string& path = readers.files.write(bytes);
    readers.game.loadGame(path);
    readers.season.readSeasonFile(size % 2, path);
    readers.career.readCareerFile(size % 2, path);
    return 0;
}
