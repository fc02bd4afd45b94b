#include "game/block_list.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "game/text_utils.h"

namespace kelvo {

// Plain pages, touched as they are filled: advising huge pages or mapping a chunk whole made a
// large game's last chunk count in full, megabytes it never used.
BlockList::Chunk BlockList::newChunk(std::size_t size) {
    return std::make_unique_for_overwrite<char[]>(size);
}

char* BlockList::allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kFirstChunkBytes / 4) {
        // A large block gets a chunk of its own, behind the current one, which stays in use.
        Chunk own = newChunk(size);
        char* bytes = own.get();
        chunks_.insert(chunks_.end() - (chunks_.empty() ? 0 : 1), std::move(own));
        return bytes;
    }
    if (chunkBytes_ - chunkUsed_ < size) {
        chunkBytes_ =
            chunkBytes_ == 0 ? kFirstChunkBytes : std::min(chunkBytes_ * 2, kLastChunkBytes);
        chunks_.push_back(newChunk(chunkBytes_));
        chunkUsed_ = 0;
    }
    char* bytes = chunks_.back().get() + chunkUsed_;
    chunkUsed_ += size;
    return bytes;
}

void BlockList::addSlot(char* bytes, std::size_t size) {
    if (blocks_.size() + 1 > capacity_) capacity_ += kGrowth;
    blocks_.push_back(Block{bytes, size});
}

int BlockList::addBlock(const void* bytes, std::size_t size) {
    if (bytes == nullptr) return 1;
    char* copy = allocate(size);
    if (size == 0) *copy = '\0';
    std::memcpy(copy, bytes, size);
    addSlot(copy, size);
    return 0;
}

int BlockList::addText(std::string_view text) {
    char* copy = allocate(text.size() + 1);
    if (!text.empty()) std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    addSlot(copy, text.size() + 1);
    return 0;
}

const char* BlockList::item(std::size_t i) const {
    return i < blocks_.size() ? blocks_[i].bytes : nullptr;
}

char* BlockList::item(std::size_t i) {
    return i < blocks_.size() ? blocks_[i].bytes : nullptr;
}

std::size_t BlockList::blockSize(std::size_t i) const {
    return i < blocks_.size() ? blocks_[i].size : 0;
}

void BlockList::clear() {
    blocks_.clear();
    blocks_.shrink_to_fit();
    chunks_.clear();
    chunks_.shrink_to_fit();
    chunkBytes_ = 0;
    chunkUsed_ = 0;
    capacity_ = 0;
}

}  // namespace kelvo
