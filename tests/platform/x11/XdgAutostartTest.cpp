/*
 * Checks the XDG autostart login item. Registering writes a desktop entry into the given autostart
 * folder, creating missing folders and leaving no temporary file behind; status reads the entry
 * back, and unregistering deletes it. Further tests cover entries the desktop turned off, failures
 * that keep the existing entry, how the Exec value is quoted and escaped, and the default item,
 * which names the running executable under XDG_CONFIG_HOME.
 */
#include "platform/x11/XdgAutostart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "platform/x11/DesktopEntryKeys.h"
#include "platform/x11/PrivateFolder.h"

namespace nimbrel::test {
namespace {

using x11::XdgAutostart;
namespace fs = std::filesystem;

// Reads the whole file and maps its keys to values with the same parser the x11 code provides.
std::map<std::string, std::string> entryKeys(const fs::path& file) {
    std::istringstream in(fileText(file));
    return x11::desktopEntryKeys(in);
}

class XdgAutostartTest : public testing::Test {
  protected:
    // The folder given to item below, plus the file name nimbrel.desktop.
    fs::path entry() const { return folder / "config" / "autostart" / "nimbrel.desktop"; }

    PrivateFolder folder;
    // Declared after folder, so it is constructed from a folder that already exists.
    XdgAutostart item{folder / "config" / "autostart", "/opt/nimbrel/bin/nimbrel"};
};

// The program path needs no quoting, so Exec and TryExec both hold it unchanged.
TEST_F(XdgAutostartTest, RegisteringWritesAnEntryThatStartsTheProgramAndUnregisteringRemovesIt) {
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    // Neither the configuration folder nor its autostart folder exists yet.
    ASSERT_TRUE(item.registerItem());
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);
    auto keys = entryKeys(entry());
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Exec"], "/opt/nimbrel/bin/nimbrel");
    EXPECT_EQ(keys["TryExec"], "/opt/nimbrel/bin/nimbrel");
    EXPECT_EQ(keys.count("Hidden"), 0u);
    EXPECT_FALSE(fs::exists(entry().string() + ".tmp"));

    ASSERT_TRUE(item.unregisterItem());
    EXPECT_FALSE(fs::exists(entry()));
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    // Nothing to remove is no failure.
    EXPECT_TRUE(item.unregisterItem());
}

// Each case writes raw text over the entry and checks the status it yields. Registering then must
// restore an enabled entry whatever was there. Hidden=true counts even with spaces and CRLF, and
// so does X-GNOME-Autostart-enabled=false. Hidden in a group other than [Desktop Entry] is
// ignored.
TEST_F(XdgAutostartTest, AnEntryTheDesktopTurnedOffIsNotEnabledUntilRegisteredAgain) {
    struct Case {
        const char* name;
        const char* text;
        LoginItemStatus status;
    };
    const Case cases[] = {
        {"plain", "[Desktop Entry]\nExec=nimbrel\n", LoginItemStatus::enabled},
        {"hidden", "[Desktop Entry]\nExec=nimbrel\nHidden=true\n", LoginItemStatus::notRegistered},
        {"hidden with spaces", "[Desktop Entry]\r\nHidden = true\r\n",
         LoginItemStatus::notRegistered},
        {"shown", "[Desktop Entry]\nHidden=false\n", LoginItemStatus::enabled},
        {"off in GNOME", "[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n",
         LoginItemStatus::notRegistered},
        {"hidden in another group",
         "[Desktop Entry]\nExec=nimbrel\n[Desktop Action X]\nHidden=true\n",
         LoginItemStatus::enabled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(entry(), c.text);
        EXPECT_EQ(item.status(), c.status);
        ASSERT_TRUE(item.registerItem());
        EXPECT_EQ(item.status(), LoginItemStatus::enabled);
    }
}

// Writing a folder at the ".tmp" path blocks the temporary file, so registering fails and the old
// Exec survives. An item with no folder fails all three calls and reports notRegistered. An empty
// program path fails to register and writes nothing into its folder.
TEST_F(XdgAutostartTest, AFailureSaysSoAndLosesNothing) {
    writeText(entry(), "[Desktop Entry]\nExec=/old/nimbrel\n");
    // The temporary file cannot be made: the entry in place stays as it was.
    fs::create_directories(entry().string() + ".tmp/inside");
    EXPECT_FALSE(item.registerItem());
    EXPECT_EQ(entryKeys(entry())["Exec"], "/old/nimbrel");
    EXPECT_EQ(item.status(), LoginItemStatus::enabled);

    // An entry that cannot be removed (a folder with something in it) is still there.
    fs::remove(entry());
    fs::create_directories(entry() / "inside");
    EXPECT_FALSE(item.unregisterItem());
    EXPECT_TRUE(fs::exists(entry() / "inside"));

    // No home to register in, or no program file to name.
    XdgAutostart homeless(std::nullopt, "/usr/bin/nimbrel");
    EXPECT_FALSE(homeless.registerItem());
    EXPECT_FALSE(homeless.unregisterItem());
    EXPECT_EQ(homeless.status(), LoginItemStatus::notRegistered);
    XdgAutostart nameless(folder / "elsewhere", "");
    EXPECT_FALSE(nameless.registerItem());
    EXPECT_FALSE(fs::exists(folder / "elsewhere" / "nimbrel.desktop"));
}

TEST(XdgAutostartExecTest, TheProgramsNameIsQuotedAndEscapedAsTheFormatReadsIt) {
    struct Case {
        const char* path;
        const char* exec;  // none expected when null
    };
    const Case cases[] = {
        {"/usr/bin/nimbrel", "/usr/bin/nimbrel"},
        {"/home/a b/nimbrel", "\"/home/a b/nimbrel\""},
        // A percent sign would be a field code; it is doubled, quoted or not.
        {"/opt/100%/nimbrel", "/opt/100%%/nimbrel"},
        {"/opt/it's 100%/nimbrel", "\"/opt/it's 100%%/nimbrel\""},
        // Inside quotes a dollar sign and a backslash take a backslash, which the string's own
        // escape doubles again.
        {"/tmp/$x\\y/nimbrel", "\"/tmp/\\\\$x\\\\\\\\y/nimbrel\""},
        {"/tmp/a\"b/nimbrel", "\"/tmp/a\\\\\"b/nimbrel\""},
        {"/tmp/line\nbreak/nimbrel", nullptr},
    };
    // A null expected value means execValue must return none, as for the path with a line break.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto exec = XdgAutostart::execValue(c.path);
        if (c.exec == nullptr) {
            EXPECT_FALSE(exec.has_value());
        } else {
            EXPECT_EQ(exec, c.exec);
        }
    }
}

// The default item takes its folder from XDG_CONFIG_HOME. The variable is restored, or unset if it
// was unset, before any ASSERT can return early and leave it changed.
TEST(XdgAutostartOwnTest, TheUsersEntryNamesTheRunningProgramsOwnFile) {
    PrivateFolder folder;
    const char* before = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because a later setenv may overwrite the string getenv returned.
    std::string kept = before != nullptr ? before : "";
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    XdgAutostart item;
    bool registered = item.registerItem();
    before != nullptr ? ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1)
                      : ::unsetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(registered);
    auto keys = entryKeys(folder / "config" / "autostart" / "nimbrel.desktop");
    // The entry must name the file /proc/self/exe links to, which is an absolute path.
    EXPECT_EQ(keys["TryExec"], fs::read_symlink("/proc/self/exe").string());
    EXPECT_TRUE(fs::path(keys["TryExec"]).is_absolute());
}

}  // namespace
}  // namespace nimbrel::test
