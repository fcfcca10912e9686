#pragma once
// The auxiliary settings file: the extra sky condition in force and its remaining count of
// pictures, carried from one run to the next. Line 1 the condition text, line 2 the count
// (0..255, decimal); with no condition in force the file is empty. Lines end in a line feed.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

inline const std::string AuxSettingsFileName = "auxsettings.ini";

struct AuxSettings {
    std::string Condition; // as it stands in the file: nothing is trimmed
    uint8_t Count = 0;
};

// The file's text for a condition and its count.
std::string AuxSettingsText(const std::string& condition, uint8_t count);

// Replaces the file at path whole, through a temporary file renamed over it, so that a failed
// write leaves the previous file as it was. False (with the reason, also logged) when it
// cannot be written.
bool WriteAuxSettings(const std::string& path, const std::string& condition, uint8_t count,
                      std::string& why);

// Reads the file at path. Nothing when it does not exist, cannot be read or is empty.
// Otherwise the first line that is neither empty nor begins with "#" is the condition, the
// next such line the count. A count line that is missing, no whole number or outside 0..255
// is taken as 0 (or the nearer end of the range) with a warning in the log.
std::optional<AuxSettings> ReadAuxSettings(const std::string& path);

// Keeps the file in step with the extra sky condition in force, so that a start after a power
// cut (no Exit) finds the condition with the pictures it has left: Keep writes the file whenever
// the text it would hold differs from the one last written or found there, and, while a write
// has failed, at every call until one lands.
class AuxSettingsKeeper {
public:
    explicit AuxSettingsKeeper(std::string path) : path_(std::move(path)) {}

    // The file holds this condition now (as read at start): nothing to write for it.
    void Stored(const std::string& condition, uint8_t count);
    // Writes the condition when the file's text for it differs from the last one written, or
    // when the last write failed: a condition that never counts down changes nothing that
    // would write it later. A failure is logged once for each condition; the condition in force
    // is not touched. False when a write failed now.
    bool Keep(const std::string& condition, uint8_t count);

private:
    std::string path_;
    std::string text_;    // the text last written, found or tried
    bool behind_ = false; // the last write of text_ failed
};
