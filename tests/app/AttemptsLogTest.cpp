/*
 * Tests AttemptsLog over simulated user defaults. A stored log that cannot be read is copied to
 * the unreadable key at the first write, not when it is merely read, and a later unreadable log
 * never replaces that copy. A label that is not valid UTF-8 is still stored, with its bad byte
 * replaced.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/AttemptsLog.h"
#include "platform/sim/SimUserDefaults.h"

namespace nimbrel {
namespace {

// Gives "(none)" when the key holds nothing, so a failed comparison prints something readable.
std::string stored(sim::SimUserDefaults& defaults, const char* key) {
    return defaults.data(key).value_or("(none)");
}

TEST(AttemptsLog, AnUnreadableLogIsKeptAsideBeforeTheFirstWriteAndNeverWrittenOver) {
    // The second entry lacks a label and a reason, and the isEmpty check below shows that the
    // whole log is then treated as unreadable.
    const std::string first = R"([{"date":1,"label":"a","reason":"authFailed"},{"date":2}])";
    const std::string second = "\xff not json";
    sim::SimUserDefaults defaults;
    defaults.setData(AttemptsLog::kDefaultsKey, first);
    {
        AttemptsLog log(defaults);
        EXPECT_TRUE(log.isEmpty());
        // Reading alone changes nothing that is stored.
        EXPECT_FALSE(defaults.data(AttemptsLog::kUnreadableKey));
        log.record(10, "Bank — Accounts", AttemptReason::authFailed);
        EXPECT_EQ(stored(defaults, AttemptsLog::kUnreadableKey), first);
        log.record(11, "Bank — Cards", AttemptReason::blockedWithoutAuth);
        // A freshly made log reads back only the two new entries, so nothing from the unreadable
        // copy is merged in.
        EXPECT_EQ(AttemptsLog(defaults).entries().size(), 2u);
    }
    // A second unreadable log, followed by a write through clear, must leave the first copy in
    // place.
    defaults.setData(AttemptsLog::kDefaultsKey, second);
    AttemptsLog log(defaults);
    log.clear();
    EXPECT_EQ(stored(defaults, AttemptsLog::kUnreadableKey), first)
        << "the copy kept first may be the only one of older entries";
    EXPECT_EQ(stored(defaults, AttemptsLog::kDefaultsKey), "[]");
}

TEST(AttemptsLog, ALabelThatIsNotValidTextIsStillWritten) {
    sim::SimUserDefaults defaults;
    AttemptsLog log(defaults);
    // "\xc3" starts a two-byte UTF-8 sequence that never ends; it reads back as the Unicode
    // replacement character, and no copy is set aside as unreadable.
    log.record(5, "Bank \xc3", AttemptReason::authFailed);
    AttemptsLog reread(defaults);
    ASSERT_EQ(reread.entries().size(), 1u);
    EXPECT_EQ(reread.entries()[0].label, "Bank \xef\xbf\xbd");
    EXPECT_FALSE(defaults.data(AttemptsLog::kUnreadableKey));
}

}  // namespace
}  // namespace nimbrel
