#include "platform/x11/qt/QtSettingsWindow.h"

#include <cmath>
#include <optional>

#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QShowEvent>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include "platform/x11/qt/QtActivation.h"
#include "platform/x11/qt/QtSettingsPage.h"
#include "platform/x11/qt/QtSettingsSymbols.h"

namespace nimbrel::x11 {

// The top-level widget: closing it with the window manager's button only hides it, and tells
// the program on the main loop.
class QtSettingsWindow::Frame final : public QWidget {
  public:
    explicit Frame(std::function<void()> closed)
        : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                               Qt::CustomizeWindowHint),
          closed_(std::move(closed)) {
        // The program lives on without windows.
        setAttribute(Qt::WA_QuitOnClose, false);
        // The manager's frame is known only a moment after the window is shown, and no event
        // tells of it: the client is moved by the frame's size once it is there.
        settle_.setInterval(kSettleInterval);
        QObject::connect(&settle_, &QTimer::timeout, this, [this] {
            if (!wanted_ || ++settleTries_ > kSettleTries) {
                // A manager that draws no frame: the window stands where it was put already.
                wanted_.reset();
                settle_.stop();
                settleTries_ = 0;
                return;
            }
            if (frameGeometry() != geometry()) {
                place();
            }
        });
    }

    // Puts the frame's bottom-left corner (title bar included) at `corner`, in root coordinates:
    // the window's origin in screen space stays where it was put when the frame grows a title bar.
    void placeFrame(QPoint corner) {
        wanted_ = corner;
        place();
        if (isVisible()) {
            settle_.start();
        }
    }

  protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        if (wanted_) {
            settle_.start();
        }
    }

    void closeEvent(QCloseEvent* event) override {
        event->accept();
        if (closed_) {
            closed_();
        }
    }

  private:
    static QPoint bottomLeft(const QRect& rect) { return {rect.x(), rect.y() + rect.height()}; }

    static constexpr int kSettleInterval = 20;
    static constexpr int kSettleTries = 100;

    void place() {
        // The client's own position, which the manager leaves as it is: the frame grows around it.
        QRect frame = frameGeometry();
        QPoint margin = geometry().topLeft() - frame.topLeft();
        QPoint topLeft(wanted_->x(), wanted_->y() - frame.height());
        setGeometry(QRect(topLeft + margin, size()));
        // Done once a frame the manager drew stands where it was asked to.
        if (frameGeometry() != geometry() && bottomLeft(frameGeometry()) == *wanted_) {
            wanted_.reset();
        }
    }

    std::function<void()> closed_;
    std::optional<QPoint> wanted_;
    QTimer settle_;
    int settleTries_ = 0;
};

QtSettingsWindow::QtSettingsWindow(QtMainLoop& loop, X11Screens& screens, const std::string& title,
                                   SettingsModelBuilder build, std::function<void()> onClose,
                                   std::function<void()> quit)
    : loop_(loop), screens_(screens), build_(std::move(build)) {
    actions_.perform = [&loop, guard = guard_.token(), this](std::function<void()> action) {
        loop.post(std::move(action));
        // Afterwards the window shows what the program made of it, also when it changed nothing.
        loop.post([guard, this] {
            if (LifetimeGuard::alive(guard)) {
                reload();
            }
        });
    };
    actions_.later = [&loop](std::function<void()> work) { loop.post(std::move(work)); };
    actions_.quit = [&loop, quit = std::move(quit)] {
        if (quit) {
            loop.post(quit);
        }
    };

    window_ = std::make_unique<Frame>([&loop, onClose = std::move(onClose)] {
        if (onClose) {
            loop.post(onClose);
        }
    });
    window_->setWindowTitle(settingsText(title));
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(8, 8, 8, 8);
    tabs_ = new QTabWidget();
    tabs_->setDocumentMode(true);
    layout->addWidget(tabs_);
    window_->resize(static_cast<int>(kSize.width), static_cast<int>(kSize.height));

    // Centred on the main screen's visible part, as a new window of the program appears.
    if (auto main = screens_.mainScreen()) {
        const Rect& visible = main->visibleFrame;
        setFrameOrigin(
            Point{visible.midX() - kSize.width * 0.5, visible.midY() - kSize.height * 0.5});
    }
}

