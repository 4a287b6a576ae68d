#include <QtCore/QPointer>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include "platform/x11/qt/QtSettingsControlKinds.h"
#include "platform/x11/qt/QtSettingsSymbols.h"

namespace nimbrel::x11 {
namespace {

using Kind = SettingsControl::Kind;

// A list built from the choices as it opens, under its button; each entry runs its action.
void openChoices(QPushButton& button, const std::vector<SettingsChoice>& choices,
                 const QtSettingsActions& actions) {
    // The button owns the list, so a list left open goes with a button a rebuild replaced.
    auto* menu = new QMenu(&button);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& choice : choices) {
        QAction* entry = menu->addAction(settingsText(choice.title));
        entry->setObjectName(settingsText(choice.id));
        entry->setEnabled(choice.enabled && static_cast<bool>(choice.action));
        if (choice.selected) {
            entry->setCheckable(true);
            entry->setChecked(true);
        }
        QObject::connect(entry, &QAction::triggered, menu,
                         [perform = actions.perform, action = choice.action] {
                             if (perform && action) {
                                 perform(action);
                             }
                         });
    }
    menu->popup(button.mapToGlobal(QPoint(0, button.height())));
}

// A push button, a shortcut's keys (pressing them starts a recording) or a button that opens a
// list of choices.
class ButtonControl final : public QtSettingsControl {
  public:
    ButtonControl(const SettingsControl& control, const QtSettingsActions& actions)
        : QtSettingsControl(control, actions) {
        button_ = new QPushButton();
        button_->setAutoDefault(false);
        if (control.kind == Kind::shortcut) {
            // Room for the longest combinations, and the same width in every row.
            button_->setMinimumWidth(120);
        }
        QObject::connect(button_, &QPushButton::clicked, receiver(), [this] { pressed(); });
        adopt(button_);
    }

  protected:
    void show() override {
        const SettingsControl& shown = model();
        QtSettingsSymbol symbol =
            settingsSymbol(shown.warning ? "exclamationmark.triangle.fill" : shown.symbol);
        QString text = settingsText(shown.kind == Kind::shortcut ? shown.text : shown.title);
        if (shown.kind == Kind::shortcut && text.isEmpty()) {
            // No combination: the button still shows where to click.
            text = QStringLiteral("\u2014");
        }
        if (shown.kind == Kind::chooser) {
            text += QStringLiteral(" \u25BE");
        }
        button_->setText(symbol.withText(text));
        button_->setIcon(symbol.icon);
        // The current one of a group of buttons, and a shortcut waiting for keys, show pressed.
        bool marked = shown.selected || shown.recording;
        button_->setCheckable(marked);
        button_->setChecked(marked);
        QFont font = button_->font();
        font.setBold(shown.recording);
        button_->setFont(font);
    }

  private:
    void pressed() {
        // A click toggles a checkable button on its own; only the model says what it shows.
        show();
        const SettingsControl& shown = model();
        if (shown.role == SettingsControl::Role::quitApplication) {
            if (actions().quit) {
                actions().quit();
            }
            return;
        }
        if (shown.kind == Kind::chooser) {
            if (!shown.choices || !actions().later) {
                return;
            }
            QPointer<QPushButton> button = button_;
            actions().later([button, choices = shown.choices, actions = actions()] {
                if (button != nullptr && button->isVisible()) {
                    openChoices(*button, choices(), actions);
                }
            });
            return;
        }
        perform(shown.onPress);
    }

    QPushButton* button_ = nullptr;
};

}  // namespace

std::unique_ptr<QtSettingsControl> makeButtonControl(const SettingsControl& control,
                                                     const QtSettingsActions& actions) {
    return std::make_unique<ButtonControl>(control, actions);
}

}  // namespace nimbrel::x11
