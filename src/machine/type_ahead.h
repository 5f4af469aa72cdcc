// The keyboard's type-ahead buffer: 15 keys, oldest first; a key arriving when it is full
// is dropped, as the PC's buffer did.
#pragma once

#include <array>

#include "machine/key_string.h"

namespace axisprobe {

class TypeAhead {
public:
    static constexpr int capacity = 15;

    // A key arriving when the buffer is full is dropped.
    void push(KeyString key) {
        if (count_ == capacity) {
            return;
        }
        keys_[static_cast<std::size_t>((head_ + count_) % capacity)] = key;
        ++count_;
    }

    // The oldest key, or an empty KeyString.
    KeyString pop() {
        // Most polls find no key: keep that path straight.
        if (count_ == 0) [[likely]] {
            return keys::none;
        }
        const KeyString key = keys_[static_cast<std::size_t>(head_)];
        head_ = (head_ + 1) % capacity;
        --count_;
        return key;
    }

    bool empty() const { return count_ == 0; }
    int size() const { return count_; }

private:
    std::array<KeyString, capacity> keys_{};
    int head_ = 0;
    int count_ = 0;
};

}  // namespace axisprobe
