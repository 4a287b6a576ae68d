#include "platform/x11/qt/QtMenus.h"

#include <QtGui/QAction>

#include <utility>

namespace nimbrel::x11 {
namespace {

constexpr int kIndentSpaces = 4;

}  // namespace

QKeySequence QtMenus::keySequence(const MenuKeyEquivalent& key) {
    QList<uint> characters =
        QString::fromUtf8(key.key.data(), static_cast<qsizetype>(key.key.size()))
            .toUpper()
            .toUcs4();
    // Qt names a character key by its upper-case code point; "ß" upper-cases to two letters and
    // names no key.
    if (characters.size() != 1) {
        return {};
    }
    Qt::KeyboardModifiers modifiers;
    if ((key.modifiers & MenuKeyEquivalent::kControl) != 0) {
        modifiers |= Qt::ControlModifier;
    }
    if ((key.modifiers & MenuKeyEquivalent::kOption) != 0) {
        modifiers |= Qt::AltModifier;
    }
    if ((key.modifiers & MenuKeyEquivalent::kShift) != 0) {
        modifiers |= Qt::ShiftModifier;
    }
    if ((key.modifiers & MenuKeyEquivalent::kCommand) != 0) {
        modifiers |= Qt::MetaModifier;
    }
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(characters.front())));
}

QString QtMenus::keyText(const MenuKeyEquivalent& key) {
    // A key Qt cannot name is no shortcut, so nothing is shown for it either.
    if (keySequence(key).isEmpty()) {
        return {};
    }
    QString text;
    for (const auto& [mask, name] : {std::pair{MenuKeyEquivalent::kControl, "Ctrl+"},
                                     std::pair{MenuKeyEquivalent::kOption, "Alt+"},
                                     std::pair{MenuKeyEquivalent::kShift, "Shift+"},
                                     std::pair{MenuKeyEquivalent::kCommand, "Super+"}}) {
        if ((key.modifiers & mask) != 0) {
            text += QLatin1String(name);
        }
    }
    return text +
           QString::fromUtf8(key.key.data(), static_cast<qsizetype>(key.key.size())).toUpper();
}

QString QtMenus::itemText(const MenuItem& item) {
    QString title = QString::fromUtf8(item.title.data(), static_cast<qsizetype>(item.title.size()));
    title.replace(QLatin1Char('&'), QStringLiteral("&&"));
    title.replace(QLatin1Char('\t'), QLatin1Char(' '));
    if (item.indentation > 0) {
        title.prepend(QString(item.indentation * kIndentSpaces, QLatin1Char(' ')));
    }
    return title;
}

void QtMenus::fill(QMenu& target, const Menu& model) const {
    target.clear();
    // The submenus of the last opening go with their items.
    for (QMenu* old : target.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        delete old;
    }
    target.setToolTipsVisible(true);
    for (const MenuItem& item : model.items) {
        if (item.kind == MenuItem::Kind::separator) {
            target.addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (item.submenu) {
            auto* submenu = new QMenu(&target);
            submenu->setTitle(itemText(item));
            action = target.addMenu(submenu);
            fillOnOpening(*submenu, item.submenu);
        } else {
            action = target.addAction(itemText(item));
            if (item.role == MenuItem::Role::quitApplication) {
                QObject::connect(action, &QAction::triggered, action, [this] {
                    if (quit_) {
                        loop_.post(quit_);
                    }
                });
            } else if (item.action) {
                QObject::connect(action, &QAction::triggered, action,
                                 [this, work = item.action] { loop_.post(work); });
            }
        }
        action->setEnabled(item.enabled);
        // Only a checked item shows a mark, as the program's menus never show an empty box.
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        if (!item.toolTip.empty()) {
            action->setToolTip(QString::fromUtf8(item.toolTip.data(),
                                                 static_cast<qsizetype>(item.toolTip.size())));
        }
        if (item.keyEquivalent && !keySequence(*item.keyEquivalent).isEmpty()) {
            action->setShortcut(keySequence(*item.keyEquivalent));
            // The menu shows the key in the shortcut column as the program's texts name it,
            // not as Qt would; the shortcut itself still works while the menu is open.
            action->setShortcutVisibleInContextMenu(false);
            action->setText(action->text() + QLatin1Char('\t') + keyText(*item.keyEquivalent));
        }
    }
}

void QtMenus::fillOnOpening(QMenu& target, MenuBuilder whenOpening) const {
    QObject::connect(&target, &QMenu::aboutToShow, &target,
                     [this, &target, whenOpening = std::move(whenOpening)] {
                         fill(target, whenOpening ? whenOpening() : Menu{});
                     });
}

}  // namespace nimbrel::x11
