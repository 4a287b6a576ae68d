/*
 * Turns a symbol name from the settings model into something Qt can show. `settingsSymbol` finds
 * the first table entry with that name, tries its theme icon names in order, then falls back to
 * the entry's own drawing, then to its text glyph. Drawings are painted at twice the resolution in
 * the palette's text colour. `withText` puts a glyph in front of a label's text, for widgets that
 * show no icon.
 */
#include "platform/x11/qt/QtSettingsSymbols.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtGui/QPixmap>

namespace nimbrel::x11 {
namespace {

// Logical pixels; `drawn` paints 32×32 device pixels at ratio 2, so the icon still measures 16×16.
constexpr int kIconSize = 16;

using Drawing = void (*)(QPainter&, const QColor& ink);

// A padlock: a filled body under its shackle.
void drawLock(QPainter& painter, const QColor& ink) {
    painter.setPen(QPen(ink, 1.6));
    painter.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree: 0 to 180*16 is the upper half of the ellipse, from
    // x 4.5 to 11.5. The two legs below it reach y 8, past the body's top at y 7, so the shackle
    // meets the body.
    painter.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
    painter.drawLine(QPointF(4.5, 6), QPointF(4.5, 8));
    painter.drawLine(QPointF(11.5, 6), QPointF(11.5, 8));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawRoundedRect(QRectF(2.5, 7, 11, 8), 1.5, 1.5);
}

// A window in front of a larger one: the whole application.
void drawWindows(QPainter& painter, const QColor& ink) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ink, 1.2));
    painter.drawRect(QRectF(1.5, 1.5, 10, 8));
    // The front window is filled with the window background, so it hides the back window's outline
    // where the two overlap; this only works because it is drawn second.
    painter.setBrush(QGuiApplication::palette().color(QPalette::Window));
    painter.drawRect(QRectF(5.5, 6.5, 9, 7.5));
    // A 2-pixel strip across the front window's top stands for its title bar.
    painter.fillRect(QRectF(5.5, 6.5, 9, 2), ink);
}

QIcon drawn(Drawing draw) {
    QPixmap pixmap(kIconSize * 2, kIconSize * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ink is read from the palette at the moment of drawing.
    draw(painter, QGuiApplication::palette().color(QPalette::WindowText));
    painter.end();
    return QIcon(pixmap);
}

struct Entry {
    const char* name;
    // The freedesktop icon names to try, in order.
    const char* themeNames[2];
    Drawing drawing;
    const char* glyph;
};

// Looked up by exact name and the first match wins. An entry with no theme names, like the window
// pair, is always drawn.
const Entry kSymbols[] = {
    {"plus", {"list-add", nullptr}, nullptr, "+"},
    {"trash", {"edit-delete", "user-trash"}, nullptr, "\u2715"},
    {"exclamationmark.triangle.fill", {"dialog-warning", nullptr}, nullptr, "\u26A0"},
    {"lock.fill", {"changes-prevent", "system-lock-screen"}, drawLock, nullptr},
    {"macwindow.on.rectangle", {nullptr, nullptr}, drawWindows, nullptr},
    {"info.circle", {"help-about", nullptr}, nullptr, "\u2139"},
    {"lock.shield", {"security-high", nullptr}, drawLock, nullptr},
};

}  // namespace

QString QtSettingsSymbol::withText(const QString& text) const {
    if (glyph.isEmpty()) {
        return text;
    }
    // With glyph "+" and text "Add" this gives "+ Add"; with empty text only the glyph; with no
    // glyph the text is unchanged.
    return text.isEmpty() ? glyph : glyph + QLatin1Char(' ') + text;
}

QtSettingsSymbol settingsSymbol(const std::string& name) {
    for (const auto& entry : kSymbols) {
        if (name != entry.name) {
            continue;
        }
        QtSettingsSymbol symbol;
        for (const char* themeName : entry.themeNames) {
            // `hasThemeIcon` is checked first so a name the theme lacks falls through to the next
            // name instead of giving a null icon.
            if (themeName != nullptr && QIcon::hasThemeIcon(QString::fromLatin1(themeName))) {
                symbol.icon = QIcon::fromTheme(QString::fromLatin1(themeName));
                return symbol;
            }
        }
        // A drawing takes precedence over a glyph; each table entry sets only one of the two.
        if (entry.drawing != nullptr) {
            symbol.icon = drawn(entry.drawing);
        } else if (entry.glyph != nullptr) {
            symbol.glyph = QString::fromUtf8(entry.glyph);
        }
        return symbol;
    }
    // An unknown name gives an empty icon and an empty glyph.
    return {};
}

}  // namespace nimbrel::x11
