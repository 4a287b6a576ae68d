/*
 * Tests a settings view built over a settings store on the simulated desktop. The tests cover four
 * things: controls of a built model do nothing once the view is gone; observers hear only later
 * changes, and only while the view lives; removed applications are flagged only when the window
 * appears; and every control has a distinct id. The fixture builds the store from the desktop's
 * services and English strings, then the view over that store.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/BundledStrings.h"
#include "platform/Localizer.h"
#include "platform/sim/SimDesktop.h"
#include "settings/SettingsStore.h"
#include "ui/settings/SettingsView.h"

namespace nimbrel::test {
namespace {

// A view over a store on the simulated desktop, as the delegate builds them.
class SettingsViewTest : public ::testing::Test {
  protected:
    // The store is built first because the view is handed a reference to it; the view's last two
    // services are given as a null and an empty value.
    SettingsViewTest() {
        SettingsStore::Services services{desktop.defaults(), strings, desktop.sound(),
                                         desktop.keyMonitor(), desktop.keyboardLayout()};
        store = std::make_unique<SettingsStore>(std::move(services));
        view = std::make_unique<SettingsView>(SettingsViewServices{*store,
                                                                   strings,
                                                                   desktop.workspace(),
                                                                   desktop.appPresence(),
                                                                   desktop.screens(),
                                                                   nullptr,
                                                                   {}});
    }

    // The removal test expects the first designation to show in control ids as binding:1 and the
    // second as binding:2.
    Uuid designate(const std::string& bundleID, const std::string& title) {
        return store->designate({{bundleID, "App"}, std::nullopt, title});
    }

    // Members are destroyed in reverse order, so the view goes before the store it refers to, and
    // both go before the strings and desktop they were given.
    sim::SimDesktop desktop;
    BundledStrings english;
    Localizer strings{&english};
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<SettingsView> view;
};

// A window may still show a model after the view that built it is gone (the platform draws
// it until it closes); its controls must then do nothing, not reach a dead view.
TEST_F(SettingsViewTest, ControlsOfAModelOutlivingItsViewDoNothing) {
    SettingsModel model = view->build();
    const SettingsControl* cover = model.control("useCover");
    const SettingsControl* add = model.control("shortcuts.add");
    ASSERT_NE(cover, nullptr);
    ASSERT_NE(add, nullptr);
    // After this the model's controls must not reach the view: the toggle must leave the cover
    // setting off, and the add control must offer no choices.
    view.reset();
    cover->onToggle(true);
    EXPECT_FALSE(store->useCover().get());
    EXPECT_TRUE(add->choices().empty());
}

// The count is still 0 right after subscribing, so current values are not replayed; each set or
// recording start counts once; after the view is reset further changes are not heard.
TEST_F(SettingsViewTest, ObserversHearEachLaterChangeButNotTheValuesAtSubscription) {
    int changes = 0;
    view->observe([&] { ++changes; });
    EXPECT_EQ(changes, 0);
    store->set(setting::useCover, true);
    EXPECT_EQ(changes, 1);
    store->startRecording(ShortcutTarget::fixed(ShortcutTarget::Kind::all));
    EXPECT_EQ(changes, 2);
    view.reset();
    store->set(setting::useCover, false);
    EXPECT_EQ(changes, 2);
}

// Only an application the system no longer has is marked, and only as the window appears.
TEST_F(SettingsViewTest, BindingsOfRemovedApplicationsAreMarkedWhenTheWindowAppears) {
    desktop.appPresence().install("com.example.kept", "Kept");
    desktop.appPresence().install("com.example.gone", "Gone");
    designate("com.example.kept", "One");
    designate("com.example.gone", "Two");
    desktop.appPresence().trash("com.example.gone");

    // The gone application was already trashed here, yet it carries no mark: the check runs only
    // when the window appears.
    EXPECT_EQ(view->build().control("binding:2.notInstalled"), nullptr);
    view->appear();
    SettingsModel model = view->build();
    EXPECT_EQ(model.control("binding:1.notInstalled"), nullptr);
    EXPECT_NE(model.control("binding:2.notInstalled"), nullptr);
}

TEST_F(SettingsViewTest, EveryControlHasAnIdOfItsOwn) {
    designate("com.example.a", "One");
    designate("com.example.b", "Two");
    store->addAllowedApp({"com.example.a", "A"});
    // insert returns false as its second member for a repeated id, so a duplicate fails and prints
    // that id.
    std::set<std::string> ids;
    // Walks every tab, section, row and control of a model with two bindings and one allowed
    // application.
    for (const auto& tab : view->build().tabs) {
        for (const auto& section : tab.sections) {
            for (const auto& row : section.rows) {
                for (const auto& control : row.controls) {
                    EXPECT_FALSE(control.id.empty());
                    EXPECT_TRUE(ids.insert(control.id).second) << control.id;
                }
            }
        }
    }
}

}  // namespace
}  // namespace nimbrel::test
