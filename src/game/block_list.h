#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace kelvo {

// An ordered list of owned byte blocks. The slot array grows in steps of 50; blocks never move.
class BlockList {
public:
    static constexpr std::size_t kGrowth = 50;

    // Copies size bytes into a new block; returns 1 and adds nothing when bytes is null.
    int addBlock(const void* bytes, std::size_t size);
    // Adds the text with its terminating zero.
    int addText(std::string_view text);
    // The block at index i, or nullptr when i is not below the count.
    const char* item(std::size_t i) const;
    char* item(std::size_t i);
    std::size_t blockSize(std::size_t i) const;
    std::size_t count() const { return blocks_.size(); }
    std::size_t capacity() const { return capacity_; }
    void clear();

private:
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };
    std::vector<Block> blocks_;
    std::size_t capacity_ = 0;
};

}  // namespace kelvo
