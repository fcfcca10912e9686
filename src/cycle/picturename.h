#pragma once
// What a camera picture's name tells: the moment of its readings. The camera names a picture
// "zqread" + yyyymmdd + one character + hhmm + two characters + its time zone + ".jpg"; the
// parts are counted from the end of the path, so the folder in front does not matter.
#include <cstdint>
#include <string>

struct NameTime {
    // AbsSeconds in standard time: "EDT" (exactly, upper case) is an hour ahead of it.
    int64_t Seconds = 0;
    // The tail holds a date (a year from 1901, a month of the twelve, a day of that month) and a
    // time (hours 0..23, minutes 0..59) in digits. When not, Seconds means nothing: such a
    // picture is set aside, never read.
    bool Readable = false;
};

// A file name of the input folder that the cycle takes as a camera picture: "zqread...jpg".
bool IsInputPictureName(const std::string& name);

// The reading time of the picture at `path`.
NameTime ReadingTimeOfName(const std::string& path);

// A picture waiting in the input folder, by its file name and its reading time.
struct WaitingPicture {
    std::string Name;
    NameTime Time;
};

// The order the cycle takes waiting pictures in: the earliest reading time first, equal times in
// the order of their names. Names without a readable time come after all others, in the order
// of their names: they cannot be placed among the camera's pictures, and put last they hold
// none of those up.
bool TakenBefore(const WaitingPicture& a, const WaitingPicture& b);
