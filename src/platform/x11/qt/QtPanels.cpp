#include "platform/x11/qt/QtPanels.h"

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QCoreApplication>
#include <QtCore/QVariantAnimation>
#include <QtGui/QBitmap>
#include <QtGui/QEnterEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPen>
#include <QtGui/QPixmap>
#include <QtGui/QRegion>
#include <QtGui/QScreen>
#include <QtGui/QTextLayout>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/x11/ClientWindows.h"
#include "platform/x11/VirtualKeys.h"
#include "platform/x11/qt/QtTextMetrics.h"

namespace nimbrel::x11 {
namespace {

constexpr std::uint32_t kEveryDesktop = 0xFFFFFFFF;
constexpr std::uint32_t kSourcePager = 2;

QColor qColor(const Color& color, bool opaque) {
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue),
                            opaque ? 1.0F : static_cast<float>(color.alpha));
}

// A dark heads-up plate: light text on it reads on any desktop behind.
const QColor kPlate = QColor::fromRgbF(0.09F, 0.09F, 0.10F, 0.84F);
const QColor kPrimaryText = QColor::fromRgbF(1.0F, 1.0F, 1.0F, 1.0F);
const QColor kSecondaryText = QColor::fromRgbF(1.0F, 1.0F, 1.0F, 0.68F);

void drawText(QPainter& painter, const PanelText& text) {
    if (text.text.empty()) {
        return;
    }
    QTextLayout layout;
    // Laid out again at the measured width, the lines break where the caller measured them.
    QtTextMetrics::layOut(layout, text.text, text.font, text.frame.width);
    painter.setPen(text.secondary ? kSecondaryText : kPrimaryText);
    layout.draw(&painter, QPointF(text.frame.x, text.frame.y));
}

// The message in the middle of the cover, each line centred, wrapped within the cover's width
// less a margin; what does not fit a small cover is cut at its edges.
void drawCover(QPainter& painter, const CoverContent& cover, const QRectF& area) {
    constexpr double kMargin = 12;
    if (cover.message.empty()) {
        return;
    }
    QTextLayout layout;
    QSizeF size = QtTextMetrics::layOut(layout, cover.message, cover.font,
                                        std::max(1.0, area.width() - 2 * kMargin));
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        line.setPosition(
            QPointF((area.width() - line.naturalTextWidth()) * 0.5, line.position().y()));
    }
    painter.setClipRect(area);
    painter.setPen(qColor(cover.textColor, false));
    layout.draw(&painter, QPointF(0, (area.height() - size.height()) * 0.5));
}

// The selection overlay: the screens dimmed, the rectangle being dragged cut clear and outlined
// with its size above it, or the hint on a plate while nothing is dragged. Without a compositor a
// translucent window shows black, not the screens: the overlay then paints the picture of the
// screens taken as it came up (`backdrop`, none when there is none).
void drawSelection(QPainter& painter, const SelectionContent& selection, const QRectF& area,
                   const QPixmap& backdrop) {
    if (!backdrop.isNull()) {
        painter.drawPixmap(area, backdrop, QRectF(backdrop.rect()));
    }
    painter.fillRect(area, QColor::fromRgbF(0, 0, 0, 0.25F));
    const QColor outline = QColor::fromRgbF(1, 1, 1, 0.9F);
    const Rect& r = selection.selection;
    if (!r.isEmpty()) {
        QRectF cut(r.x, r.y, r.width, r.height);
        if (backdrop.isNull()) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(cut, Qt::transparent);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        } else {
            painter.drawPixmap(cut, backdrop, cut);
        }
        painter.setPen(QPen(outline, 1.5));
        painter.drawRect(cut);
        QTextLayout layout;
        std::string label = std::to_string(static_cast<long>(r.width)) + " \u00D7 " +
                            std::to_string(static_cast<long>(r.height));
        QSizeF size = QtTextMetrics::layOut(layout, label, FontStyle::caption, kUnlimitedWidth);
        painter.setPen(outline);
        layout.draw(&painter, QPointF(r.x, r.y - 4 - size.height()));
        return;
    }
    if (selection.hint.empty()) {
        return;
    }
    QTextLayout layout;
    QSizeF size =
        QtTextMetrics::layOut(layout, selection.hint, FontStyle::headline, kUnlimitedWidth);
    QPointF origin(area.center().x() - size.width() * 0.5, area.center().y() - size.height() * 0.5);
    QPainterPath plate;
    plate.addRoundedRect(
        QRectF(origin.x() - 10, origin.y() - 5, size.width() + 20, size.height() + 10), 8, 8);
    painter.fillPath(plate, QColor::fromRgbF(0, 0, 0, 0.55F));
    painter.setPen(Qt::white);
    layout.draw(&painter, origin);
}

