/*
 * Builds the X11 platform from an open xcb connection and one screen number. `make` rejects a
 * broken connection or a screen the server lacks, then builds every service in one `Services`
 * object and hands references to all of them to a `Platform`. Members are built in the order they
 * are declared, each taking references to the ones above it, and destroyed in reverse. X events
 * come in through `dispatch`: they go straight to the event hub, or, while a modal alert holds the
 * main loop, are copied and posted to run later.
 */
#include "platform/x11/qt/X11Platform.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/x11/DesktopEntries.h"
#include "platform/x11/FallbackKeychain.h"
#include "platform/x11/FileKeychain.h"
#include "platform/x11/FileUserDefaults.h"
#include "platform/x11/NoKeyboardTaps.h"
#include "platform/x11/NoMenus.h"
#include "platform/x11/SecretServiceKeychain.h"
#include "platform/x11/StreamLog.h"
#include "platform/x11/ThreadBackgroundQueue.h"
#include "platform/x11/UserFolders.h"
#include "platform/x11/X11Accessibility.h"
#include "platform/x11/X11AppPresence.h"
#include "platform/x11/X11EventSource.h"
#include "platform/x11/X11HotKeys.h"
#include "platform/x11/X11KeyboardLayout.h"
#include "platform/x11/X11Screens.h"
#include "platform/x11/X11Sound.h"
#include "platform/x11/X11WindowList.h"
#include "platform/x11/X11Workspace.h"
#include "platform/x11/XdgAutostart.h"
#include "platform/x11/qt/PamAuthentication.h"
#include "platform/x11/qt/QtAlerts.h"
#include "platform/x11/qt/QtKeyEventMonitor.h"
#include "platform/x11/qt/QtPanels.h"
#include "platform/x11/qt/QtSettingsWindows.h"
#include "platform/x11/qt/QtStatusBar.h"
#include "platform/x11/qt/QtTextMetrics.h"
#include "platform/x11/qt/SessionWatch.h"

namespace nimbrel::x11 {
namespace {

// Where a store lives when the session names no folder for it: the working folder would scatter
// the user's settings, so a store without a home keeps nothing beyond the run.
std::filesystem::path storePath(const std::optional<std::filesystem::path>& folder,
                                const char* name) {
    if (!folder) {
        return {};
    }
    // With a folder such as ~/.config and the name "defaults.json", the store is
    // ~/.config/nimbrel/defaults.json.
    return *folder / "nimbrel" / name;
}

}  // namespace

// In the order they depend on each other; destroyed the other way round.
struct X11Platform::Services {
    // C++ initialises members in declaration order, not in the order of this list, so a new
    // service must be declared below everything it takes. `this` is not used here, only stored by
    // the quit lambda.
    Services(xcb_connection_t* c, int screenNumber)
        : connection(c, screenNumber),
          hub(connection),
          screens(connection, hub),
          accessibility(connection, screens, hub),
          workspace(connection, hub, screens, DesktopEntries()),
          notifications(connection, hub, loop),
          windowList(connection, hub, screens, workspace),
          eventSource(connection, hub, screens),
          defaults(PrivateFile(storePath(userConfigFolder(), "defaults.json")), log),
          sound(connection),
          strings(&english),
          hotKeys(connection, hub),
          keyMonitor(loop),
          keyboardLayout(connection),
          fileKeychain(PrivateFile(storePath(userDataFolder(), "keychain.json")), log),
          secretService("com.plovek.nimbrel"),
          keychain(secretService, fileKeychain, loop, log),
          authentication(loop, screens, strings, log, "nimbrel"),
          alerts(loop, screens),
          panels(connection, screens, loop),
          session(QDBusConnection::systemBus(), QDBusConnection::sessionBus(), connection,
                  notifications, loop, log, strings),
          statusMenuKey(connection, hub),
          statusBar(loop, statusMenuKey, log, strings, [this] { application.requestQuit(); }),
          settingsWindows(loop, screens, application) {}

