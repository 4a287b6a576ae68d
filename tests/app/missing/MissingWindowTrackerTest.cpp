/*
 * Tests MissingWindowTracker, whose update takes the ids missing now and the current time in
 * seconds and returns those missing for at least 600 seconds, and whose postpone restarts the wait
 * of the given ids.
 */
#include <gtest/gtest.h>

#include "app/missing/MissingWindowTracker.h"

namespace nimbrel {
namespace {

const Uuid kDiary = *Uuid::parse("8A1F6C1E-0000-4000-8000-000000000001");
const Uuid kLetters = *Uuid::parse("8A1F6C1E-0000-4000-8000-000000000002");

TEST(MissingWindowTracker, OverdueAtTenMinutesNotBeforeAndForgottenOnceBack) {
    MissingWindowTracker tracker;
    // Diary is missing from 1000, so it is due at 1600; Letters, missing from 1599, is due at
    // 2199.
    EXPECT_TRUE(tracker.update({kDiary}, 1000).empty());
    EXPECT_TRUE(tracker.update({kDiary, kLetters}, 1599).empty()) << "599 s is not yet";
    EXPECT_EQ(tracker.update({kDiary, kLetters}, 1600), std::set<Uuid>{kDiary});
    // Back for one tick: the wait starts over.
    EXPECT_TRUE(tracker.update({kLetters}, 1605).empty());
    EXPECT_EQ(tracker.since().count(kDiary), 0u);
    EXPECT_EQ(tracker.update({kDiary, kLetters}, 1610), std::set<Uuid>{});
    // At 2209 only Letters is due; Diary's wait restarted at 1610, so it is due at 2210, one
    // second later.
    EXPECT_EQ(tracker.update({kDiary, kLetters}, 2209), std::set<Uuid>{kLetters});
    EXPECT_EQ(tracker.update({kDiary, kLetters}, 2210), (std::set<Uuid>{kDiary, kLetters}));
}

TEST(MissingWindowTracker, PostponingRestartsTheWaitOfThoseOnly) {
    MissingWindowTracker tracker;
    tracker.update({kDiary}, 0);
    tracker.update({kDiary, kLetters}, 300);
    ASSERT_EQ(tracker.update({kDiary, kLetters}, 600), std::set<Uuid>{kDiary});
    // Diary's wait restarts at 600, so it is due at 1200, while Letters, missing from 300, is due
    // at 900.
    tracker.postpone({kDiary}, 600);
    EXPECT_EQ(tracker.update({kDiary, kLetters}, 900), std::set<Uuid>{kLetters});
    EXPECT_EQ(tracker.update({kDiary, kLetters}, 1200), (std::set<Uuid>{kDiary, kLetters}));
}

}  // namespace
}  // namespace nimbrel
