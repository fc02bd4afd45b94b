#pragma once

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "files/file_system.h"

namespace kelvo {

// Appends to a vector that may grow to megabytes: the capacity doubles as usual, and a large new
// buffer is advised huge pages before the elements move in.
template <typename T>
void appendLarge(std::vector<T>& items, T item) {
    if (items.size() == items.capacity()) {
        std::vector<T> bigger;
        const std::size_t capacity = items.capacity() < 8 ? 8 : items.capacity() * 2;
        bigger.reserve(capacity);
        adviseLargeBuffer(bigger.data(), capacity * sizeof(T));
        bigger.assign(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
        items.swap(bigger);
    }
    items.push_back(std::move(item));
}

}  // namespace kelvo
