#pragma once

#include <QtCore/QString>
#include <QtGui/QIcon>

#include <string>

namespace nimbrel::x11 {

// A symbol the settings model names, as Qt can draw it: the desktop theme's icon where the theme
// has one, else a small drawing of our own or a short text glyph. Both empty for an unknown name.
struct QtSettingsSymbol {
    QIcon icon;
    QString glyph;

    // Sets itself on a button or label that shows `text` beside it.
    QString withText(const QString& text) const;
};

QtSettingsSymbol settingsSymbol(const std::string& name);

}  // namespace nimbrel::x11