// The close button of a region cover: a light disc with an X.
void drawCloseButton(QPainter& painter, const Rect& button) {
    QRectF disc(button.x, button.y, button.width, button.height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.3F));
    painter.drawEllipse(disc);
    double inset = button.width * 0.32;
    QRectF cross = disc.adjusted(inset, inset, -inset, -inset);
    QPen pen(QColor::fromRgbF(1, 1, 1, 0.85F), 1.5);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
}

// An outline's pen runs half a line inside the panel's edges, so none of it is cut off.
void drawBorder(QPainter& painter, const BorderContent& border, const QRectF& area) {
    QPen pen(qColor(border.color, false), border.lineWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (border.shape == BorderContent::Shape::outline) {
        double inset = border.lineWidth / 2;
        double radius = std::max(0.0, border.cornerRadius - inset);
        painter.drawRoundedRect(area.adjusted(inset, inset, -inset, -inset), radius, radius);
        return;
    }
    // The brackets come with their origin at the bottom-left corner and y up; Qt's angles turn
    // counter-clockwise on the screen either way.
    auto at = [&](Point p) { return QPointF(p.x, area.height() - p.y); };
    QPainterPath path;
    for (const auto& bracket : border.brackets) {
        path.moveTo(at(bracket.from));
        QPointF center = at(bracket.center);
        path.arcTo(QRectF(center.x() - bracket.radius, center.y() - bracket.radius,
                          2 * bracket.radius, 2 * bracket.radius),
                   bracket.startDegrees, bracket.endDegrees - bracket.startDegrees);
        path.lineTo(at(bracket.to));
    }
    painter.drawPath(path);
}

// The pixels an outline's panel keeps. Without a compositor a clear window shows black, not what
// lies below: the panel must consist of its outline alone, or it hides the window it marks.
QRegion borderShape(const BorderContent& border, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        drawBorder(painter, border, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return QRegion(QBitmap::fromImage(image.createAlphaMask(Qt::ThresholdAlphaDither)));
}

int rounded(double value) {
    return static_cast<int>(std::lround(value));
}

}  // namespace

// Watches the root's children for the unmanaged panels: a window mapped or raised later would
// cover them, and no manager puts them back. Qt reads every event of the connection; this only
// looks.
class PanelStacking final : public QAbstractNativeEventFilter {
  public:
    explicit PanelStacking(Connection& connection) : connection_(connection) {
        xcb_connection_t* c = connection.get();
        // Added to what Qt and the other services asked of the root, not in place of it.
        Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            c, xcb_get_window_attributes(c, connection.root()), nullptr));
        if (attributes) {
            const std::uint32_t mask[] = {attributes->your_event_mask |
                                          XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
            xcb_change_window_attributes(c, connection.root(), XCB_CW_EVENT_MASK, mask);
            connection.flush();
        }
        if (auto* application = QCoreApplication::instance()) {
            application->installNativeEventFilter(this);
        }
    }
    ~PanelStacking() override {
        if (auto* application = QCoreApplication::instance()) {
            application->removeNativeEventFilter(this);
        }
    }
    PanelStacking(const PanelStacking&) = delete;
    PanelStacking& operator=(const PanelStacking&) = delete;

    void add(QtPanel* panel) { panels_.insert(panel); }
    void remove(QtPanel* panel) { panels_.erase(panel); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || panels_.empty()) {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        xcb_window_t moved = XCB_WINDOW_NONE;
        std::uint8_t kind = event->response_type & 0x7f;
        // A frame that comes, goes or takes a client in may be the one a panel stands above.
        if (kind == XCB_MAP_NOTIFY || kind == XCB_DESTROY_NOTIFY || kind == XCB_REPARENT_NOTIFY) {
            for (QtPanel* panel : panels_) {
                panel->forgetFrame();
            }
        }
        switch (kind) {
            case XCB_CONFIGURE_NOTIFY: {
                const auto* configure =
                    reinterpret_cast<const xcb_configure_notify_event_t*>(event);
                if (configure->event == connection_.root()) {
                    moved = configure->window;
                }
                break;
            }
            case XCB_MAP_NOTIFY: {
                const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
                if (map->event == connection_.root()) {
                    moved = map->window;
                }
                break;
            }
            default:
                break;
        }
        // The panels' own moves say nothing new, and answering them would never end.
        if (moved == XCB_WINDOW_NONE ||
            std::any_of(panels_.begin(), panels_.end(),
                        [&](QtPanel* panel) { return panel->window() == moved; })) {
            return false;
        }
        // Bottom level first, so that the guard ends above the notices.
        for (PanelLevel level :
             {PanelLevel::normal, PanelLevel::statusBar, PanelLevel::screenSaver}) {
            for (QtPanel* panel : panels_) {
                if (panel->level() == level) {
                    panel->restack();
                }
            }
        }
        return false;
    }

  private:
    Connection& connection_;
    std::set<QtPanel*> panels_;
};

