#pragma once

#include <QtCore/QString>
#include <QtGui/QIcon>
#include <QtGui/QImage>

namespace nimbrel::x11 {

// The status item's pictures. A tray's panel may be light or dark and says which to nobody, so
// each is drawn light with a dark outline, which reads on both.
namespace statusicon {

// The program's symbol: an arrow down into a window, onto the bar along its bottom.
QIcon symbol();
// A title drawn as the icon, for an item that has no symbol.
QIcon title(const QString& text);
// One size of either, as the tray would draw it (for a person to look at).
QImage symbolImage(int size);

}  // namespace statusicon
}  // namespace nimbrel::x11
