/*
 * Turns a valid-map definition into the numbered entries of a character. The entries fill slots
 * 1..ValidCnt, and dropped entries are counted and warned about. One overload writes through
 * OSMRoot indexes. The other takes a character record and also keeps the definition text.
 * ReadDefaultValidMap sets DefaultValidMap from the first line of a file.
 */
#include "model/validmap.h"

#include "model/profilelines.h"
#include "support/logger.h"
#include "support/regularfile.h"
#include "support/zefstring.h"

namespace {

// Only one quote is removed at each end. ValidCnt restarts at 0, so earlier entries above the new
// count stay in their slots but are not counted.
bool ParseValidMap(OSMCharacterType& OChar, std::string S) {
    if (!S.empty() && S.front() == '\'') S.erase(0, 1);
    if (!S.empty() && S.back() == '\'') S.pop_back();

    OChar.ValidCnt = 0;
    int beyondLimit = 0;
    bool whole = true;
    while (!S.empty()) {
        const std::string entry = SToken(',', S);
        // Once 100 entries are stored, the rest are only counted. With 103 entries, 100 are kept
        // and the warning says the last 3 were dropped.
        if (OChar.ValidCnt == MaxValidMaps) {
            ++beyondLimit;
            continue;
        }
        std::string output = entry;
        const std::string pattern = SToken('=', output);
        uint8_t value = 0;
        // A dropped pattern does not advance ValidCnt, so the next entry takes its slot.
        if (!TryAtoB(pattern, value)) {
            Warn("Valid map entry \"" + entry + "\" dropped: its pattern is over 255");
            whole = false;
            continue;
        }
        ++OChar.ValidCnt;
        OSMValidMapType& e = OChar.OSMValidMaps[OChar.ValidCnt];
        e.Value = value;
        // "7=$" stores Value 7 with an empty Output.
        e.Output = output == "$" ? std::string() : output;
    }
    if (beyondLimit > 0) {
        Warn("Valid map has more than " + N2S(MaxValidMaps) + " entries: the last " +
             N2S(beyondLimit) + " dropped");
        whole = false;
    }
    return whole;
}

} // namespace

bool LoadOSMValidMap(uint8_t L, uint8_t V, uint8_t C, const std::string& S) {
    return ParseValidMap(OSMRoot.OSMLocations[L].OSMValues[V].OSMChars[C], S);
}

bool LoadOSMValidMap(OSMCharacterType& OChar, const std::string& S) {
    OChar.OSMValidMapsDef = S;
    return ParseValidMap(OChar, S);
}

void ReadDefaultValidMap(const std::filesystem::path& File) {
    RegularFileReader in(File.string());
    if (in.Missing()) return;
    std::string line;
    if (in) {
        // A byte order mark is skipped so that it does not become part of the map text.
        SkipByteOrderMark(in);
        ReadTextLine(in, line);
    }
    // Hitting end of file alone is no failure. An empty file therefore sets DefaultValidMap to the
    // empty line.
    if (!in && !in.eof()) {
        // Keeping the map in force is the safe choice: the file is only a convenience.
        Warn("Default valid map \"" + File.string() + "\" cannot be read" +
             (in.Why().empty() ? std::string() : " (" + in.Why() + ")") + "; it is not used");
        return;
    }
    DefaultValidMap = line;
}
