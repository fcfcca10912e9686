// The plain kinds of the profile reader's lines: a switch, a text, a number of one of the
// kinds the keyword table names, each into its field with its comment block.
#include "model/profilenumbers.h"
#include "model/profilereadengine.h"
#include "model/zqodata.h"
#include "support/zefstring.h"

#include <cstdint>
#include <string>

bool ProfileKeywordReader::ReadByteStrict(uint8_t& Out, const char* What) {
    int64_t N = 0;
    if (!TryStrictWhole(Param_, 0, 255, N)) {
        Refuse(std::string(What) + " is not a whole number 0..255");
        return false;
    }
    Out = static_cast<uint8_t>(N);
    return true;
}

bool ProfileKeywordReader::ReadSlant(int8_t& Slant) {
    if (Param_.empty()) return true;
    int64_t N = 0;
    if (!TryStrictWhole(Param_, -128, 127, N)) {
        Refuse("the slant is not a whole number -128..127");
        return false;
    }
    // The older format gives zero slants by their own keywords; there 0 and below change nothing.
    if (Format_ == ProfileFormat::Older && N < 1) return true;
    Slant = static_cast<int8_t>(N);
    return true;
}

template <class Node, class Parent>
bool ProfileKeywordReader::ReadPlain(const ProfileKeyword<Node, Parent>& K, Node& N) {
    switch (K.Kind) {
    case KeywordKind::Flag:
        N.*K.Flag = true;
        break;
    case KeywordKind::Text:
        N.*K.Text = Param_;
        break;
    case KeywordKind::Calibration: {
        const double X = AtoR(Param_);
        if (X != 0) N.*K.Real = X;
        break;
    }
    case KeywordKind::Limit: {
        double X = 0;
        if (!TryStrictReal(Param_, X)) {
            Refuse(std::string(K.What) + " is not a number");
            return false;
        }
        N.*K.Real = X;
        break;
    }
    case KeywordKind::Byte:
        if (!ReadByteStrict(N.*K.Byte, K.What)) return false;
        break;
    case KeywordKind::Slant:
        if (!ReadSlant(N.*K.Slant)) return false;
        break;
    case KeywordKind::NoSlant:
        N.*K.Slant = 0;
        break;
    case KeywordKind::Own:
        return false;
    }
    if (K.Comments) N.*K.Comments = PendingComment;
    return true;
}

template bool ProfileKeywordReader::ReadPlain(const RootKeyword& K, OSMRootType& N);
template bool ProfileKeywordReader::ReadPlain(const LocationKeyword& K, OSMLocationType& N);
template bool ProfileKeywordReader::ReadPlain(const ValueKeyword& K, OSMValueType& N);
template bool ProfileKeywordReader::ReadPlain(const CharKeyword& K, OSMCharacterType& N);
