#pragma once

#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSystemTrayIcon>

#include <string>

#include "platform/StatusBar.h"

namespace nimbrel::x11 {

class QtStatusBar;

// One icon in the desktop's notification area (a system tray icon), with the menu it opens. A
// left or right click opens the menu at the pointer, built afresh from the program's builder.
// Without a tray host the icon waits, and docks by itself once one starts.
class QtStatusItem final : public StatusItem {
  public:
    // The symbol the program asks for; the platform has no other.
    static constexpr const char* kSymbol = "dock.arrow.down.rectangle";

    explicit QtStatusItem(QtStatusBar& bar);
    ~QtStatusItem() override;
    QtStatusItem(const QtStatusItem&) = delete;
    QtStatusItem& operator=(const QtStatusItem&) = delete;

    bool setSymbol(const std::string& symbol, const std::string& description) override;
    void setTitle(const std::string& title) override;
    void setVisible(bool visible) override;
    void setMenu(MenuBuilder whenOpening) override;

    // Opens the menu with its top-left corner at `where` (pixels of the virtual screen). Nothing
    // opens without a menu, or while a modal alert holds the program's loop: the program is in
    // the middle of something, and building the menu would call into it.
    void popUp(const QPoint& where);

    QSystemTrayIcon& trayIcon() { return icon_; }
    QMenu& menu() { return menu_; }

  private:
    // Shows the symbol, else the title, else nothing; an icon without a picture stays hidden.
    void refresh();

    QtStatusBar& bar_;
    MenuBuilder builder_;
    QMenu menu_;
    QSystemTrayIcon icon_;
    bool hasSymbol_ = false;
    QString title_;
    QString description_;
    bool visible_ = true;
};

}  // namespace nimbrel::x11
