#include "block_list.h"

#include <cstring>

namespace kelvo {

int BlockList::addBlock(const void* bytes, std::size_t size) {
    if (bytes == nullptr) return 1;
    if (blocks_.size() + 1 > capacity_) {
        capacity_ += kGrowth;
        blocks_.reserve(capacity_);
    }
    Block block{std::make_unique<char[]>(size ? size : 1), size};
    std::memcpy(block.bytes.get(), bytes, size);
    blocks_.push_back(std::move(block));
    return 0;
}

int BlockList::addText(std::string_view text) {
    std::string copy(text);
    return addBlock(copy.c_str(), copy.size() + 1);
}

const char* BlockList::item(std::size_t i) const {
    return i < blocks_.size() ? blocks_[i].bytes.get() : nullptr;
}

char* BlockList::item(std::size_t i) {
    return i < blocks_.size() ? blocks_[i].bytes.get() : nullptr;
}

std::size_t BlockList::blockSize(std::size_t i) const {
    return i < blocks_.size() ? blocks_[i].size : 0;
}

void BlockList::clear() {
    blocks_.clear();
    blocks_.shrink_to_fit();
    capacity_ = 0;
}

}  // namespace kelvo
