/*
 * Holds the machinery shared by the settings window's controls. make picks a control family by
 * kind. Each subclass builds its widget and then calls adopt, which tags the widget with the
 * control's id and draws it through update. Every later update replaces the kept model before show
 * redraws, so closures copied afterwards come from the newest model.
 */
#include "platform/x11/qt/QtSettingsControl.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include "platform/x11/qt/QtSettingsControlKinds.h"

namespace nimbrel::x11 {

std::unique_ptr<QtSettingsControl> QtSettingsControl::make(const SettingsControl& control,
                                                           const QtSettingsActions& actions) {
    using Kind = SettingsControl::Kind;
    switch (control.kind) {
        case Kind::label:
        case Kind::caption:
            return makeTextControl(control, actions);
        case Kind::button:
        case Kind::shortcut:
        case Kind::chooser:
            return makeButtonControl(control, actions);
        case Kind::toggle:
        case Kind::picker:
        case Kind::slider:
            return makeValueControl(control, actions);
        case Kind::textField:
        case Kind::colorWell:
            return makeEntryControl(control, actions);
    }
    // Reached only when the kind matches none of the cases above; such a control is drawn as text.
    return makeTextControl(control, actions);
}

void QtSettingsControl::update(const SettingsControl& control) {
    model_ = control;
    show();
    // Enabled state and tooltip are set here for every kind, after show, so no subclass's show
    // needs to handle them.
    widget_->setEnabled(model_.enabled);
    widget_->setToolTip(settingsText(model_.help));
}

void QtSettingsControl::adopt(QWidget* widget) {
    widget_ = widget;
    // The window finds a control again after a rebuild by this id.
    widget_->setProperty(kControlIdProperty, settingsText(model_.id));
    widget_->setObjectName(settingsText(model_.id));
    update(model_);
}

QtSettingsControl::Titled QtSettingsControl::titledBox() {
    auto* box = new QWidget();
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(box);
    layout->addWidget(title);
    return {box, layout, title};
}

void QtSettingsControl::showTitle(QLabel& title, const std::string& text) {
    title.setText(settingsText(text));
    // An empty title is hidden, so it takes no room in the control's row.
    title.setVisible(!text.empty());
}

void QtSettingsControl::perform(std::function<void()> action) const {
    if (action && actions_.perform) {
        actions_.perform(std::move(action));
    }
}

}  // namespace nimbrel::x11
