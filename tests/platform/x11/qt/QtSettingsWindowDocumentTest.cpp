/*
 * Drives the real Qt settings window, built over the program's own SettingsStore and SettingsView,
 * with xdotool keys and pointer clicks, and then reads the settings document back from the file
 * the store writes through. SetUp builds the objects in the order each needs the one before:
 * connection, screens, keyboard layout, file-backed defaults, store, view, window. The window asks
 * the view for a new model each time it reloads, and the view's observer reloads the window, so a
 * change the store makes is drawn again. The single test works through a checkbox, a slider, a
 * text field, a combo box and a shortcut recorder, one after another, and checks the stored value
 * after each.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>
#include <QtWidgets/QTabWidget>

#include <cstdlib>
#include <memory>

#include "platform/BundledStrings.h"
#include "platform/Localizer.h"
#include "platform/sim/SimDesktop.h"
#include "platform/x11/FileUserDefaults.h"
#include "platform/x11/PrivateFolder.h"
#include "platform/x11/X11KeyboardLayout.h"
#include "platform/x11/qt/QtKeyEventMonitor.h"
#include "platform/x11/qt/SettingsWindowDriver.h"
#include "settings/SettingsStore.h"
#include "ui/settings/SettingsView.h"

namespace nimbrel::test {
namespace {

using x11::FileUserDefaults;
using x11::PrivateFile;

// The program's own settings view over a store that keeps its document in a file, drawn by the
// window: what the user does in the window is what the file holds afterwards.
class QtSettingsWindowDocumentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal assertion in SetUp keeps the test body from running, so a display without Qt on
        // X fails here rather than dereferencing a null connection below.
        connection = qtConnection();
        ASSERT_NE(connection, nullptr) << "Qt is not on an X server";
        screens = std::make_unique<x11::X11Screens>(*connection);
        layout = std::make_unique<x11::X11KeyboardLayout>(*connection);
        // The defaults live at file() inside the test's private folder, and stored() opens a
        // second reader on that same path.
        defaults = std::make_unique<FileUserDefaults>(PrivateFile(file()), log);
        store = std::make_unique<SettingsStore>(
            SettingsStore::Services{*defaults, strings, desktop.sound(), keyMonitor, *layout});
        view = std::make_unique<SettingsView>(SettingsViewServices{*store,
                                                                   strings,
                                                                   desktop.workspace(),
                                                                   desktop.appPresence(),
                                                                   desktop.screens(),
                                                                   nullptr,
                                                                   {}});
        // The builder lambda runs view->build() on every reload; the close callback ends any
        // shortcut recording that is still in progress; the quit callback does nothing.
        window = std::make_unique<x11::QtSettingsWindow>(
            loop, *screens, "Settings", [this] { return view->build(); },
            [this] { store->stopRecording(); }, [] {});
        // The observer dereferences `window`, so it is installed only once the window exists.
        view->observe([this] { window->reload(); });
    }

    std::filesystem::path file() const { return folder / "nimbrel" / "defaults.json"; }

    // The settings document as the file holds it now, read as the next run would read it.
    nlohmann::json stored() {
        // A separate reader on the same path, so the check goes through the file rather than
        // through the `defaults` object the store writes with.
        FileUserDefaults reader(PrivateFile(file()), log);
        auto data = reader.data(SettingsStore::kDefaultsKey);
        // Until the store has written its key there is no data, and an empty object makes
        // contains() fail rather than throw.
        if (!data) {
            return nlohmann::json::object();
        }
        // With exceptions off, malformed text gives a discarded value; contains() is false on it,
        // so storedEventually keeps polling instead of aborting.
        return nlohmann::json::parse(*data, nullptr, false);
    }

    // The file is re-read on every poll, because the write can land on a later event turn than the
    // one that handled the input.
    bool storedEventually(const char* key, const nlohmann::json& value) {
        return spinUntil([&] {
            auto document = stored();
            // contains() comes first because operator[] on a non-object, such as a discarded parse
            // result, throws.
            return document.contains(key) && document[key] == value;
        });
    }

    // For a person to look at: every tab, page by page, into NIMBREL_SCREENSHOTS.
    void lookAtEveryTab() {
        if (std::getenv("NIMBREL_SCREENSHOTS") == nullptr) {
            return;
        }
        auto* tabs = window->widget().findChild<QTabWidget*>();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            auto* scroll = qobject_cast<QScrollArea*>(tabs->currentWidget());
            QScrollBar* bar = scroll->verticalScrollBar();
            // Page 0 is always taken, and paging goes on while the bar is short of its maximum,
            // with setValue clamping the last step: maximum 500 and pageStep 200 give shots at 0,
            // 200, 400 and 500; a tab that does not scroll gives one shot.
            for (int page = 0; page == 0 || bar->value() < bar->maximum(); ++page) {
                bar->setValue(page * bar->pageStep());
                settle();
                keepScreenshot(
                    ("settings-tab" + std::to_string(i) + "-" + std::to_string(page)).c_str());
            }
        }
    }

    // Members are built top to bottom and destroyed in reverse, so the window goes first, the
    // folder last, and `loop` exists before keyMonitor is built from it.
    PrivateFolder folder;
    RecordingLog log;
    sim::SimDesktop desktop;
    BundledStrings english;
    Localizer strings{&english};
    x11::QtMainLoop loop;
    std::unique_ptr<x11::Connection> connection;
    std::unique_ptr<x11::X11Screens> screens;
    x11::QtKeyEventMonitor keyMonitor{loop};
    std::unique_ptr<x11::X11KeyboardLayout> layout;
    std::unique_ptr<FileUserDefaults> defaults;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<SettingsView> view;
    std::unique_ptr<x11::QtSettingsWindow> window;
};

TEST_F(QtSettingsWindowDocumentTest, TheWindowsControlsChangeTheStoredDocument) {
    // Loads the view's model before showing, so the widgets that controlWidget looks up exist.
    window->reload();
    ASSERT_TRUE(showWithKeyboard(*window));
    // The expected value is the flip of whatever the store held, whatever the default is.
    bool borders = store->showBorders().get();
    ASSERT_TRUE(clickOn(*controlWidget<QCheckBox>(*window, "showBorders")));
    EXPECT_TRUE(storedEventually("showBorders", !borders));

    // One Right press is expected to add exactly 0.25 to the stored duration.
    double hold = store->holdDuration().get();
    ASSERT_TRUE(clickOnHandle(*controlWidget<QSlider>(*window, "holdDuration")));
    ASSERT_TRUE(xdotool("key Right"));
    EXPECT_TRUE(storedEventually("holdDuration", hold + 0.25));

    ASSERT_TRUE(clickOn(*controlWidget<QLineEdit>(*window, "coverMessage")));
    // Selecting all first makes the typed text replace the field's old contents.
    ASSERT_TRUE(xdotool("key ctrl+a"));
    ASSERT_TRUE(xdotool("type '  Private  '"));
    ASSERT_TRUE(xdotool("key Return"));
    EXPECT_TRUE(storedEventually("coverMessage", "Private")) << "the store trims it";
    // The field shows the trimmed text too, which needs the store's change to reach the window
    // through the view's observer.
    EXPECT_TRUE(spinUntil(
        [&] { return controlWidget<QLineEdit>(*window, "coverMessage")->text() == "Private"; }));

    auto* style = controlWidget<QComboBox>(*window, "borderIndicatorStyle");
    ASSERT_TRUE(clickOn(*style));
    // The list is open: the next entry, and Return takes it.
    ASSERT_TRUE(xdotool("key Down Return"));
    EXPECT_TRUE(storedEventually("borderIndicatorStyle", 1));

    auto* keys = controlWidget<QPushButton>(*window, "shortcut.focused.keys");
    ASSERT_TRUE(clickOn(*keys));
    // The keys are sent only once the store reports that a recording is in progress.
    ASSERT_TRUE(spinUntil([&] { return store->recording().get().has_value(); }));
    ASSERT_TRUE(xdotool("key ctrl+alt+k"));
    // K with Control and Option, as the store keeps modifiers.
    EXPECT_TRUE(
        storedEventually("focusedCombo", nlohmann::json{{"keyCode", 40}, {"modifiers", 6144}}))
        << stored().dump();
    // One combination ends the recording.
    EXPECT_FALSE(store->recording().get().has_value());
    // The row was drawn afresh when the recording began and again when it ended.
    std::string shown =
        store->displayText(*store->combo(ShortcutTarget::fixed(ShortcutTarget::Kind::focused)));
    EXPECT_EQ(shown, "Ctrl+Alt+K") << "named as the desktop names the keys";
    // The button is expected to drop its checked state and show the same text as the store's
    // displayText.
    EXPECT_TRUE(spinUntil([&] {
        auto* now = controlWidget<QPushButton>(*window, "shortcut.focused.keys");
        return !now->isChecked() && now->text().toStdString() == shown;
    })) << "the recording is over";
    lookAtEveryTab();
}

}  // namespace
}  // namespace nimbrel::test
