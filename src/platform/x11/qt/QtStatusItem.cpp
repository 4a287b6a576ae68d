#include "platform/x11/qt/QtStatusItem.h"

#include <QtGui/QCursor>

#include <algorithm>

#include "platform/x11/qt/QtStatusBar.h"
#include "platform/x11/qt/QtStatusIcon.h"

namespace nimbrel::x11 {
namespace {

QString qText(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QtStatusItem::QtStatusItem(QtStatusBar& bar) : bar_(bar) {
    bar_.items_.push_back(this);
    bar_.menus().fillOnOpening(menu_, [this] { return builder_ ? builder_() : Menu{}; });
    // Both buttons open the one menu, on the press, as a tray's context menu opens. A press soon
    // after the last one on the icon comes as a double click alone (no trigger): the user who
    // chose an item and clicks the icon again at once wants the menu too.
    QObject::connect(&icon_, &QSystemTrayIcon::activated, &icon_,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger ||
                             reason == QSystemTrayIcon::Context ||
                             reason == QSystemTrayIcon::DoubleClick) {
                             popUp(QCursor::pos());
                         }
                     });
}

QtStatusItem::~QtStatusItem() {
    std::erase(bar_.items_, this);
}

bool QtStatusItem::setSymbol(const std::string& symbol, const std::string& description) {
    if (symbol != kSymbol) {
        return false;
    }
    hasSymbol_ = true;
    description_ = qText(description);
    refresh();
    return true;
}

void QtStatusItem::setTitle(const std::string& title) {
    title_ = qText(title);
    refresh();
}

void QtStatusItem::setVisible(bool visible) {
    visible_ = visible;
    refresh();
}

void QtStatusItem::setMenu(MenuBuilder whenOpening) {
    builder_ = std::move(whenOpening);
}

void QtStatusItem::popUp(const QPoint& where) {
    if (!builder_ || bar_.loop().isHeld() || menu_.isVisible()) {
        return;
    }
    menu_.popup(where);
}

void QtStatusItem::refresh() {
    if (hasSymbol_) {
        icon_.setIcon(statusicon::symbol());
    } else if (!title_.isEmpty()) {
        icon_.setIcon(statusicon::title(title_));
    }
    icon_.setToolTip(description_.isEmpty() ? title_ : description_);
    icon_.setVisible(visible_ && !icon_.icon().isNull());
}

}  // namespace nimbrel::x11