// The Qt window that shows a panel. Its events reach the panel only while the panel exists.
class QtPanel::Surface final : public QWidget {
  public:
    explicit Surface(Qt::WindowFlags flags) : QWidget(nullptr, flags) {}

    PanelSpec description;
    PanelContent content;
    // The screens below the selection overlay as it came up.
    QPixmap backdrop;
    double contentHeight = 0;
    std::function<void(PanelMouseAction, Point)> mouse;
    std::function<bool(std::uint16_t)> key;

    // Whether a compositing manager blends the program's windows with what lies below.
    std::function<bool()> composited;

    // An outline's panel consists of its line alone. A rounded plate's corners are clear, which
    // only a compositor shows as clear: without one they are cut off the window.
    void reshape() {
        if (const auto* border = std::get_if<BorderContent>(&content)) {
            setMask(borderShape(*border, size()));
        } else if (auto plate = plateShape(); plate && !(composited && composited())) {
            setMask(QRegion(plate->toFillPolygon().toPolygon()));
        } else if (!mask().isEmpty()) {
            clearMask();
        }
    }

  protected:
    void resizeEvent(QResizeEvent*) override { reshape(); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        if (!description.opaque) {
            // A translucent window starts from undefined pixels, not from the desktop.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(rect(), Qt::transparent);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        if (description.opaque || description.background.alpha > 0) {
            painter.fillRect(rect(), qColor(description.background, description.opaque));
        }
        if (const auto* notice = std::get_if<NoticeContent>(&content)) {
            painter.fillPath(*plateShape(), kPlate);
            drawText(painter, notice->title);
            drawText(painter, notice->detail);
        } else if (const auto* cover = std::get_if<CoverContent>(&content)) {
            drawCover(painter, *cover, QRectF(rect()));
        } else if (const auto* guard = std::get_if<GuardContent>(&content)) {
            // A translucent dark plate; the desktop behind it is not blurred here.
            painter.fillPath(*plateShape(), qColor(guard->plate, false));
        } else if (const auto* selection = std::get_if<SelectionContent>(&content)) {
            drawSelection(painter, *selection, QRectF(rect()), backdrop);
        } else if (const auto* region = std::get_if<RegionCoverContent>(&content)) {
            drawCover(painter, CoverContent{region->message}, QRectF(rect()));
            painter.setClipping(false);
            // The button shows only while the pointer is over the cover, so that it hides
            // nothing the rest of the time.
            if (underMouse()) {
                drawCloseButton(painter, region->closeButton);
            }
        } else if (const auto* border = std::get_if<BorderContent>(&content)) {
            drawBorder(painter, *border, QRectF(rect()));
        }
    }

    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

