#include "platform/x11/qt/QtPanelPainting.h"

#include <QtGui/QBitmap>
#include <QtGui/QImage>
#include <QtGui/QPainterPath>
#include <QtGui/QPen>
#include <QtGui/QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/x11/qt/QtTextMetrics.h"

namespace nimbrel::x11::panelpaint {
namespace {

const QColor kPrimaryText = QColor::fromRgbF(1.0F, 1.0F, 1.0F, 1.0F);
const QColor kSecondaryText = QColor::fromRgbF(1.0F, 1.0F, 1.0F, 0.68F);

}  // namespace

QColor qColor(const Color& color, bool opaque) {
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue),
                            opaque ? 1.0F : static_cast<float>(color.alpha));
}

QColor plateColor() {
    return QColor::fromRgbF(0.09F, 0.09F, 0.10F, 0.84F);
}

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

}  // namespace nimbrel::x11::panelpaint
