#pragma once

#include <QtGui/QKeySequence>
#include <QtWidgets/QMenu>

#include <functional>

#include "platform/MainLoop.h"
#include "platform/Menu.h"

namespace nimbrel::x11 {

// Draws the program's menu model as Qt menus. A chosen item's action is posted to the main loop,
// so the program never runs inside Qt's handling of the click; the quit item asks the
// application's quit instead. Submenus are built when they open, never before.
class QtMenus {
  public:
    QtMenus(MainLoop& loop, std::function<void()> quit) : loop_(loop), quit_(std::move(quit)) {}

    // Replaces everything `target` shows (its submenus included) with the model's items.
    void fill(QMenu& target, const Menu& model) const;
    // `target` is filled from `whenOpening` each time it is about to open.
    void fillOnOpening(QMenu& target, MenuBuilder whenOpening) const;

    // The key equivalent as Qt writes a shortcut: Command is Super, which Qt calls Meta. Empty
    // when the key is not one character.
    static QKeySequence keySequence(const MenuKeyEquivalent& key);
    // The key as Linux desktops write it ("Ctrl+Super+W"), as the program's own texts name its
    // shortcuts; Qt would write Super as Meta.
    static QString keyText(const MenuKeyEquivalent& key);
    // The title as a menu shows it: an ampersand is no mnemonic, a tab no shortcut column, and
    // each level of indentation four spaces.
    static QString itemText(const MenuItem& item);

  private:
    MainLoop& loop_;
    std::function<void()> quit_;
};

}  // namespace nimbrel::x11
