// How the program starts: its command line, answered without a display, and one program per
// display.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <regex>

#include "../PrivateFolder.h"
#include "../display/TestClient.h"
#include "RunningProgram.h"
#include "platform/x11/ClientWindows.h"

namespace nimbrel::test {
namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program with `arguments` and no display at all, so any display work would fail.
Outcome runWithoutDisplay(const std::string& arguments) {
    PrivateFolder folder;
    std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + NIMBREL_PROGRAM +
                          " " + arguments + " >" + (folder / "out").string() + " 2>" +
                          (folder / "err").string();
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileText(folder / "out"),
            fileText(folder / "err")};
}

TEST(ProgramOptionsTest, TheCommandLineIsAnsweredBeforeAnyDisplayWork) {
    Outcome version = runWithoutDisplay("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(std::regex_match(version.out, std::regex("Nimbrel [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version.out;
    EXPECT_EQ(version.err, "");

    Outcome help = runWithoutDisplay("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;

    for (const char* wrong : {"--verbose", "settings", "-display :1"}) {
        SCOPED_TRACE(wrong);
        Outcome refused = runWithoutDisplay(wrong);
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.out, "");
        EXPECT_NE(refused.err.find(std::string(wrong).substr(0, 8)), std::string::npos)
            << refused.err;
        EXPECT_NE(refused.err.find("--help"), std::string::npos) << refused.err;
    }
}

TEST(ProgramSingleInstanceTest, ASecondStartAsksTheRunningProgramToReopenAndEnds) {
    PrivateFolder home;
    RunningProgram first{home / "home"};
    ASSERT_TRUE(first.start());

    RunningProgram second{home / "home"};
    second.launch();
    EXPECT_EQ(second.exited(), 0);
    EXPECT_TRUE(first.waitForLog("reopened by another start"));
    EXPECT_TRUE(first.running());
    EXPECT_EQ(first.count("started"), 1) << first.log();
    // Reopening opens the running program's settings, in front and with the keyboard.
    TestClient client;
    ASSERT_TRUE(client.connected());
    x11::ClientWindows windows(client.connection());
    EXPECT_TRUE(eventually(client.connection(), [&] {
        auto active = windows.read(windows.active());
        return active && active->title == "Nimbrel Settings" && active->pid == first.pid();
    })) << first.log();

    // A program that ended without a word (a crash) keeps no later start out.
    first.kill();
    RunningProgram next{home / "next"};
    EXPECT_TRUE(next.start()) << next.log();
}

TEST(ProgramSingleInstanceTest, TwoStartsAtOnceLeaveOneProgram) {
    PrivateFolder home;
    RunningProgram one{home / "one"};
    RunningProgram other{home / "other"};
    one.launch();
    other.launch();
    RunningProgram* ended = nullptr;
    RunningProgram* runs = nullptr;
    for (int i = 0; i < 1000 && ended == nullptr; ++i) {
        if (!one.running()) {
            ended = &one;
            runs = &other;
        } else if (!other.running()) {
            ended = &other;
            runs = &one;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ASSERT_NE(ended, nullptr) << "both are running";
    EXPECT_EQ(ended->exited(), 0);
    EXPECT_EQ(ended->count("started"), 0) << ended->log();
    // The request may come while the running one still starts: it is heard once it has started.
    EXPECT_TRUE(runs->waitForLog("reopened by another start")) << runs->log();
    EXPECT_EQ(runs->count("started"), 1);
    EXPECT_TRUE(runs->running());
}

}  // namespace
}  // namespace nimbrel::test
