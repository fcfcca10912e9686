#pragma once
#include <array>
#include <memory>
#include <stdexcept>
#include <string>

// Raised when an index passes one of the tree's fixed bounds. It ends the
// operation in progress; the window layer reports it and the program goes on.
class BoundError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// The place of index i in an array indexed Lo..Hi; an index outside is refused.
template <int Lo, int Hi> std::size_t BoundIndex(int i) {
    if (i < Lo || i > Hi)
        throw BoundError("index " + std::to_string(i) + " outside " + std::to_string(Lo) + ".." +
                         std::to_string(Hi));
    return static_cast<std::size_t>(i - Lo);
}

// Fixed-size array indexed Lo..Hi with every access checked.
template <class T, int Lo, int Hi> class BArray {
public:
    static constexpr int Low = Lo;
    static constexpr int High = Hi;
    static constexpr bool InRange(int i) { return i >= Lo && i <= Hi; }

    T& operator[](int i) { return items_[Index(i)]; }
    const T& operator[](int i) const { return items_[Index(i)]; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    static std::size_t Index(int i) { return BoundIndex<Lo, Hi>(i); }
    std::array<T, Hi - Lo + 1> items_{};
};

// Heap-held records owned by their slot (a location's values and history).
// Reaching a released slot is refused like a bound error.
template <class T, int Lo, int Hi> class BOwned {
public:
    static constexpr bool InRange(int i) { return i >= Lo && i <= Hi; }

    T& operator[](int i) { return *Get(i); }
    const T& operator[](int i) const { return *Get(i); }
    bool Held(int i) const { return InRange(i) && slots_[i - Lo] != nullptr; }
    void Renew(int i) { slots_.at(Index(i)) = std::make_unique<T>(); }
    void Release(int i) { slots_.at(Index(i)).reset(); }
    void ReleaseAll() {
        for (auto& s : slots_)
            s.reset();
    }

private:
    static std::size_t Index(int i) { return BoundIndex<Lo, Hi>(i); }
    T* Get(int i) const {
        T* p = slots_[Index(i)].get();
        if (!p) throw BoundError("record " + std::to_string(i) + " has been released");
        return p;
    }
    std::array<std::unique_ptr<T>, Hi - Lo + 1> slots_{};
};

// A text of at most 255 characters: longer assignments are cut.
class Str255 {
public:
    Str255() = default;
    Str255(const std::string& s) : s_(Cut(s)) {}
    Str255(const char* s) : s_(Cut(s ? std::string(s) : std::string())) {}
    Str255& operator=(const std::string& s) {
        s_ = Cut(s);
        return *this;
    }
    Str255& operator=(const char* s) { return *this = std::string(s ? s : ""); }

    operator const std::string&() const { return s_; }
    const std::string& str() const { return s_; }
    const char* c_str() const { return s_.c_str(); }
    bool empty() const { return s_.empty(); }
    std::size_t size() const { return s_.size(); }
    std::size_t length() const { return s_.size(); }
    char operator[](std::size_t i) const { return s_[i]; }

    friend bool operator==(const Str255& a, const Str255& b) { return a.s_ == b.s_; }
    friend bool operator==(const Str255& a, const std::string& b) { return a.s_ == b; }
    friend bool operator==(const Str255& a, const char* b) { return a.s_ == b; }
    friend std::string operator+(const Str255& a, const std::string& b) { return a.s_ + b; }
    friend std::string operator+(const std::string& a, const Str255& b) { return a + b.s_; }
    friend std::string operator+(const Str255& a, const char* b) { return a.s_ + b; }
    friend std::string operator+(const char* a, const Str255& b) { return a + b.s_; }

private:
    static std::string Cut(std::string s) {
        if (s.size() > 255) s.resize(255);
        return s;
    }
    std::string s_;
};
