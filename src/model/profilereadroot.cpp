// The profile reader's lines of the root: the program's own settings and the log's.
#include "model/profilenumbers.h"
#include "model/profilereadengine.h"
#include "model/zqodata.h"
#include "support/logger.h"

#include <cstdint>
#include <string>

// Plain kinds go through ReadPlain. The history trace is written only when ReadPlain took the
// UseHistory line, not when it refused it.
void ProfileKeywordReader::HandleRoot(const RootKeyword& K) {
    OSMRootType& R = OSMRoot;
    if (K.Kind != KeywordKind::Own) {
        if (ReadPlain(K, R) && K.Id == KeywordId::UseHistory)
            Trace("dalmir profile specifies to use the history module.");
        return;
    }
    const std::string& PC = PendingComment;
    switch (K.Id) {
    case KeywordId::LogDebugLevel: {
        int64_t N = 0;
        // The range 0..127 keeps the level within int8_t for SetDebugLevel. The level is applied
        // to the logger at once, so the rest of this read already logs at it.
        if (!TryStrictWhole(Param_, 0, 127, N)) {
            Refuse("the log level is not a whole number 0..127");
            return;
        }
        R.LogDebugLevel = static_cast<uint8_t>(N);
        R.LogDebugLevelComments = PC;
        SetDebugLevel(static_cast<int8_t>(N));
        break;
    }
    case KeywordId::LogAnnounce:
        // Only the exact "Yes" switches announcements on; "yes", "YES" or any other text switches
        // them off.
        R.LogAnnounce = Param_ == "Yes";
        R.LogAnnounceComments = PC;
        SetAnnouncements(R.LogAnnounce);
        break;
    default:
        break;
    }
}
