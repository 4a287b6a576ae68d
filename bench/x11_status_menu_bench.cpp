// One opening of the status menu on an X server: the program's real menu (N bindings, on the
// simulated desktop, which keeps the program's side the same from run to run) built, drawn as a
// Qt menu and popped up until the server has mapped it. Run on a virtual display:
//   tests/platform/x11/with-x-server.sh build/default/bench/x11_status_menu_bench
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <chrono>
#include <memory>
#include <string>

#include "BusyDesktop.h"
#include "app/ProgramEntry.h"
#include "platform/Localizer.h"
#include "platform/sim/SimDesktop.h"
#include "platform/x11/qt/QtMainLoop.h"
#include "platform/x11/qt/QtMenus.h"

namespace {

using namespace nimbrel;

constexpr int kWindowsPerApp = 10;

// The program with `bindings` designated windows, every tenth of them hidden.
struct Program {
    explicit Program(int bindings) {
        desktop.addScreen("main", {0, 0, 1920, 1080});
        desktop.programStarted();
        delegate = launchProgram(platform);
        desktop.runDue();
        std::vector<ElementRef> windows =
            bench::designateWindows(desktop, *delegate, bindings, kWindowsPerApp);
        for (std::size_t i = 0; i < windows.size(); i += kWindowsPerApp) {
            const sim::SimWindow* state = desktop.windowState(windows[i]);
            delegate->minimizer().hide(WindowRef{windows[i], state->app, state->title},
                                       Guard::unlocked, HideStyle::outOfSight);
        }
        desktop.activateApp(1000);
        desktop.runDue();
    }
    ~Program() {
        delegate.reset();
        desktop.programEnded();
    }
    MenuBuilder builder() { return desktop.statusBar().item()->menu; }

    sim::SimDesktop desktop;
    Localizer strings{nullptr};
    Platform platform = desktop.platform(strings);
    std::unique_ptr<AppDelegate> delegate;
};

bool mapped(QMenu& menu) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    auto window = static_cast<xcb_window_t>(menu.winId());
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    bool viewable = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

// From the click to the menu on the server: the build, the Qt menu and the map. The hide after
// it is not counted.
void BM_StatusMenuOpen(benchmark::State& state) {
    Program program(static_cast<int>(state.range(0)));
    x11::QtMainLoop loop;
    x11::QtMenus menus(loop, [] {});
    QMenu menu;
    menus.fillOnOpening(menu, program.builder());
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        menu.popup(QPoint(40, 40));
        while (!mapped(menu)) {
            QCoreApplication::processEvents();
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        menu.hide();
        QCoreApplication::processEvents();
    }
    state.counters["items"] = static_cast<double>(menu.actions().size());
}
BENCHMARK(BM_StatusMenuOpen)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);

// The parts of it: building the program's model, and drawing a built one as a Qt menu.
void BM_StatusMenuModel(benchmark::State& state) {
    Program program(static_cast<int>(state.range(0)));
    MenuBuilder builder = program.builder();
    for (auto _ : state) {
        Menu menu = builder();
        benchmark::DoNotOptimize(menu.items.data());
    }
}
BENCHMARK(BM_StatusMenuModel)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_StatusMenuDraw(benchmark::State& state) {
    Program program(static_cast<int>(state.range(0)));
    x11::QtMainLoop loop;
    x11::QtMenus menus(loop, [] {});
    Menu model = program.builder()();
    QMenu menu;
    for (auto _ : state) {
        menus.fill(menu, model);
        benchmark::DoNotOptimize(menu.actions().size());
    }
}
BENCHMARK(BM_StatusMenuDraw)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
