#pragma once
// The fields the journal and the waiting file are written in. Every field is written as its
// length, ":", its bytes and a line feed, so that no byte of a line or a path can be mistaken for
// the structure.
#include "model/profilelines.h"
#include "store/savelines.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace storefields {

inline void Put(std::string& out, const std::string& field) {
    out += std::to_string(field.size());
    out += ':';
    out += field;
    out += '\n';
}

inline void Put(std::string& out, uint64_t n) {
    Put(out, std::to_string(n));
}

inline void PutReal(std::string& out, double x) {
    char buf[64];
    // The shortest text that reads back as the same number.
    const auto r = std::to_chars(buf, buf + sizeof buf, x);
    Put(out, std::string(buf, r.ptr));
}

inline void Put(std::string& out, const FileIdentity& id) {
    Put(out, id.Exists ? 1 : 0);
    Put(out, id.Device);
    Put(out, id.Inode);
    Put(out, id.Size);
}

class Fields {
public:
    explicit Fields(std::string_view text) : text_(text) {}

    bool Get(std::string& field) {
        const std::size_t colon = text_.find(':', at_);
        if (colon == std::string::npos) {
            ranOut_ = text_.size() - at_ <= 19 &&
                      text_.substr(at_).find_first_not_of("0123456789") == std::string::npos;
            return false;
        }
        if (colon == at_ || colon - at_ > 19) return false;
        uint64_t size = 0;
        for (std::size_t i = at_; i < colon; ++i) {
            if (text_[i] < '0' || text_[i] > '9') return false;
            size = size * 10 + static_cast<uint64_t>(text_[i] - '0');
        }
        if (size > text_.size() - colon - 1 || text_.size() - colon - 1 - size < 1) {
            ranOut_ = true;
            return false;
        }
        if (text_[colon + 1 + size] != '\n') return false;
        field = std::string(text_.substr(colon + 1, size));
        at_ = colon + 2 + size;
        return true;
    }
    bool Get(uint64_t& n) {
        std::string field;
        if (!Get(field) || field.empty() || field.size() > 19) return false;
        n = 0;
        for (char c : field) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + static_cast<uint64_t>(c - '0');
        }
        return true;
    }
    bool GetSigned(int64_t& n) {
        std::string field;
        if (!Get(field) || field.empty()) return false;
        const auto r = std::from_chars(field.data(), field.data() + field.size(), n);
        return r.ec == std::errc() && r.ptr == field.data() + field.size();
    }
    bool GetReal(double& x) {
        std::string field;
        if (!Get(field) || field.empty()) return false;
        const auto r = std::from_chars(field.data(), field.data() + field.size(), x);
        return r.ec == std::errc() && r.ptr == field.data() + field.size();
    }
    bool Get(FileIdentity& id) {
        uint64_t exists = 0;
        if (!Get(exists) || exists > 1) return false;
        id.Exists = exists == 1;
        return Get(id.Device) && Get(id.Inode) && Get(id.Size);
    }
    // A count of what follows, bounded by what the text can hold.
    bool GetCount(uint64_t& n) { return Get(n) && n <= text_.size(); }
    bool AtEnd() const { return at_ == text_.size(); }
    // How far the fields read so far reach into the text.
    std::size_t At() const { return at_; }
    // The last field that failed was cut short by the end of the text.
    bool RanOut() const { return ranOut_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    bool ranOut_ = false;
};

// A line for a file as the program makes them: no control character (a tab may stand in one).
// One that holds a line feed would land as two lines, the second made up.
inline bool IsLine(const std::string& line) {
    return FirstControlCharacter(line) == std::string::npos;
}

inline bool GetLine(Fields& in, std::string& line) {
    return in.Get(line) && IsLine(line);
}

inline void Put(std::string& out, const LineOrigin& o) {
    Put(out, o.Location);
    Put(out, std::to_string(o.Time));
    Put(out, o.Archive ? 1 : 0);
}

inline bool Get(Fields& in, LineOrigin& o) {
    uint64_t archive = 0;
    if (!in.Get(o.Location) || !in.GetSigned(o.Time) || !in.Get(archive) || archive > 1)
        return false;
    o.Archive = archive == 1;
    return true;
}

// Lines with their origins, or, as the first kinds of files kept them, without.
inline void PutLines(std::string& out, const std::vector<FileLine>& lines, std::size_t from = 0) {
    Put(out, lines.size() - std::min(from, lines.size()));
    for (std::size_t i = from; i < lines.size(); ++i) {
        Put(out, lines[i].Path);
        Put(out, lines[i].Line);
        Put(out, lines[i].Origin);
    }
}

inline bool GetLines(Fields& in, std::vector<FileLine>& lines, bool withOrigins) {
    uint64_t n = 0;
    if (!in.GetCount(n)) return false;
    lines.clear();
    for (uint64_t i = 0; i < n; ++i) {
        FileLine l;
        if (!in.Get(l.Path) || !in.Get(l.Line) || (withOrigins && !Get(in, l.Origin))) return false;
        lines.push_back(std::move(l));
    }
    // They may be many, and are kept as long as they wait.
    lines.shrink_to_fit();
    return true;
}

// Whether lines read whole (GetLines) are all lines as the program makes them (IsLine).
inline bool AreLines(const std::vector<FileLine>& lines) {
    return std::all_of(lines.begin(), lines.end(),
                       [](const FileLine& l) { return IsLine(l.Line); });
}

// What a header names: which of the kinds the text is, -1 for none of them.
inline int KindOf(const std::string& text, std::initializer_list<const char*> headers) {
    int kind = 0;
    for (const char* h : headers) {
        const std::string header = std::string(h) + "\n";
        if (text.compare(0, header.size(), header) == 0) return kind;
        ++kind;
    }
    return -1;
}

} // namespace storefields