    void mousePressEvent(QMouseEvent* event) override { report(PanelMouseAction::down, *event); }
    void mouseMoveEvent(QMouseEvent* event) override {
        // Without a pressed button this is a hover, which panels do not report.
        if (event->buttons() != Qt::NoButton) {
            report(PanelMouseAction::drag, *event);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override { report(PanelMouseAction::up, *event); }

    void keyPressEvent(QKeyEvent* event) override {
        auto code = virtualKeyFor(static_cast<xcb_keycode_t>(event->nativeScanCode()));
        auto handler = key;  // the handler may end the panel
        if (handler && code && handler(static_cast<std::uint16_t>(*code))) {
            event->accept();
            return;
        }
        QWidget::keyPressEvent(event);
    }

  private:
    // The rounded plate a notice or a guard draws; none for other contents.
    std::optional<QPainterPath> plateShape() const {
        QPainterPath plate;
        if (const auto* notice = std::get_if<NoticeContent>(&content)) {
            plate.addRoundedRect(QRectF(0, 0, notice->size.width, notice->size.height),
                                 notice->cornerRadius, notice->cornerRadius);
        } else if (const auto* guard = std::get_if<GuardContent>(&content)) {
            plate.addRoundedRect(QRectF(rect()), guard->cornerRadius, guard->cornerRadius);
        } else {
            return std::nullopt;
        }
        return plate;
    }

    void report(PanelMouseAction action, const QMouseEvent& event) {
        if (!mouse) {
            return;
        }
        // Content coordinates have their origin at the bottom-left corner.
        QPointF at = event.position();
        auto handler = mouse;  // the handler may replace itself
        handler(action, Point{at.x(), contentHeight - at.y()});
    }
};

QtPanel::QtPanel(Connection& connection, X11Screens& screens, const PanelSpec& description,
                 MainLoop& loop, std::shared_ptr<PanelStacking> stacking)
    : connection_(connection),
      screens_(screens),
      description_(description),
      loop_(loop),
      stacking_(std::move(stacking)) {
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;
    if (!description.takesFocus) {
        flags |= Qt::WindowDoesNotAcceptFocus;
    }
    if (description.passesClicks) {
        flags |= Qt::WindowTransparentForInput;
    }
    // A manager's frame around a panel would take the clicks the panel lets through, and no
    // manager's layer stands above an unmanaged window raised last.
    managed_ = description.level == PanelLevel::statusBar && !description.passesClicks;
    if (managed_) {
        flags |= Qt::WindowStaysOnTopHint;
    } else {
        flags |= Qt::X11BypassWindowManagerHint;
    }
    surface_ = new Surface(flags);
    surface_->description = description;
    surface_->composited = [&connection] {
        xcb_connection_t* c = connection.get();
        xcb_atom_t manager =
            connection.atom("_NET_WM_CM_S" + std::to_string(connection.screenNumber()));
        Reply<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, manager), nullptr));
        return owner && owner->owner != XCB_WINDOW_NONE;
    };
    // Both must be known before the native window exists: they choose its visual and hints.
    surface_->setAttribute(Qt::WA_TranslucentBackground, !description.opaque);
    surface_->setAttribute(Qt::WA_ShowWithoutActivating, !description.takesFocus);
    surface_->setAttribute(Qt::WA_X11DoNotAcceptFocus, !description.takesFocus);
    surface_->setAttribute(Qt::WA_QuitOnClose, false);
    if (description.kind == PanelKind::selection) {
        surface_->setCursor(Qt::CrossCursor);
    }
    surface_->setFocusPolicy(description.takesFocus ? Qt::StrongFocus : Qt::NoFocus);
    surface_->setGeometry(0, 0, 1, 1);
    surface_->winId();
    if (!description.takesFocus) {
        refuseFocusOffers();
    }
    if (stacking_ && !managed_) {
        stacking_->add(this);
    }
}

