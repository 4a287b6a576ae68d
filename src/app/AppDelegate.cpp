/*
 * Builds every long-lived component in dependency order, hands each the platform services and
 * callbacks it needs, then runs the launch sequence and decides how the program quits. Nearly
 * every callback goes through guard_.wrap, whose second argument, where given, is the answer once
 * the delegate is gone; guard_ is the last member, so it is destroyed before any component. The
 * launch takes a possible update record and the exit record, adopts parked windows, starts the
 * appear pass and subscribes to launches. Quitting either shuts down at once or first asks the
 * authentication gate, and the shutdown path depends on whether an update relaunch is pending.
 */
#include "app/AppDelegate.h"

#include <memory>
#include <utility>

#include "app/LockedAtExit.h"
#include "app/update/UpdateResume.h"

namespace nimbrel {

// Each component is made after those it takes references to: regionCover_ and border_ take
// minimizer_->access(), regionActions_ takes *regionCover_ and *store_, and the menus come last
// because menuServices dereferences nearly all of them. The engine's callbacks reach
// bindingLookup_, triggers_ and appearPass_, which are made after it, so they must not run before
// the constructor ends. ownWindowPlacement_ reads screenChoice_ through a lambda, so later changes
// from the settings reach it without a rebuild.
AppDelegate::AppDelegate(Platform& platform)
    : platform_(platform), ownWindowPlacement_(platform.screens, [this] { return screenChoice_; }) {
    // Called once, right away, to fill the protection services; it yields no identifier when the
    // program's own running application cannot be found.
    auto ownBundle = [&]() -> std::optional<std::string> {
        auto own = platform.workspace.runningApplication(platform.workspace.ownProcessID());
        return own ? platform.workspace.bundleIdentifier(*own) : std::nullopt;
    };
    protection_ = std::make_unique<AccessProtection>(ProtectionServices{
        platform.keychain, platform.localAuthentication, platform.alerts, platform.defaults,
        platform.application, platform.sound, platform.loop, platform.strings, ownBundle(),
        guard_.wrap([this] { return ownWindowPlacement_.chosenScreen(); })});

    // Every answer of the gate is forwarded, but only when onAuthenticated has been set.
    protection_->auth().onAnswered = guard_.wrap([this](const std::string& reason, bool granted) {
        if (onAuthenticated) {
            onAuthenticated(reason, granted);
        }
    });

    // Read once here, so the store gets a snapshot: any status other than set or missing leaves
    // both flags false.
    AppPassword::Status status = protection_->password().status();
    SettingsStore::Services services{platform.defaults, platform.strings, platform.sound,
                                     platform.keyMonitor, platform.keyboardLayout};
    services.authenticate = weakAuthenticate();
    services.hasAppPassword = status == AppPassword::Status::set;
    services.appPasswordMissing = status == AppPassword::Status::missing;
    // Once the delegate is gone, a requested password flow completes with false at once and no
    // dialog is shown.
    services.runSetPasswordFlow = guard_.wrap(
        [this](std::function<void(bool)> completion) {
            protection_->setPasswordDialog().setInteractively(std::move(completion));
        },
        [](std::function<void(bool)> completion) { completion(false); });
    services.removeAppPassword = guard_.wrap([this] { return protection_->password().clear(); });
    // Only the identifier is used; the second argument is ignored.
    services.screenChoiceChanged = guard_.wrap([this](const std::string& id, const std::string&) {
        screenChoice_ = ScreenChoice::fromIdentifier(id);
    });
    store_ = std::make_unique<SettingsStore>(std::move(services));
    attempts_ = std::make_unique<AttemptsLog>(platform.defaults);
    updater_ = std::make_unique<Updater>(platform.updates);
    minimizer_ = std::make_unique<WindowMinimizer>(
        EngineServices{platform.accessibility, platform.workspace, platform.screens,
                       platform.eventSource, platform.loop, platform.strings, platform.panels},
        engineCallbacks());
    hotKeys_ = std::make_unique<HotKeyCenter>(platform.hotKeys);
    hud_ = std::make_unique<HUD>(platform.panels, platform.textMetrics, platform.screens,
                                 platform.loop, [this] { return screenChoice_; });
    regionCover_ = std::make_unique<RegionCoverController>(
        RegionCoverController::Services{minimizer_->access(), platform.windowList, platform.panels,
                                        platform.loop, platform.application, platform.strings},
        [&strings = platform.strings] { return strings.text("region.hint"_key); }, coverMessage());
    regionActions_ = std::make_unique<RegionCoverActions>(RegionCoverActions::Services{
        *regionCover_, *store_, *hud_, platform.alerts, platform.application,
        platform.accessibility, platform.sound, platform.strings,
        guard_.wrap([this] { return screenChoice_.resolve(platform_.screens); })});
    border_ = std::make_unique<DesignationBorder>(
        DesignationBorder::Services{minimizer_->access(), platform.windowList, platform.panels,
                                    platform.loop},
        borderSource());
    bindingLookup_ = std::make_unique<BindingLookup>(*store_, *minimizer_, platform.workspace);
    screenShare_ =
        std::make_unique<ScreenShareDetector>(platform.accessibility, platform.workspace);
    appearPass_ = std::make_unique<AppearPass>(
        AppearPass::Services{*store_, *minimizer_, *bindingLookup_, platform.accessibility,
                             platform.workspace, platform.loop});
    missingWindows_ = std::make_unique<MissingWindows>(
        MissingWindows::Services{*store_, *minimizer_, *bindingLookup_, platform.accessibility,
                                 platform.workspace, platform.eventSource, platform.loop,
                                 platform.strings,
                                 guard_.wrap([this] { return screenShare_->isScreenSharing(); })},
        MissingWindowPrompt::Services{
            platform.alerts, platform.workspace, platform.application, platform.strings,
            guard_.wrap([this] { return screenChoice_.resolve(platform_.screens); })});
    triggers_ = std::make_unique<AutoHideTriggers>(
        AutoHideTriggers::Services{*store_, *minimizer_, *bindingLookup_, *screenShare_,
                                   platform.accessibility, platform.screens, platform.eventSource,
                                   platform.notifications, platform.sound, platform.log,
                                   platform.loop},
        triggerHooks());
    shortcuts_ = std::make_unique<ShortcutActions>(ShortcutActions::Services{
        *store_, *minimizer_, *hotKeys_, *hud_, *bindingLookup_, *triggers_, platform.accessibility,
        platform.workspace, platform.sound, platform.loop, platform.strings, regionActions_.get()});
    // menuServices builds a fresh bundle on each call, so the actions and the status menu each
    // hold their own copy.
    menuActions_ = std::make_unique<MenuActions>(menuServices());
    statusMenu_ = std::make_unique<StatusMenu>(menuServices(), *menuActions_);
}

AppDelegate::~AppDelegate() = default;

// Every authentication in the program goes through the protection component's gate; completion
// receives whether access was granted.
void AppDelegate::authenticate(const std::string& reason, std::function<void(bool)> completion) {
    protection_->auth().authenticate(reason, std::move(completion));
}

std::function<void(const std::string&, std::function<void(bool)>)> AppDelegate::weakAuthenticate() {
    // The fallback still calls completion, with false, so a caller waiting on the answer is never
    // left hanging.
    return guard_.wrap(
        [this](const std::string& reason, std::function<void(bool)> completion) {
            authenticate(reason, std::move(completion));
        },
        [](const std::string&, std::function<void(bool)> completion) { completion(false); });
}

// Menus are installed before wireStore corrects the Dock icon; the triggers observe system events
// before their settings are applied and before they start ticking.
void AppDelegate::applicationDidFinishLaunching() {
    installMenus();
    wireStore();
    shortcuts_->registerHotKeys();

    triggers_->observeSystemEvents();
    triggers_->applyTriggerSettings();
    border_->setEnabled(store_->showBorders().get());
    triggers_->startTicking();
    // Once set, isPoweringOff_ lets applicationShouldTerminate quit without asking the gate.
    powerOffSubscription_ = platform_.notifications.observe(
        SystemEvent::willPowerOff, guard_.wrap([this] { isPoweringOff_ = true; }));
    // Marks the next termination request as an update relaunch; applicationShouldTerminate reads
    // the flag and clears it.
    updater_->onWillRelaunch = guard_.wrap([this] { relaunchingForUpdate_ = true; });

    // Whether a record was taken decides, later in the sequence, how the appear tracker is primed.
    bool resumed = resumeAfterUpdate();

    // Taken even when it cannot be used, so that an old record never locks a later window.
    LockedAtExit lockedAtExit = LockedAtExit::take(platform_.defaults);
    // Parked windows are adopted only with accessibility trust; without it the record is still
    // taken and dropped. A count of zero logs nothing.
    if (platform_.accessibility.isProcessTrusted()) {
        long adopted = minimizer_->adoptParked(lockedAtExit.windows);
        if (adopted > 0) {
            platform_.log.log("adopted " + std::to_string(adopted) + " parked windows");
        }
    }

    // After an update relaunch, what is running was there before: it did not just appear.
    appearPass_->start(resumed);
    // Each application launch reruns the appear pass; the direct run after subscribing covers what
    // is already running.
    launchSubscription_ = platform_.workspace.observe(
        WorkspaceAppEvent::didLaunch, guard_.wrap([this](AppRef) { appearPass_->run(); }));
    appearPass_->run();

    // The answer is not used: everything that needs the permission checks it when it runs.
    platform_.accessibility.requestTrust();
}

void AppDelegate::wireStore() {
    store_->onShortcutsChanged = guard_.wrap([this] {
        shortcuts_->registerHotKeys();
        border_->refresh();
    });
    store_->onBordersChanged = guard_.wrap([this] {
        border_->setEnabled(store_->showBorders().get());
        border_->restyle();
    });
    store_->onTriggersChanged = guard_.wrap([this] { triggers_->applyTriggerSettings(); });
    // The policy is regular when the Dock icon should show and accessory otherwise, read from the
    // store at each change.
    store_->onDockIconChanged = guard_.wrap([this] {
        platform_.application.setActivationPolicy(
            store_->showDockIcon().get() ? ActivationPolicy::regular : ActivationPolicy::accessory);
    });
    // The entry made the program an accessory; this corrects it when the user wants a Dock icon.
    store_->onDockIconChanged();
    // Covers on screen take a changed message at once; the first call is the current one.
    coverMessageSubscription_ = store_->coverMessage().subscribe(
        guard_.wrap([this, first = std::make_shared<bool>(true)](const std::string& message) {
            // std::exchange returns the old flag and clears it, so only the first delivery is
            // skipped; the flag lives in a shared_ptr, so every copy of the wrapped callback
            // shares one flag.
            if (!std::exchange(*first, false)) {
                regionCover_->updateMessage(message);
            }
        }));
}

WindowMinimizer::Callbacks AppDelegate::engineCallbacks() {
    WindowMinimizer::Callbacks callbacks;
    callbacks.instantHide = guard_.wrap([this] { return store_->instantHide().get(); });
    callbacks.isLockedDesignation = guard_.wrap(
        [this](const WindowRef& window) { return bindingLookup_->isLockedDesignation(window); });
    callbacks.onWindowNumberChanged = guard_.wrap(
        [this](const Uuid& id, WindowNumber number) { store_->updateWindowNumber(id, number); });
    callbacks.isWholeAppDesignation = guard_.wrap(
        [this](const WindowRef& window) { return bindingLookup_->isWholeAppDesignation(window); });
    // A reveal both notifies the triggers and marks the window's bindings as handled for its
    // process in the appear pass.
    callbacks.onRevealed = guard_.wrap([this](const WindowRef& window) {
        triggers_->noteRevealed();
        appearPass_->noteRevealed(window);
    });
    callbacks.chosenScreen =
        guard_.wrap([this] { return screenChoice_.resolve(platform_.screens); });
    callbacks.authenticate = weakAuthenticate();
    // Read at every new cover, so that a changed message shows on the next one.
    callbacks.coverMessage = coverMessage();
    // Each window gets its own entry, stamped with the loop's clock and labelled through the
    // engine's window access; an empty list records nothing.
    callbacks.onAttempt =
        guard_.wrap([this](const std::vector<WindowRef>& windows, AttemptReason reason) {
            for (const auto& window : windows) {
                attempts_->record(platform_.loop.now(), minimizer_->access().label(window), reason);
            }
        });
    return callbacks;
}

// Once the delegate is gone, the localized default cover label is returned instead of the store's
// message.
std::function<std::string()> AppDelegate::coverMessage() {
    return guard_.wrap([this]() -> std::string { return store_->coverMessage().get(); },
                       [&strings = platform_.strings] { return strings.text("cover.label"_key); });
}

TriggerHooks AppDelegate::triggerHooks() {
    TriggerHooks hooks;
    hooks.isLockKeyOn = guard_.wrap([this] { return lockShortcut().isOn(); });
    hooks.switchLockKey = guard_.wrap([this](bool on) { lockShortcut().setOn(on); });
    hooks.checkMissingWindows = guard_.wrap([this] { missingWindows_->checkMissingWindows(); });
    hooks.applyAppearSetting = guard_.wrap([this] { appearPass_->applySetting(); });
    hooks.runAppearPass = guard_.wrap([this] { appearPass_->run(); });
    // The engine reapplies focus mode, asking bindingLookup_ which applications are allowed.
    hooks.reapplyFocusMode = guard_.wrap([this] {
        minimizer_->reapplyFocus([this](AppRef app) { return bindingLookup_->isAllowed(app); });
    });
    return hooks;
}

// When the lock key fires, the callback hides all bound windows through the triggers and logs the
// resulting counts under "lockKey".
LockShortcut& AppDelegate::lockShortcut() {
    if (!lockShortcut_) {
        lockShortcut_ = std::make_unique<LockShortcut>(
            LockShortcut::Services{platform_.keyboardTap, platform_.background, platform_.loop,
                                   platform_.log},
            guard_.wrap(
                [this] { triggers_->logCounts("lockKey", triggers_->hideAllBound(false)); }));
    }
    return *lockShortcut_;
}

// No record gives false. With a record but no trust, nothing is applied, yet true is still
// returned. The notice shows when anything came back or focus was locked: 0 windows and 2 applied
// region covers give a count of 2 and a notice, while 0 and 0 with focus unlocked show nothing.
bool AppDelegate::resumeAfterUpdate() {
    auto record = UpdateResume::take(platform_.defaults, platform_.loop.now());
    if (!record) {
        return false;
    }
    if (!platform_.accessibility.isProcessTrusted()) {
        return true;
    }
    long count = minimizer_->applyResume(record->windows, record->focusLocked) +
                 regionCover_->apply(record->regions).applied;
    if (count > 0 || record->focusLocked) {
        hud_->show(platform_.strings.text("hud.resumed.title"_key),
                   platform_.strings.text("hud.resumed.detail"_key));
    }
    return true;
}

TerminateReply AppDelegate::applicationShouldTerminate() {
    minimizer_->prune();
    // The update flag is read and cleared at once, so a quit the gate refuses does not leave the
    // next, unrelated quit marked as an update.
    bool forUpdate = relaunchingForUpdate_;
    relaunchingForUpdate_ = false;
    // With no locks left after pruning, or while the system powers off, the program shuts down and
    // quits now.
    if (!minimizer_->hasLocks() || isPoweringOff_) {
        shutDown(forUpdate);
        return TerminateReply::now;
    }
    // Otherwise the gate is asked with a reason naming an update or a quit. The reply is deferred;
    // it carries the gate's answer, and shutdown runs first only when access is granted.
    auto reason =
        platform_.strings.text(forUpdate ? "auth.reason.update"_key : "auth.reason.quit"_key);
    authenticate(reason, guard_.wrap([this, forUpdate](bool success) {
        if (success) {
            shutDown(forUpdate);
        }
        platform_.application.replyToApplicationShouldTerminate(success);
    }));
    return TerminateReply::later;
}

// A plain quit releases every window. An update relaunch saves the hidden windows, the focus lock
// and the region covers, skips the save when the record is empty, and converts covered windows for
// the relaunch in either case.
void AppDelegate::shutDown(bool forUpdate) {
    if (!forUpdate) {
        minimizer_->releaseAll();
        return;
    }
    UpdateResume record;
    record.savedAt = platform_.loop.now();
    record.windows = minimizer_->resumeWindows();
    record.focusLocked = minimizer_->resumeFocusLocked();
    record.regions = regionCover_->currentRegions();
    if (!record.isEmpty()) {
        record.save(platform_.defaults);
    }
    minimizer_->convertCoveredForRelaunch();
}

void AppDelegate::endForSession() {
    // The locked keys are read before the engine releases them, so the record holds what was
    // locked; it is saved afterwards.
    LockedAtExit record{minimizer_->lockedKeys()};
    minimizer_->releaseForSessionEnd();
    record.save(platform_.defaults);
}

// Reopening always opens the settings, whatever the visible-windows flag, and answers false.
bool AppDelegate::applicationShouldHandleReopen(bool) {
    openSettings();
    return false;
}

}  // namespace nimbrel
