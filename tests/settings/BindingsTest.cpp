/*
 * Tests how window bindings match live windows and build their labels, and how the settings store
 * designates, locks, widens, narrows and removes bindings and allowed apps. Store tests get a
 * store from StoreFixture's makeStore. They queue answers with auth.next and read back the
 * question each request asked from auth.reasons, plus the bytes stored under the defaults key.
 * Turning a lock off, narrowing a locked whole-app binding and removing locked bindings ask for
 * authentication; turning a lock on and widening do not, in every case shown. A small workspace
 * fake and a simulated disk drive the rule for when an app counts as missing.
 */
#include "StoreFixture.h"
#include "platform/sim/SimAppPresence.h"
#include "settings/AppPresence.h"

namespace nimbrel::test {
namespace {

// The shared base for the match table: bundle id, app name and title set, every other field left
// at its default. Rows that need more copy it through with() and change one field.
WindowBinding safariBank() {
    WindowBinding b;
    b.bundleID = "com.apple.Safari";
    b.appName = "Safari";
    b.title = "Bank";
    return b;
}

// One table row. The live window is written as {{bundle, app name}, window number, title}, and
// name becomes the row's test suffix through the name generator at the end of the instantiation.
struct MatchCase {
    const char* name;
    WindowBinding binding;
    LiveWindow window;
    bool matches;
};

class BindingMatching : public ::testing::TestWithParam<MatchCase> {};

// Each row calls binding.matches(window) and compares the result with the expected flag, so the
// rule under test is entirely in the table below.
TEST_P(BindingMatching, ApplicationThenNumberBeforeTitle) {
    EXPECT_EQ(GetParam().binding.matches(GetParam().window), GetParam().matches);
}

// The binding is taken by value, so the lambda edits a copy and safariBank() stays the same base
// for every row.
WindowBinding with(WindowBinding b, std::function<void(WindowBinding&)> edit) {
    edit(b);
    return b;
}

// Traced rows: a binding numbered 10 fails against a window reporting 11 despite an equal title,
// and passes against 10 with a different title. A window reporting no number, or 0, falls back to
// comparing titles, case-sensitively. wholeApp ignores number and title. A binding without bundle
// id compares app names, while an app without bundle never matches a binding that has one.
INSTANTIATE_TEST_SUITE_P(
    Rules, BindingMatching,
    ::testing::Values(
        MatchCase{
            "sameTitleNoNumbers", safariBank(), {{"com.apple.Safari", "Safari"}, {}, "Bank"}, true},
        MatchCase{"titleIsCaseSensitive",
                  safariBank(),
                  {{"com.apple.Safari", "Safari"}, {}, "bank"},
                  false},
        MatchCase{
            "otherBundle", safariBank(), {{"org.mozilla.firefox", "Safari"}, {}, "Bank"}, false},
        MatchCase{"appWithoutBundleNeverMatchesABundle",
                  safariBank(),
                  {{std::nullopt, "Safari"}, {}, "Bank"},
                  false},
        MatchCase{"numberDecidesOverEqualTitle",
                  with(safariBank(), [](auto& b) { b.windowNumber = 10; }),
                  {{"com.apple.Safari", "Safari"}, 11, "Bank"},
                  false},
        MatchCase{"equalNumberOverDifferentTitle",
                  with(safariBank(), [](auto& b) { b.windowNumber = 10; }),
                  {{"com.apple.Safari", "Safari"}, 10, "Bank — Statement"},
                  true},
        MatchCase{"unreportedNumberFallsBackToTitle",
                  with(safariBank(), [](auto& b) { b.windowNumber = 10; }),
                  {{"com.apple.Safari", "Safari"}, std::nullopt, "Bank"},
                  true},
        MatchCase{"zeroCountsAsUnreported",
                  with(safariBank(), [](auto& b) { b.windowNumber = 10; }),
                  {{"com.apple.Safari", "Safari"}, 0, "Bank"},
                  true},
        MatchCase{"wholeAppIgnoresWindow",
                  with(safariBank(), [](auto& b) { b.wholeApp = true; }),
                  {{"com.apple.Safari", "Safari"}, 99, "Other"},
                  true},
        MatchCase{"noBundleMatchesByName",
                  with(safariBank(), [](auto& b) { b.bundleID.reset(); }),
                  {{std::nullopt, "Safari"}, {}, "Bank"},
                  true},
        MatchCase{"renamedAppBreaksANameMatch",
                  with(safariBank(), [](auto& b) { b.bundleID.reset(); }),
                  {{std::nullopt, "Safari Beta"}, {}, "Bank"},
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// label(en) gives app and title joined by a dash, just the app when the title is empty, and cuts a
// 70-character title to its first 50 plus an ellipsis. The keys localizer, built on null, prints
// the key with its argument in braces, which shows a whole-app label keeping all 70 characters of
// the name.
TEST(BindingLabel, SingleWindowLabelsAreCutWholeAppLabelsNever) {
    Localizer keys(nullptr);
    BundledStrings english;
    Localizer en(&english);
    WindowBinding b = safariBank();
    EXPECT_EQ(b.label(en), "Safari — Bank");
    b.title = "";
    EXPECT_EQ(b.label(en), "Safari");
    b.title = std::string(70, 't');
    std::string label = b.label(en);
    EXPECT_EQ(label, "Safari — " + std::string(50, 't') + "…");
    b.wholeApp = true;
    b.appName = std::string(70, 'a');
    EXPECT_EQ(b.label(keys), "{window.label.wholeApp|" + std::string(70, 'a') + "}");
}

// designate returns the id of a binding that already matches instead of adding one. The same app
// and title with no number therefore resolves to the first binding, and the store still holds
// exactly one.
TEST_F(StoreFixture, TheFirstBindingInOrderMatchesTwoWindowsWithTheSameTitle) {
    auto store = makeStore();
    Uuid first = store->designate({{"com.a", "A"}, std::nullopt, "Doc"});
    store->updateTitle(first, "Doc");  // unchanged: no write needed, no harm
    // A second designation of a same-titled window finds the first binding.
    EXPECT_EQ(store->designate({{"com.a", "A"}, std::nullopt, "Doc"}), first);
    EXPECT_EQ(store->bindings().get().size(), 1u);
    EXPECT_EQ(store->bindingMatching({{"com.a", "A"}, std::nullopt, "Doc"})->id, first);
}

TEST_F(StoreFixture, DesignatingTwiceAdoptsTheNumberAndAddsNothing) {
    auto store = makeStore();
    int announced = 0;
    store->onShortcutsChanged = [&] { ++announced; };
    // The first designation adds a binding with no window number and announces a shortcut change
    // once.
    Uuid id = store->designate({{"com.apple.Safari", "Safari"}, std::nullopt, "Bank"});
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(store->binding(id)->windowNumber, std::nullopt);
    // A matching window that now reports 321 gets its number stored on the existing binding and
    // written to the stored document, with no second announcement.
    EXPECT_EQ(store->designate({{"com.apple.Safari", "Safari"}, 321, "Bank"}), id);
    EXPECT_EQ(store->bindings().get().size(), 1u);
    EXPECT_EQ(store->binding(id)->windowNumber, 321u);
    EXPECT_EQ(storedDocument()["bindings"][0]["windowNumber"], 321);
    EXPECT_EQ(announced, 1) << "adopting a number is no shortcut change";

    // addLockedBinding returns false when a binding already matches that window, and it does not
    // lock the existing one.
    EXPECT_FALSE(store->addLockedBinding({{"com.apple.Safari", "Safari"}, 321, "Bank"}));
    EXPECT_FALSE(store->binding(id)->locked);
    // With neither bundle nor name, the added binding is locked, its appName falls back to "App",
    // and the change is announced a second time.
    EXPECT_TRUE(store->addLockedBinding({{std::nullopt, std::nullopt}, 5, "Untitled"}));
    EXPECT_EQ(announced, 2);
    const auto& added = store->bindings().get().back();
    EXPECT_TRUE(added.locked);
    EXPECT_EQ(added.appName, "App");
    EXPECT_EQ(added.bundleID, std::nullopt);
}

TEST_F(StoreFixture, TurningALockOffAsksAndTurningItOnDoesNot) {
    auto store = makeStore();
    Uuid id = store->designate({{"com.bank", "Bank"}, 7, "Account"});
    ShortcutTarget window = ShortcutTarget::window(id);
    // Turning a lock on applies at once and asks nothing.
    store->requestSetLocked(true, window);
    EXPECT_TRUE(store->isLocked(window));
    EXPECT_TRUE(auth.reasons.empty());

    // Turning it off asks with the turnOffLock reason and applies only on a true answer: the
    // refused first try leaves it locked, and both tries record their reason.
    auth.next(false);
    store->requestSetLocked(false, window);
    EXPECT_TRUE(store->isLocked(window));
    auth.next(true);
    store->requestSetLocked(false, window);
    EXPECT_FALSE(store->isLocked(window));
    EXPECT_EQ(auth.reasons,
              (std::vector<std::string>(2, strings.text(StringKey{"auth.reason.turnOffLock"}))));

    // The focused target sets lockFocused, which leaves the all target unlocked.
    store->requestSetLocked(true, ShortcutTarget::fixed(ShortcutTarget::Kind::focused));
    EXPECT_TRUE(store->lockFocused().get());
    EXPECT_FALSE(store->isLocked(ShortcutTarget::fixed(ShortcutTarget::Kind::all)));
}

// Turning off a lock that is off weakens nothing: nobody is asked and nothing is written, for
// the focused-window shortcut, a binding, and an id no binding has.
TEST_F(StoreFixture, ALockAlreadyAsAskedAsksNothingAndSavesNothing) {
    auto store = makeStore();
    Uuid id = store->designate({{"com.bank", "Bank"}, 7, "Account"});
    // Snapshot of the stored bytes, compared once both the asking path and the direct setter have
    // run for every target.
    auto before = defaults.data(SettingsStore::kDefaultsKey);
    for (const ShortcutTarget& target :
         {ShortcutTarget::fixed(ShortcutTarget::Kind::focused), ShortcutTarget::window(id),
          ShortcutTarget::window(Uuid{})}) {
        store->requestSetLocked(false, target);
        store->setLocked(false, target);
    }
    EXPECT_TRUE(auth.reasons.empty());
    EXPECT_EQ(defaults.data(SettingsStore::kDefaultsKey), before);
}

// Setting wholeApp on a locked binding widens it without a question. Clearing it asks with the
// narrowWholeApp reason, so a refusal keeps wholeApp and a later acceptance clears it.
TEST_F(StoreFixture, WideningALockedBindingIsFreeNarrowingItAsks) {
    auto store = makeStore();
    Uuid id = store->designate({{"com.bank", "Bank"}, 7, "Account"});
    store->setLocked(true, ShortcutTarget::window(id));
    store->toggleWholeApp(id);
    EXPECT_TRUE(store->binding(id)->wholeApp);
    EXPECT_TRUE(auth.reasons.empty());

    auth.next(false);
    store->toggleWholeApp(id);
    EXPECT_TRUE(store->binding(id)->wholeApp);
    auth.next(true);
    store->toggleWholeApp(id);
    EXPECT_FALSE(store->binding(id)->wholeApp);
    EXPECT_EQ(auth.reasons.back(), strings.text(StringKey{"auth.reason.narrowWholeApp"}));
}

TEST_F(StoreFixture, NarrowingAppliesOnlyIfTheBindingIsStillWholeAppWhenTheAnswerComes) {
    SettingsStore::Completion pending;
    SettingsStore::Services services{defaults, strings, sound, keyMonitor, layout};
    // This authenticate keeps the completion instead of answering, so the question stays open
    // while the test changes the binding under it.
    services.authenticate = [&](const std::string&, SettingsStore::Completion done) {
        pending = std::move(done);
    };
    auto store = std::make_unique<SettingsStore>(std::move(services));
    Uuid id = store->designate({{"com.bank", "Bank"}, 7, "Account"});
    store->setLocked(true, ShortcutTarget::window(id));
    store->toggleWholeApp(id);  // widen
    store->toggleWholeApp(id);  // narrowing asks
    ASSERT_TRUE(pending);
    // Unlocking and then narrowing directly, before the answer, clears wholeApp at once; the late
    // true answer must find it already false and leave it so.
    store->setLocked(false, ShortcutTarget::window(id));
    store->toggleWholeApp(id);  // unlocked now: narrows at once
    EXPECT_FALSE(store->binding(id)->wholeApp);
    pending(true);
    EXPECT_FALSE(store->binding(id)->wholeApp) << "the late answer must not flip it back";

    // An answer that arrives after the store is gone changes nothing and does not crash.
    store->setLocked(true, ShortcutTarget::window(id));
    store->toggleWholeApp(id);
    store->toggleWholeApp(id);
    // The store is destroyed with a question still open, and the saved completion is called
    // afterwards.
    store.reset();
    pending(true);
}

// answer is empty for rows that expect no question; removed is the single value the completion
// must report.
struct RemovalCase {
    const char* name;
    std::vector<bool> locked;    // one per binding; all are removed together
    std::optional<bool> answer;  // the authentication answer when one is asked for
    bool removed;
};

class RemoveMissing : public StoreFixture, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemoveMissing, AsksOnceWhenAnyIsLockedAndRemovesAllOrNone) {
    auto store = makeStore();
    std::set<Uuid> ids;
    // One binding per flag, locked as the flag says, with numbers 1, 2, 3 and titles W0, W1, W2 so
    // that designate never folds two of them into one binding.
    for (std::size_t i = 0; i < GetParam().locked.size(); ++i) {
        Uuid id = store->designate(
            {{"com.app", "App"}, static_cast<WindowNumber>(i + 1), "W" + std::to_string(i)});
        store->setLocked(GetParam().locked[i], ShortcutTarget::window(id));
        ids.insert(id);
    }
    // A binding outside the set, which must survive every row.
    Uuid kept = store->designate({{"com.other", "Other"}, 99, "Kept"});
    if (GetParam().answer) {
        auth.next(*GetParam().answer);
    }
    std::vector<bool> reported;
    store->removeMissing(ids, [&](bool ok) { reported.push_back(ok); });
    EXPECT_EQ(auth.reasons.size(), GetParam().answer ? 1u : 0u);
    EXPECT_EQ(reported, std::vector<bool>{GetParam().removed});
    // Success leaves only the kept binding; refusal leaves all n + 1. Three with one locked and
    // refused leaves 4, and the empty set asks nothing and leaves 1.
    std::size_t expected = GetParam().removed ? 1 : ids.size() + 1;
    EXPECT_EQ(store->bindings().get().size(), expected);
    EXPECT_TRUE(store->binding(kept));
}

INSTANTIATE_TEST_SUITE_P(
    Sets, RemoveMissing,
    ::testing::Values(RemovalCase{"oneOfThreeLockedAccepted", {false, true, false}, true, true},
                      RemovalCase{"oneOfThreeLockedRefused", {false, true, false}, false, false},
                      RemovalCase{"noneLocked", {false, false}, std::nullopt, true},
                      RemovalCase{"emptySet", {}, std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused answer keeps the locked binding and reports false, and an accepted one removes it and
// reports true. A third request for an id that is gone reports false without asking, so only two
// reasons are recorded.
TEST_F(StoreFixture, RemovingALockedBindingAsksFirst) {
    auto store = makeStore();
    Uuid id = store->designate({{"com.bank", "Bank"}, 7, "Account"});
    store->setLocked(true, ShortcutTarget::window(id));
    std::vector<bool> reported;
    auth.next(false);
    store->requestRemoveBinding(id, [&](bool ok) { reported.push_back(ok); });
    EXPECT_TRUE(store->binding(id));
    auth.next(true);
    store->requestRemoveBinding(id, [&](bool ok) { reported.push_back(ok); });
    EXPECT_FALSE(store->binding(id));
    store->requestRemoveBinding(id, [&](bool ok) { reported.push_back(ok); });
    EXPECT_EQ(reported, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(auth.reasons, (std::vector<std::string>(
                                2, strings.text(StringKey{"auth.reason.removeLockedBinding"}))));
}

TEST_F(StoreFixture, KeepMissingAndAllowedApps) {
    auto store = makeStore();
    Uuid a = store->designate({{"com.a", "A"}, 1, "One"});
    Uuid b = store->designate({{"com.b", "B"}, 2, "Two"});
    // Only the listed binding gets keepWhenMissing; the other binding keeps its default of false.
    store->keepMissing({b, Uuid{}});
    EXPECT_FALSE(store->binding(a)->keepWhenMissing);
    EXPECT_TRUE(store->binding(b)->keepWhenMissing);

    // Allowed apps are keyed by bundle id, so the renamed entry with the same id adds nothing. An
    // entry with neither bundle nor name is named "App", making three entries in all.
    store->addAllowedApp({"com.apple.Notes", "Notes"});
    store->addAllowedApp({"com.apple.Notes", "Notes renamed"});  // same id
    store->addAllowedApp({std::nullopt, "Terminal"});
    store->addAllowedApp({std::nullopt, std::nullopt});
    ASSERT_EQ(store->allowedApps().get().size(), 3u);
    EXPECT_EQ(store->allowedApps().get()[2].name, "App");
    // A bundle entry matches by id whatever the name; an entry without bundle matches by name
    // whatever the bundle.
    EXPECT_TRUE(store->isAllowed({"com.apple.Notes", "Anything"}));
    EXPECT_TRUE(store->isAllowed({std::nullopt, "Terminal"}));
    EXPECT_TRUE(store->isAllowed({"com.other", "Terminal"}))
        << "an entry without bundle matches the name, whatever the app's bundle";
    // Removal takes the bundle id, after which that bundle no longer passes.
    store->removeAllowedApp("com.apple.Notes");
    EXPECT_FALSE(store->isAllowed({"com.apple.Notes", "Notes"}));
}

// A tiny workspace: only the running applications' bundle identifiers matter here.
class RunningApps final : public Workspace {
  public:
    // Each string stands for one running app. runningApplications hands out refs with ids 1 to n,
    // and bundleIdentifier maps a ref back through id - 1.
    std::vector<std::string> bundles;
    std::vector<AppRef> runningApplications() override {
        std::vector<AppRef> apps;
        for (std::size_t i = 0; i < bundles.size(); ++i) {
            apps.push_back(AppRef{i + 1});
        }
        return apps;
    }
    std::optional<AppRef> frontmostApplication() override { return std::nullopt; }
    std::optional<AppRef> runningApplication(Pid) override { return std::nullopt; }
    Pid ownProcessID() override { return 1; }
    Pid processID(AppRef) override { return 0; }
    std::optional<std::string> bundleIdentifier(AppRef app) override { return bundles[app.id - 1]; }
    std::optional<std::string> localizedName(AppRef) override { return std::nullopt; }
    ActivationPolicy activationPolicy(AppRef) override { return ActivationPolicy::regular; }
    bool isTerminated(AppRef) override { return false; }
    bool isHidden(AppRef) override { return false; }
    bool hide(AppRef) override { return false; }
    bool unhide(AppRef) override { return false; }
    bool activate(AppRef) override { return false; }
    Subscription observe(WorkspaceAppEvent, std::function<void(AppRef)>) override { return {}; }
};

TEST(AppPresenceRule, TrashedDeletedAndUnknownAppsAreMissingRunningOnesNever) {
    RunningApps workspace;
    sim::SimAppPresence disk;
    disk.install("com.bank", "Bank");
    auto missing = [&](std::optional<std::string> bundle) {
        return AppPresence::isMissing(bundle, workspace, disk);
    };
    // An app on disk is not missing; no bundle and an empty bundle are not missing either, while a
    // bundle the disk does not know is.
    EXPECT_FALSE(missing("com.bank"));
    EXPECT_FALSE(missing(std::nullopt));
    EXPECT_FALSE(missing(""));
    EXPECT_TRUE(missing("com.unknown"));

    // Trashing keeps the file but makes the app missing, unless an app with that bundle is
    // running.
    disk.trash("com.bank");
    EXPECT_TRUE(disk.fileExists("/Users/user/.Trash/Bank.app")) << "still on disk";
    EXPECT_TRUE(missing("com.bank"));
    workspace.bundles = {"com.bank"};
    EXPECT_FALSE(missing("com.bank")) << "a running application is present wherever it lives";
    // Cleared so that the later checks see no running apps.
    workspace.bundles.clear();

    // An install under a volume's trash folder, deleted files and a failing file system all count
    // as missing.
    disk.installAt("com.vol", "/Volumes/USB/.Trashes/501/Tool.app");
    EXPECT_TRUE(missing("com.vol"));
    disk.install("com.gone", "Gone");
    disk.deleteFiles("com.gone");
    EXPECT_TRUE(missing("com.gone"));
    disk.install("com.err", "Err");
    disk.setFailing(true);
    EXPECT_TRUE(missing("com.err")) << "a file-system error counts as a missing file";
}

}  // namespace
}  // namespace nimbrel::test
