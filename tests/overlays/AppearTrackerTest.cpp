#include <gtest/gtest.h>

#include "overlays/AppearTracker.h"

namespace nimbrel {
namespace {

const Uuid kBank = *Uuid::parse("5B1D0000-0000-4000-8000-000000000001");
const Uuid kDiary = *Uuid::parse("5B1D0000-0000-4000-8000-000000000002");
using Keys = std::set<AppearTracker::Key>;

TEST(AppearTracker, AnAppearanceIsActedOnOnceAndOnlyWhileItsProcessIsNew) {
    AppearTracker tracker;
    // The first check only learns the bindings; nothing of them is there yet.
    EXPECT_EQ(tracker.update({{kBank, {}}}, {}, 0), Keys{});
    // The application starts; its window shows two checks later.
    EXPECT_EQ(tracker.update({{kBank, {501}}}, {}, 10), Keys{});
    EXPECT_TRUE(tracker.isPending(10));
    EXPECT_EQ(tracker.update({{kBank, {501}}}, {{kBank, {501}}}, 10.6), (Keys{{kBank, 501}}));
    EXPECT_FALSE(tracker.isPending(10.6));
    EXPECT_EQ(tracker.update({{kBank, {501}}}, {{kBank, {501}}}, 15), Keys{}) << "only once";

    // Quit and relaunched under another process: a new appearance.
    EXPECT_EQ(tracker.update({{kBank, {}}}, {}, 20), Keys{});
    EXPECT_EQ(tracker.update({{kBank, {502}}}, {}, 25), Keys{});
    // Its window shows only after more than a minute: not acted on, and nothing pending.
    EXPECT_TRUE(tracker.isPending(85));
    EXPECT_FALSE(tracker.isPending(85.5));
    EXPECT_EQ(tracker.update({{kBank, {502}}}, {{kBank, {502}}}, 85.5), Keys{});
}

TEST(AppearTracker, ANewBindingARevealAndAResetAreDealtWith) {
    AppearTracker tracker;
    tracker.update({{kBank, {501}}}, {}, 0);
    // A binding made while its application runs designates a window the user is looking at.
    EXPECT_EQ(tracker.update({{kBank, {501}}, {kDiary, {601}}}, {{kDiary, {601}}}, 5), Keys{});
    // The user revealed a window that was hidden on appearing.
    EXPECT_EQ(tracker.update({{kBank, {501}}, {kDiary, {601}}}, {{kBank, {501}}}, 6),
              (Keys{{kBank, 501}}));
    tracker.markDone({kBank}, 501);
    EXPECT_EQ(tracker.update({{kBank, {501}}, {kDiary, {601}}}, {{kBank, {501}}}, 7), Keys{});

    AppearTracker primed;
    primed.reset({{kBank, {501}}});
    EXPECT_EQ(primed.update({{kBank, {501}}}, {{kBank, {501}}}, 0), Keys{});
    EXPECT_FALSE(primed.isPending(0));
}

}  // namespace
}  // namespace nimbrel