QtSettingsWindow::~QtSettingsWindow() {
    // The pages' controls end their connections before the widgets go.
    pages_.clear();
}

QWidget& QtSettingsWindow::widget() const {
    return *window_;
}

void QtSettingsWindow::reload() {
    if (!build_) {
        return;
    }
    // Copied first: building runs program code, which may replace what the window holds.
    SettingsModelBuilder build = build_;
    SettingsModel model = build();
    built_ = true;

    std::string focused = focusedControl();
    std::string current;
    if (int index = tabs_->currentIndex(); index >= 0 && index < int(tabIds_.size())) {
        current = tabIds_[static_cast<std::size_t>(index)];
    }

    std::vector<std::string> ids;
    for (const auto& tab : model.tabs) {
        ids.push_back(tab.id);
    }
    if (ids != tabIds_) {
        // Other tabs altogether: every page is made again.
        tabs_->clear();
        pages_.clear();
        for (std::size_t i = 0; i < model.tabs.size(); ++i) {
            pages_.push_back(std::make_unique<QtSettingsPage>(actions_));
            tabs_->addTab(pages_.back()->widget(), QString());
        }
        tabIds_ = ids;
    }
    for (std::size_t i = 0; i < model.tabs.size(); ++i) {
        const SettingsTab& tab = model.tabs[i];
        int index = static_cast<int>(i);
        QtSettingsSymbol symbol = settingsSymbol(tab.symbol);
        tabs_->setTabText(index, settingsText(tab.title));
        tabs_->setTabIcon(index, symbol.icon);
        pages_[i]->show(tab);
        if (tab.id == current) {
            tabs_->setCurrentIndex(index);
        }
    }

    if (focused.empty()) {
        return;
    }
    QtSettingsControl* found = control(focused);
    QWidget* target = found != nullptr ? found->focusWidget() : nullptr;
    if (target != nullptr && !target->hasFocus()) {
        target->setFocus(Qt::OtherFocusReason);
    }
}

QtSettingsControl* QtSettingsWindow::control(const std::string& id) const {
    for (const auto& page : pages_) {
        if (QtSettingsControl* found = page->control(id)) {
            return found;
        }
    }
    return nullptr;
}

std::string QtSettingsWindow::focusedControl() const {
    // The window's own focus widget, which it keeps while another window is active.
    QWidget* focus = window_->focusWidget();
    if (focus == nullptr) {
        return {};
    }
    for (QWidget* widget = focus; widget != nullptr; widget = widget->parentWidget()) {
        QVariant id = widget->property(QtSettingsControl::kControlIdProperty);
        if (id.isValid()) {
            return id.toString().toStdString();
        }
    }
    return {};
}

Rect QtSettingsWindow::frame() {
    QRect root = window_->frameGeometry();
    return screens_.layout().toScreenSpace(Rect(root.x(), root.y(), root.width(), root.height()));
}

void QtSettingsWindow::setFrameOrigin(Point origin) {
    Point corner = screens_.layout().fromScreenSpace(origin);
    window_->placeFrame(
        QPoint(static_cast<int>(std::lround(corner.x)), static_cast<int>(std::lround(corner.y))));
}

void QtSettingsWindow::makeKeyAndOrderFront() {
    if (!built_) {
        reload();
    }
    window_->showNormal();
    askToActivate(*window_);
    // Asked again once the window manager has mapped it.
    QWidget* shown = window_.get();
    QTimer::singleShot(0, shown, [shown] { askToActivate(*shown); });
}

bool QtSettingsWindow::isVisible() {
    return window_->isVisible();
}

}  // namespace nimbrel::x11
