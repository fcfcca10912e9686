#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// A text written over the front of a room that keeps its size from one writing to the next. The
// profile and the history, some hundred kilobytes each, are written after every picture: a
// string cut to its text would be filled afresh up to its old size before every writing, and
// each part appended to a string costs more than the copy it needs.
class TextRoom {
public:
    // The room is made at least `least` long before the first part.
    explicit TextRoom(std::string& room, std::size_t least = 4096) : room_(room) {
        if (room_.size() < least) room_.resize(least);
        at_ = room_.data();
        end_ = at_ + room_.size();
    }
    TextRoom(const TextRoom&) = delete;
    TextRoom& operator=(const TextRoom&) = delete;

    // The length of the text written so far, at the front of the room.
    std::size_t Length() const { return static_cast<std::size_t>(at_ - room_.data()); }

    void Put(std::string_view text) {
        Room(text.size());
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }
    void Put(char c) {
        Room(1);
        *at_++ = c;
    }
    void Repeat(char c, std::size_t count) {
        Room(count);
        std::memset(at_, c, count);
        at_ += count;
    }
    // At most `most` characters, put by `write`: it is given where they go and gives back where
    // they end.
    template <class Write> void PutAtMost(std::size_t most, Write&& write) {
        Room(most);
        at_ = write(at_);
    }

private:
    [[gnu::always_inline]] void Room(std::size_t n) {
        if (static_cast<std::size_t>(end_ - at_) < n) Grow(n);
    }
    [[gnu::noinline]] void Grow(std::size_t n) {
        const std::size_t used = Length();
        room_.resize(std::max(2 * room_.size(), used + n));
        at_ = room_.data() + used;
        end_ = room_.data() + room_.size();
    }

    std::string& room_;
    char* at_ = nullptr;
    char* end_ = nullptr;
};
