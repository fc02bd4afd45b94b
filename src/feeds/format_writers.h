#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvo {

// One writer per format: every text from a game file reaches a document through one of these.
// Texts come in UTF-8, converted from the file's encoding by the game's facts
// (game/game_facts.h), and are written as UTF-8; a byte that is not part of a UTF-8 character
// is taken as a Latin-1 character.

// Text for HTML element content and quoted attribute values.
void appendHtmlText(std::string& out, std::string_view text);
// Text for XML element content and quoted attribute values; characters XML 1.0 cannot hold are
// dropped.
void appendXmlText(std::string& out, std::string_view text);
// One CSV field (RFC 4180), quoted when it holds a comma, a quote or a line break; UTF-8.
void appendCsvField(std::string& out, std::string_view text);
// The text as UTF-8: its UTF-8 characters as they are, any other byte as a Latin-1 character.
std::string latin1ToUtf8(std::string_view text);

// A compact JSON document written in order, in UTF-8; only what JSON requires is escaped (the
// quote, the backslash, control characters), and a stray byte as its Latin-1 character.
class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view name);
    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(std::int64_t number);
    JsonWriter& value(int number) { return value(static_cast<std::int64_t>(number)); }
    JsonWriter& value(bool flag);
    JsonWriter& null();
    // A value that is already JSON, such as another writer's document.
    JsonWriter& raw(std::string_view json);
    template <typename T>
    JsonWriter& field(std::string_view name, const T& v) {
        return key(name).value(v);
    }
    const std::string& text() const { return out_; }
    std::string take() { return std::move(out_); }

private:
    void separate();
    std::string out_;
    bool needComma_ = false;
};

}  // namespace kelvo