void QtPanel::refuseFocusOffers() {
    // Without the input hint a manager still offers the focus to a window that takes part in
    // WM_TAKE_FOCUS, and marks it active when clicked; without both it leaves the window alone.
    xcb_atom_t protocols = connection_.atom("WM_PROTOCOLS");
    xcb_atom_t takeFocus = connection_.atom("WM_TAKE_FOCUS");
    auto kept = connection_.cardinals(window(), protocols, XCB_ATOM_ATOM);
    std::erase(kept, takeFocus);
    xcb_change_property(connection_.get(), XCB_PROP_MODE_REPLACE, window(), protocols,
                        XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(kept.size()), kept.data());
}

QtPanel::~QtPanel() {
    if (stacking_) {
        stacking_->remove(this);
    }
    endFadeSilently();
    surface_->mouse = nullptr;
    surface_->key = nullptr;
    surface_->hide();
    surface_->deleteLater();
    connection_.flush();
}

xcb_window_t QtPanel::window() const {
    return static_cast<xcb_window_t>(surface_->winId());
}

void QtPanel::setContent(PanelContent content) {
    surface_->content = std::move(content);
    surface_->reshape();
    surface_->update();
}

void QtPanel::setFrame(const Rect& frame, bool display) {
    frame_ = frame;
    Rect root = screens_.layout().fromScreenSpace(frame);
    // X windows have whole pixels and at least one of them each way.
    int left = rounded(root.x);
    int top = rounded(root.y);
    int width = std::max(1, rounded(root.maxX()) - left);
    int height = std::max(1, rounded(root.maxY()) - top);
    surface_->contentHeight = frame.height;
    surface_->setGeometry(left, top, width, height);
    if (display && surface_->isVisible()) {
        surface_->repaint();
    } else {
        surface_->update();
    }
}

void QtPanel::setAlpha(double alpha) {
    endFade();
    applyAlpha(std::clamp(alpha, 0.0, 1.0));
}

void QtPanel::applyAlpha(double alpha) {
    alpha_ = alpha;
    // The manager or a compositor blends the window; without one only the value changes.
    surface_->setWindowOpacity(alpha);
}

void QtPanel::animateAlpha(double alpha, double seconds, std::function<void()> completion) {
    endFade();
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (!(seconds > 0) || alpha == alpha_) {
        applyAlpha(alpha);
        complete(std::move(completion));
        return;
    }
    fade_ = new QVariantAnimation();
    fade_->setStartValue(alpha_);
    fade_->setEndValue(alpha);
    fade_->setDuration(static_cast<int>(std::min(std::ceil(seconds * 1000.0), 2147483647.0)));
    fadeCompletion_ = std::move(completion);
    QObject::connect(fade_, &QVariantAnimation::valueChanged, &context_,
                     [this](const QVariant& value) { applyAlpha(value.toDouble()); });
    QObject::connect(fade_, &QVariantAnimation::finished, &context_, [this, alpha] {
        applyAlpha(alpha);
        fadeEnded();
    });
    fade_->start();
}

void QtPanel::endFade() {
    if (fade_ == nullptr) {
        return;
    }
    auto completion = std::exchange(fadeCompletion_, nullptr);
    endFadeSilently();
    complete(std::move(completion));
}

