#pragma once

#include <QtGui/QEnterEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

#include "platform/x11/VirtualKeys.h"
#include "platform/x11/qt/QtPanelPainting.h"
#include "platform/x11/qt/QtPanels.h"

// Only the panels' own source includes this.
namespace nimbrel::x11 {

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
            setMask(panelpaint::borderShape(*border, size()));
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
            painter.fillRect(rect(),
                             panelpaint::qColor(description.background, description.opaque));
        }
        if (const auto* notice = std::get_if<NoticeContent>(&content)) {
            painter.fillPath(*plateShape(), panelpaint::plateColor());
            panelpaint::drawText(painter, notice->title);
            panelpaint::drawText(painter, notice->detail);
        } else if (const auto* cover = std::get_if<CoverContent>(&content)) {
            panelpaint::drawCover(painter, *cover, QRectF(rect()));
        } else if (const auto* guard = std::get_if<GuardContent>(&content)) {
            // A translucent dark plate; the desktop behind it is not blurred here.
            painter.fillPath(*plateShape(), panelpaint::qColor(guard->plate, false));
        } else if (const auto* selection = std::get_if<SelectionContent>(&content)) {
            panelpaint::drawSelection(painter, *selection, QRectF(rect()), backdrop);
        } else if (const auto* region = std::get_if<RegionCoverContent>(&content)) {
            panelpaint::drawCover(painter, CoverContent{region->message}, QRectF(rect()));
            painter.setClipping(false);
            // The button shows only while the pointer is over the cover, so that it hides
            // nothing the rest of the time.
            if (underMouse()) {
                panelpaint::drawCloseButton(painter, region->closeButton);
            }
        } else if (const auto* border = std::get_if<BorderContent>(&content)) {
            panelpaint::drawBorder(painter, *border, QRectF(rect()));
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

}  // namespace nimbrel::x11
