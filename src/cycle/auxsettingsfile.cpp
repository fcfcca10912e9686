/*
 * Turns the extra sky condition and its count into the file's text, writes that text whole through
 * WriteFileAtomic, reads it back at start, and keeps it in step during a run. AuxSettingsText is
 * the one form that both the writers and the keeper compare. The keeper remembers the last text
 * and whether its write failed. Stored should be given what was read at start before any Keep;
 * otherwise the first Keep with a condition writes it even when the file already holds it.
 */
#include "cycle/auxsettingsfile.h"

#include "cycle/skyentry.h"
#include "model/profilelines.h"
#include "support/atomicfile.h"
#include "support/logger.h"
#include "support/regularfile.h"

// Any count gives empty text when there is no condition: ("", 5) gives "", and ("Fog", 12) gives
// "Fog\n12\n". unsigned{count} prints the byte as a number, not as a character.
std::string AuxSettingsText(const std::string& condition, uint8_t count) {
    if (condition.empty()) return {};
    return condition + "\n" + std::to_string(unsigned{count}) + "\n";
}

bool WriteAuxSettings(const std::string& path, const std::string& condition, uint8_t count,
                      std::string& why) {
    return WriteFileAtomic(path, AuxSettingsText(condition, count), &why);
}

std::optional<AuxSettings> ReadAuxSettings(const std::string& path) {
    RegularFileReader in(path);
    // A file that is missing gives nothing silently; one that exists but cannot be read is warned
    // about.
    if (!in) {
        if (!in.Missing())
            Warn(path + ": cannot be read (" + in.Why() + "); no extra sky condition restored");
        return std::nullopt;
    }
    // An empty file is how the program stores "no condition", so it is not read further.
    if (in.peek() == std::istream::traits_type::eof()) return std::nullopt;

    AuxSettings settings;
    ReadLnValid(in, settings.Condition);
    std::string countLine;
    // hasCount tells a missing count line from one that holds no number, but only for the
    // warning's wording.
    const bool hasCount = ReadLnValid(in, countLine);
    switch (ReadSkyCount(countLine, settings.Count)) {
    case CountReading::Fits:
        break;
    case CountReading::NotANumber:
        // With no condition there is nothing for a count to keep in force.
        if (hasCount || !settings.Condition.empty())
            Warn(path + ": the count \"" + countLine + "\" is " +
                 (hasCount ? "not a whole number" : "missing") + "; taken as 0");
        break;
    // ReadSkyCount has already put the nearer end of the range into Count, and the warning reports
    // that value.
    case CountReading::Capped:
        Warn(path + ": the count " + countLine + " is outside 0..255; taken as " +
             std::to_string(unsigned{settings.Count}));
        break;
    }
    return settings;
}

// Records the text without writing, so a following Keep with the same condition and count writes
// nothing.
void AuxSettingsKeeper::Stored(const std::string& condition, uint8_t count) {
    text_ = AuxSettingsText(condition, count);
}

bool AuxSettingsKeeper::Keep(const std::string& condition, uint8_t count) {
    std::string text = AuxSettingsText(condition, count);
    const bool again = text == text_;
    if (again && !behind_) return true;
    text_ = std::move(text);
    // WriteFileAtomic logs why, the first time for each text.
    if (WriteFileAtomic(path_, text_, nullptr,
                        again ? WriteFailure::Quiet : WriteFailure::Logged)) {
        if (behind_) Info(path_ + " is written again: it holds the extra sky condition in force");
        behind_ = false;
        return true;
    }
    // While behind_ is set, every later Keep tries again, even when the text is unchanged.
    behind_ = true;
    if (again) return false;
    if (condition.empty())
        Error(path_ + " is behind: no extra sky condition is in force, but a start without Exit "
                      "would find the one the file still holds");
    else
        Error(path_ + " is behind: the extra sky condition \"" + condition + "\" with " +
              std::to_string(unsigned{count}) +
              " picture(s) left stays in force, but a start without Exit would not find it");
    return false;
}
