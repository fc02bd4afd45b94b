#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace kelvo {

// An ordered list of owned byte blocks. The slot count grows in steps of 50; blocks never move.
// The bytes live in a few large arena chunks, so a list of many short texts costs a handful of
// allocations, and the slot array grows geometrically underneath: adding stays linear.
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
    // Chunks double from the first size to the last, so a short list stays small.
    static constexpr std::size_t kFirstChunkBytes = 4 * 1024;
    static constexpr std::size_t kLastChunkBytes = 4 * 1024 * 1024;

    struct Block {
        char* bytes = nullptr;
        std::size_t size = 0;
    };
    // Room for size bytes that stays where it is for the life of the list.
    char* allocate(std::size_t size);
    void addSlot(char* bytes, std::size_t size);

    using Chunk = std::unique_ptr<char[]>;
    static Chunk newChunk(std::size_t size);

    std::vector<Block> blocks_;
    std::vector<Chunk> chunks_;
    std::size_t chunkBytes_ = 0;  // of the current chunk; no chunk yet: the first block opens one
    std::size_t chunkUsed_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace kelvo
