#include "platform/x11/qt/QtStatusIcon.h"

#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>

#include <algorithm>

namespace nimbrel::x11::statusicon {
namespace {

// Trays ask for these sizes (16 to 24 on most panels, more on scaled screens).
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64};
// The symbol is drawn on a grid of this many units, then scaled to the size asked for.
constexpr double kGrid = 24.0;
const QColor kGlyph(242, 242, 242);
const QColor kOutline(24, 24, 24, 200);

QPainterPath symbolPath() {
    QPainterPath path;
    // The window, open at the top where the arrow comes in.
    path.moveTo(9, 6);
    path.lineTo(5, 6);
    path.quadTo(3, 6, 3, 8);
    path.lineTo(3, 19);
    path.quadTo(3, 21, 5, 21);
    path.lineTo(19, 21);
    path.quadTo(21, 21, 21, 19);
    path.lineTo(21, 8);
    path.quadTo(21, 6, 19, 6);
    path.lineTo(15, 6);
    // The arrow.
    path.moveTo(12, 2);
    path.lineTo(12, 13.5);
    path.moveTo(8.5, 10);
    path.lineTo(12, 13.5);
    path.lineTo(15.5, 10);
    // The bar along the window's bottom.
    path.moveTo(7.5, 17.5);
    path.lineTo(16.5, 17.5);
    return path;
}

// Strokes `path` (on the grid) light over a wider dark stroke.
void drawOutlined(QPainter& painter, const QPainterPath& path, double width) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kOutline, width + 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.setPen(QPen(kGlyph, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}

QPixmap blank(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

}  // namespace

QImage symbolImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(size / kGrid, size / kGrid);
    // Small sizes need the outline thinner in grid units to stay one pixel wide.
    drawOutlined(painter, symbolPath(), size < 24 ? 2.0 : 1.8);
    return image;
}

QIcon symbol() {
    QIcon icon;
    for (int size : kSizes) {
        icon.addPixmap(QPixmap::fromImage(symbolImage(size)));
    }
    return icon;
}

QIcon title(const QString& text) {
    QIcon icon;
    for (int size : kSizes) {
        QPixmap pixmap = blank(size);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font;
        font.setPixelSize(std::max(8, size * 3 / 4));
        font.setBold(true);
        QPainterPath path;
        path.addText(0, 0, font, text);
        QRectF bounds = path.boundingRect();
        // Centred, and narrowed to the square when the title is wider than it.
        double scale = std::min(1.0, (size - 2.0) / std::max(1.0, bounds.width()));
        painter.translate(size / 2.0, size / 2.0);
        painter.scale(scale, scale);
        painter.translate(-bounds.center());
        painter.setPen(QPen(kOutline, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(kGlyph);
        painter.drawPath(path);
        painter.setPen(Qt::NoPen);
        painter.drawPath(path);
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace nimbrel::x11::statusicon
