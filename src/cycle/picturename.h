#pragma once
// What a camera picture's name tells: the moment of its readings. The camera names a picture
// "zqread" + yyyymmdd + one character + hhmm + two characters + its time zone + ".jpg"; the
// parts are counted from the end of the path, so the folder in front does not matter.
#include <cstdint>
#include <string>

struct NameTime {
    // AbsSeconds in standard time: "EDT" (exactly, upper case) is an hour ahead of it.
    int64_t Seconds = 0;
    // The date and the time of the tail are digits and the month is one of the twelve. When
    // not, Seconds is still what the picture's readings are stamped with, but it means nothing.
    bool Readable = false;
};

// The reading time of the picture at `path`.
NameTime ReadingTimeOfName(const std::string& path);

// A picture waiting in the input folder, by its file name and its reading time.
struct WaitingPicture {
    std::string Name;
    NameTime Time;
};

// The order the cycle takes waiting pictures in: the earliest reading time first, equal times in
// the order of their names. Names without a readable time come after all others, in the order
// of their names: they cannot be placed among the camera's pictures, and put last they keep
// those in time order.
bool TakenBefore(const WaitingPicture& a, const WaitingPicture& b);