void QtPanel::endFadeSilently() {
    if (fade_ == nullptr) {
        return;
    }
    QVariantAnimation* fade = std::exchange(fade_, nullptr);
    fadeCompletion_ = nullptr;
    // Its signals must not reach this panel again, and it may be the sender of the current one.
    QObject::disconnect(fade, nullptr, &context_, nullptr);
    fade->stop();
    fade->deleteLater();
}

void QtPanel::fadeEnded() {
    auto completion = std::exchange(fadeCompletion_, nullptr);
    endFadeSilently();
    complete(std::move(completion));
}

void QtPanel::complete(std::function<void()> completion) {
    if (!completion) {
        return;
    }
    loop_.post(guard_.wrap(std::move(completion)));
}

void QtPanel::prepareToMap() {
    if (!managed_ || surface_->isVisible()) {
        return;
    }
    // Qt keeps marks it does not manage when it writes the window's state before mapping.
    xcb_connection_t* c = connection_.get();
    xcb_window_t w = window();
    std::vector<xcb_atom_t> states = {connection_.atom("_NET_WM_STATE_SKIP_TASKBAR"),
                                      connection_.atom("_NET_WM_STATE_SKIP_PAGER")};
    if (description_.onEveryWorkspace) {
        states.push_back(connection_.atom("_NET_WM_STATE_STICKY"));
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, connection_.atom("_NET_WM_DESKTOP"),
                            XCB_ATOM_CARDINAL, 32, 1, &kEveryDesktop);
    }
    auto present = connection_.cardinals(w, connection_.atom("_NET_WM_STATE"), XCB_ATOM_ATOM);
    for (xcb_atom_t state : present) {
        if (std::find(states.begin(), states.end(), state) == states.end()) {
            states.push_back(state);
        }
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, connection_.atom("_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(states.size()),
                        states.data());
}

void QtPanel::show() {
    bool mapping = managed_ && !surface_->isVisible();
    if (!surface_->isVisible() && std::holds_alternative<SelectionContent>(surface_->content)) {
        // Taken before the overlay maps, so that it is not in its own picture.
        QRect area = surface_->geometry();
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            surface_->backdrop =
                screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        }
    }
    prepareToMap();
    surface_->show();
    if (mapping) {
        askForMarks();
    }
}

void QtPanel::askForMarks() {
    // A manager that was still withdrawing the window from its last showing may have cleared
    // the marks written before mapping; asked again once mapped, it sets them on a managed one.
    xcb_connection_t* c = connection_.get();
    auto send = [&](std::string_view type, std::array<std::uint32_t, 4> data) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window();
        message.type = connection_.atom(type);
        std::copy(data.begin(), data.end(), message.data.data32);
        xcb_send_event(c, 0, connection_.root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
    };
    constexpr std::uint32_t kAdd = 1;
    send("_NET_WM_STATE", {kAdd, connection_.atom("_NET_WM_STATE_SKIP_TASKBAR"),
                           connection_.atom("_NET_WM_STATE_SKIP_PAGER"), kSourcePager});
    if (description_.onEveryWorkspace) {
        send("_NET_WM_STATE",
             {kAdd, connection_.atom("_NET_WM_STATE_STICKY"), XCB_ATOM_NONE, kSourcePager});
        send("_NET_WM_DESKTOP", {kEveryDesktop, kSourcePager, 0, 0});
    }
    connection_.flush();
}

void QtPanel::orderFrontRegardless() {
    above_ = XCB_WINDOW_NONE;
    show();
    surface_->raise();
    connection_.flush();
}