    // Log and loop come first because most services below take one or both, and they are destroyed
    // last.
    StreamLog log;
    QtMainLoop loop;
    Connection connection;
    EventHub hub;
    X11Screens screens;
    X11Accessibility accessibility;
    X11Workspace workspace;
    QtApplication application;
    X11SystemNotifications notifications;
    X11WindowList windowList;
    X11EventSource eventSource;
    FileUserDefaults defaults;
    X11Sound sound;
    // Declared before `strings`, which is built from its address.
    BundledStrings english;
    Localizer strings;
    X11HotKeys hotKeys;
    QtKeyEventMonitor keyMonitor;
    X11KeyboardLayout keyboardLayout;
    X11AppPresence appPresence;
    FileKeychain fileKeychain;
    SecretServiceKeychain secretService;
    FallbackKeychain keychain;
    PamAuthentication authentication;
    QtAlerts alerts;
    QtTextMetrics textMetrics;
    QtPanels panels;
    // Reports into the notifications, so it is made after them and gone before them.
    SessionWatch session;
    // The status bar's own shortcut, apart from the program's hot keys.
    X11HotKeys statusMenuKey;
    // The quit lambda reaches `application` only when the quit item runs; `application` is
    // declared above, so it outlives the bar.
    QtStatusBar statusBar;
    NoDockMenu dockMenu;
    XdgAutostart loginItem;
    NoSystemSettings systemSettings;
    NoUpdateFramework updates;
    QtSettingsWindows settingsWindows;
    NoKeyboardTaps keyboardTaps;
    // Last: its thread ends before anything its work may use.
    ThreadBackgroundQueue background;
};

// Returns null for a null connection, a connection in error, or a screen number outside the roots
// the server lists.
std::unique_ptr<X11Platform> X11Platform::make(xcb_connection_t* connection, int screenNumber) {
    if (connection == nullptr || xcb_connection_has_error(connection) != 0) {
        return nullptr;
    }
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // With a single root, only screen 0 passes.
    if (screenNumber < 0 || screenNumber >= xcb_setup_roots_length(setup)) {
        return nullptr;
    }
    return std::unique_ptr<X11Platform>(
        new X11Platform(std::make_unique<Services>(connection, screenNumber)));
}

X11Platform::X11Platform(std::unique_ptr<Services> services) : services_(std::move(services)) {
    Services& s = *services_;
    // The references are passed by position, so this list must keep the order in which `Platform`
    // declares its members.
    platform_ = std::make_unique<Platform>(Platform{
        s.accessibility, s.workspace,    s.application,    s.notifications,  s.screens,
        s.windowList,    s.eventSource,  s.defaults,       s.loop,           s.sound,
        s.log,           s.strings,      s.hotKeys,        s.keyMonitor,     s.keyboardLayout,
        s.appPresence,   s.keychain,     s.authentication, s.alerts,         s.panels,
        s.textMetrics,   s.statusBar,    s.dockMenu,       s.loginItem,      s.systemSettings,
        s.updates,       s.keyboardTaps, s.background,     s.settingsWindows});
}

// Defined here, where `Services` is a complete type, because `unique_ptr` needs the complete type
// to delete it.
X11Platform::~X11Platform() = default;

void X11Platform::dispatch(const xcb_generic_event_t& event) {
    Services& s = *services_;
    if (!s.loop.isHeld()) {
        s.hub.dispatch(event);
        return;
    }
    // While a modal alert holds the loop, the program sees the event when the loop turns again.
    // An event is 32 bytes; a generic one carries its length in 4-byte units beyond that.
    std::size_t size = sizeof(xcb_generic_event_t);
    // The top bit of `response_type` marks an event sent by another client, so it is masked off
    // before comparing.
    if ((event.response_type & 0x7f) == XCB_GE_GENERIC) {
        // A generic event whose `length` is 2 takes 32 + 8 = 40 bytes.
        size += 4 * reinterpret_cast<const xcb_ge_generic_event_t&>(event).length;
    }
    // The caller's event may be gone once this returns, so the bytes are copied. A shared pointer
    // keeps the posted task copyable and frees the copy after it runs.
    auto copy = std::make_shared<std::vector<std::uint8_t>>(size);
    std::memcpy(copy->data(), &event, size);
    // The task reads `services_` only when the loop runs it, so it needs the platform to still
    // exist at that point.
    s.loop.post([this, copy] {
        services_->hub.dispatch(*reinterpret_cast<const xcb_generic_event_t*>(copy->data()));
    });
}

QtApplication& X11Platform::application() {
    return services_->application;
}

QtMainLoop& X11Platform::loop() {
    return services_->loop;
}

Log& X11Platform::log() {
    return services_->log;
}

X11SystemNotifications& X11Platform::notifications() {
    return services_->notifications;
}

}  // namespace nimbrel::x11
