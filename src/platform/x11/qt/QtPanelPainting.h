#pragma once

#include <QtGui/QColor>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QRegion>

#include "platform/Panels.h"

// How the panels draw what the program describes, on a Qt painter.
namespace nimbrel::x11::panelpaint {

QColor qColor(const Color& color, bool opaque);
// A dark heads-up plate: light text on it reads on any desktop behind.
QColor plateColor();

void drawText(QPainter& painter, const PanelText& text);
void drawCover(QPainter& painter, const CoverContent& cover, const QRectF& area);
void drawSelection(QPainter& painter, const SelectionContent& selection, const QRectF& area,
                   const QPixmap& backdrop);
void drawCloseButton(QPainter& painter, const Rect& button);
void drawBorder(QPainter& painter, const BorderContent& border, const QRectF& area);
QRegion borderShape(const BorderContent& border, QSize size);

}  // namespace nimbrel::x11::panelpaint