bool QtPanel::orderAbove(WindowNumber window) {
    xcb_connection_t* c = connection_.get();
    ClientWindows clients(connection_);
    xcb_window_t own = this->window();
    if (window == XCB_WINDOW_NONE || window == connection_.root() || window == own) {
        return false;
    }
    // Asked again sixty times a second while the panel follows its window: once it stands
    // above that window's frame, only a change among the root's children can move either, and
    // the stacking watch answers each of those.
    if (window == aboveClient_ && above_ != XCB_WINDOW_NONE && surface_->isVisible()) {
        return true;
    }
    xcb_window_t frame = clients.topLevelOf(window);
    if (frame == XCB_WINDOW_NONE) {
        return false;
    }
    // Qt raises a window as it maps it, so the panel is stacked once it is mapped.
    show();
    if (managed_) {
        // A managed window's stacking is the manager's: ask it.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = own;
        message.type = connection_.atom("_NET_RESTACK_WINDOW");
        message.data.data32[0] = kSourcePager;
        message.data.data32[1] = window;
        message.data.data32[2] = XCB_STACK_MODE_ABOVE;
        xcb_send_event(c, 0, connection_.root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        connection_.flush();
        return true;
    }
    const std::uint32_t values[] = {frame, XCB_STACK_MODE_ABOVE};
    Reply<xcb_generic_error_t> error(xcb_request_check(
        c, xcb_configure_window_checked(
               c, own, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values)));
    // The window may have gone between the look-up and the request.
    above_ = error == nullptr ? frame : xcb_window_t{XCB_WINDOW_NONE};
    aboveClient_ = error == nullptr ? window : xcb_window_t{XCB_WINDOW_NONE};
    return error == nullptr;
}

void QtPanel::restack() {
    if (managed_ || !surface_->isVisible()) {
        return;
    }
    xcb_connection_t* c = connection_.get();
    xcb_void_cookie_t request;
    if (above_ != XCB_WINDOW_NONE) {
        const std::uint32_t values[] = {above_, XCB_STACK_MODE_ABOVE};
        request = xcb_configure_window_checked(
            c, window(), XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
    } else if (description_.level != PanelLevel::normal) {
        const std::uint32_t values[] = {XCB_STACK_MODE_ABOVE};
        request = xcb_configure_window_checked(c, window(), XCB_CONFIG_WINDOW_STACK_MODE, values);
    } else {
        return;
    }
    // A window that has gone since is no fault of the panel's; nobody waits for the answer.
    xcb_discard_reply(c, request.sequence);
}

void QtPanel::orderOut() {
    surface_->hide();
    surface_->backdrop = QPixmap();
    connection_.flush();
}

bool QtPanel::isVisible() {
    return surface_->isVisible();
}

void QtPanel::makeKeyAndOrderFront() {
    orderFrontRegardless();
    if (!description_.takesFocus) {
        return;
    }
    surface_->activateWindow();
    surface_->setFocus(Qt::ActiveWindowFocusReason);
    if (!managed_) {
        // No manager hands an unmanaged window the focus, and Qt asks for it with the time of
        // the last event it read, which the server refuses when a manager has moved the focus
        // since. The window is mapped by now: Qt's request went first on the same connection.
        xcb_connection_t* c = connection_.get();
        xcb_void_cookie_t request = xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_POINTER_ROOT,
                                                                window(), XCB_CURRENT_TIME);
        xcb_discard_reply(c, request.sequence);
        connection_.flush();
    }
}

void QtPanel::setMouseHandler(std::function<void(PanelMouseAction, Point)> handler) {
    surface_->mouse = std::move(handler);
}

void QtPanel::setKeyHandler(std::function<bool(std::uint16_t keyCode)> handler) {
    surface_->key = std::move(handler);
}

QtPanels::QtPanels(Connection& connection, X11Screens& screens, MainLoop& loop)
    : connection_(connection),
      screens_(screens),
      loop_(loop),
      stacking_(std::make_shared<PanelStacking>(connection)) {}

QtPanels::~QtPanels() = default;

std::unique_ptr<Panel> QtPanels::makePanel(const PanelSpec& description) {
    auto panel = std::make_unique<QtPanel>(connection_, screens_, description, loop_, stacking_);
    if (panel->window() == XCB_WINDOW_NONE) {
        return nullptr;
    }
    return panel;
}

}  // namespace nimbrel::x11
