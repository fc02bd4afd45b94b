#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace kelvo {

// An 8-bit, zero-terminated text of at most Capacity characters, as the game files' fields are.
// A longer text is cut at the capacity; nothing is ever written past it.
template <std::size_t Capacity>
class FixedText {
public:
    static constexpr std::size_t capacity = Capacity;

    FixedText() = default;
    FixedText(std::string_view text) { assign(text); }

    void assign(std::string_view text) {
        const std::size_t n = text.size() < Capacity ? text.size() : Capacity;
        if (n > 0) std::memcpy(text_, text.data(), n);  // an attribute without a value has no data
        text_[n] = '\0';
    }
    FixedText& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    void clear() { std::memset(text_, 0, sizeof text_); }

    std::string_view view() const { return std::string_view(text_, std::strlen(text_)); }
    std::string str() const { return std::string(view()); }
    const char* c_str() const { return text_; }
    std::size_t size() const { return std::strlen(text_); }
    bool empty() const { return text_[0] == '\0'; }
    // Room for Capacity characters and the terminating zero, for the in-place text helpers.
    char* data() { return text_; }

    friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }

private:
    char text_[Capacity + 1] = {};
};

}  // namespace kelvo
