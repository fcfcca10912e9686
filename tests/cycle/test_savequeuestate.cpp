// The save queue's record of where it stands: transitions asked for out of order are refused and
// leave it as it was, and a record that breaks what must hold of it is told.
#include "store/savequeuestate.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Stage = SaveQueueState::Stage;
using Owner = SaveQueueState::Owner;

// What the record tells while a case runs, instead of failing the test.
class Told {
public:
    // Installs a handler that collects each message into said, and keeps what OnBroken hands back
    // so the destructor can put it back.
    Told() {
        before_ =
            SaveQueueState::OnBroken([this](const std::string& what) { said.push_back(what); });
    }
    // Putting the kept handler back ends the capture when the case's Told goes out of scope.
    ~Told() { SaveQueueState::OnBroken(before_); }
    std::vector<std::string> said;

private:
    SaveQueueState::BrokenFn before_;
};

// One refused call: Before brings a fresh record to a stage, Asked makes the call and returns its
// result, and At is the stage the record must still be at afterwards.
struct OutOfOrder {
    const char* Name;
    std::function<void(SaveQueueState&)> Before;
    std::function<bool(SaveQueueState&)> Asked;
    Stage At;
};

// For example, "HeldByAFlushDuringASave" reaches Saving through JournalWritten(Owner::Save), then
// HeldByFlush must return false and the stage must stay Saving.
const OutOfOrder Refused[] = {
    {"DroppedWithoutAJournal", [](SaveQueueState&) {},
     [](SaveQueueState& s) { return s.Dropped(); }, Stage::Idle},
    {"HeldByTheWaitingFileWithoutAJournal", [](SaveQueueState&) {},
     [](SaveQueueState& s) { return s.HeldByStore(); }, Stage::Idle},
    {"HeldByAFlushDuringASave", [](SaveQueueState& s) { s.JournalWritten(Owner::Save); },
     [](SaveQueueState& s) { return s.HeldByFlush("in/a.jpg"); }, Stage::Saving},
    {"RecoveringWhileASaveStands", [](SaveQueueState& s) { s.JournalWritten(Owner::Save); },
     [](SaveQueueState& s) { return s.Recovering(); }, Stage::Saving},
    {"AJournalOverOneTheWaitingFileHolds",
     [](SaveQueueState& s) {
         // Both steps must pass without a message, or the assertion after Before fails the case
         // before the refused call is made.
         s.Recovering();
         s.HeldByStore();
     },
     [](SaveQueueState& s) { return s.JournalWritten(Owner::Flush); }, Stage::StoreHeld},
    {"ClosedWithoutAJournal", [](SaveQueueState&) {}, [](SaveQueueState& s) { return s.Closed(); },
     Stage::Idle},
};

class QueueOutOfOrder : public ::testing::TestWithParam<OutOfOrder> {};

TEST_P(QueueOutOfOrder, IsRefusedOnceAndTheRecordStaysWhereItIs) {
    // The refusal must return false, produce exactly one message, and leave both the stage and
    // JournalOpen as they were.
    const OutOfOrder& c = GetParam();
    Told told;
    SaveQueueState s;
    c.Before(s);
    // This is checked before the refused call, so a message from the setup is never taken for the
    // refusal.
    ASSERT_TRUE(told.said.empty()) << told.said.front();
    const bool open = s.JournalOpen;
    EXPECT_FALSE(c.Asked(s));
    ASSERT_EQ(told.said.size(), 1u);
    // The message must hold the text refused at and a quote, followed by the name of the expected
    // stage, e.g. the name of Stage::Saving.
    EXPECT_NE(told.said.front().find(std::string("refused at \"") + SaveQueueState::Name(c.At)),
              std::string::npos)
        << told.said.front();
    // The stages are compared by their names, so a failure prints readable stage names.
    EXPECT_EQ(SaveQueueState::Name(s.At()), std::string(SaveQueueState::Name(c.At)));
    EXPECT_EQ(s.JournalOpen, open);
}

// Each case is named by its Name field, which must be unique and a valid test name.
INSTANTIATE_TEST_SUITE_P(Transitions, QueueOutOfOrder, ::testing::ValuesIn(Refused),
                         [](const ::testing::TestParamInfo<OutOfOrder>& info) {
                             return std::string(info.param.Name);
                         });

// From Recovering, a flush hold and then a store hold reach StoreHeld; the holds come off in
// reverse order, and Closed must return to Idle with RemoveAfter and CloseFailure both empty and
// no message said.
TEST(QueueRecord, TheHoldsAreLiftedInTheirOrderAndGoWithTheJournal) {
    Told told;
    SaveQueueState s;
    ASSERT_TRUE(s.Recovering());
    ASSERT_TRUE(s.HeldByFlush("in/a.jpg"));
    ASSERT_TRUE(s.HeldByStore());
    EXPECT_EQ(s.At(), Stage::StoreHeld);
    ASSERT_TRUE(s.StoreHoldLifted());
    EXPECT_EQ(s.At(), Stage::FlushHeld);
    // A close hold taken while the flush hold stands is accepted, but it does not move the stage.
    ASSERT_TRUE(s.HeldByClose("the input folder cannot be flushed"));
    EXPECT_EQ(s.At(), Stage::FlushHeld) << "the flush is lifted first";
    ASSERT_TRUE(s.Closed());
    EXPECT_EQ(s.At(), Stage::Idle);
    EXPECT_TRUE(s.RemoveAfter.empty());
    EXPECT_TRUE(s.CloseFailure.empty());
    EXPECT_TRUE(told.said.empty()) << told.said.front();
}

// A record the queue left broken, and what is told of it.
struct Broken {
    const char* Name;
    std::function<void(SaveQueueState&)> Break;
    const char* Said;
};

// The breaches: one waiting line with Stored at 2; two lines with Stored at 1; Kept set while
// Serial is 0; and RemoveAfter set with no hold.
const Broken Breaches[] = {
    {"MoreStoredThanWait",
     [](SaveQueueState& s) {
         s.Lines = {{"a.txt", "1"}};
         s.Stored = 2;
     },
     "holds more of the lines"},
    {"StoredButOnlyInPart",
     [](SaveQueueState& s) {
         s.Lines = {{"a.txt", "1"}, {"a.txt", "2"}};
         s.Stored = 1;
     },
     "only some of them"},
    {"KeptWithoutAFile",
     [](SaveQueueState& s) {
         s.Serial = 0;
         s.Kept.emplace();
     },
     "does not stand"},
    {"APictureToRemoveWithoutAHold", [](SaveQueueState& s) { s.RemoveAfter = "in/a.jpg"; },
     "without one"},
};

class QueueBroken : public ::testing::TestWithParam<Broken> {};

// Only the first message is matched, so further messages at the same transition do not fail the
// case.
TEST_P(QueueBroken, IsToldAtTheNextTransition) {
    const Broken& c = GetParam();
    Told told;
    SaveQueueState s;
    // Every case starts from the same record, so the cases differ only in what Break changes.
    s.Serial = s.LastSerial = 1;
    s.Changed = false;
    s.Stored = 0;
    c.Break(s);
    // StoreFailed is the transition at which the broken record is checked; its result is ignored.
    s.StoreFailed("no room");
    ASSERT_FALSE(told.said.empty());
    EXPECT_NE(told.said.front().find(c.Said), std::string::npos) << told.said.front();
}

INSTANTIATE_TEST_SUITE_P(Invariants, QueueBroken, ::testing::ValuesIn(Breaches),
                         [](const ::testing::TestParamInfo<Broken>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
