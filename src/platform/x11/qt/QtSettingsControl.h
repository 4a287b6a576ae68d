#pragma once

#include <QtCore/QObject>

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <string>

#include "platform/SettingsModel.h"

class QHBoxLayout;
class QLabel;
class QWidget;

namespace nimbrel::x11 {

// The model's UTF-8 text as the toolkit shows it.
inline QString settingsText(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// What a control of the settings window hands its user's acts to. Both run the work later, on the
// main loop: never inside the toolkit's signal of a widget that the reload that follows may
// destroy.
struct QtSettingsActions {
    // Runs a control's closure, then brings the window in line with the model again, so a change
    // the program refused (a gate that said no) does not stay on screen.
    std::function<void(std::function<void()> action)> perform;
    // Runs work of the window itself (opening a list) on the main loop.
    std::function<void(std::function<void()> work)> later;
    // The program's quit decision, as any other request to quit runs it.
    std::function<void()> quit;
};

// One control of the settings window drawn with Qt Widgets. It keeps the model it shows, so a
// widget that outlives a reload runs the closures of the newest model, and updates itself in
// place: a slider being dragged stays under the mouse.
class QtSettingsControl {
  public:
    // The property of a control's widget that holds the control's id.
    static constexpr const char* kControlIdProperty = "nimbrelSettingsControl";

    // The widget for this kind of control, showing `control`.
    static std::unique_ptr<QtSettingsControl> make(const SettingsControl& control,
                                                   const QtSettingsActions& actions);

    QtSettingsControl(const QtSettingsControl&) = delete;
    QtSettingsControl& operator=(const QtSettingsControl&) = delete;
    virtual ~QtSettingsControl() = default;

    QWidget* widget() const { return widget_; }
    const SettingsControl& model() const { return model_; }
    // Shows `control`, which has the same id and kind as the one shown now.
    void update(const SettingsControl& control);
    // The widget that takes the keyboard focus for this control.
    virtual QWidget* focusWidget() const { return widget_; }

  protected:
    QtSettingsControl(const SettingsControl& control, const QtSettingsActions& actions)
        : model_(control), actions_(actions) {}
    // Called once the subclass has made its widget.
    void adopt(QWidget* widget);
    // Draws `model()` on the widget, as made or after an update.
    virtual void show() = 0;

    // A widget whose parts sit side by side, the control's own title first.
    struct Titled {
        QWidget* box;
        QHBoxLayout* layout;
        QLabel* title;
    };
    static Titled titledBox();
    // The title shows only when the control has one: most are named by their row.
    static void showTitle(QLabel& title, const std::string& text);

    const QtSettingsActions& actions() const { return actions_; }
    // The receiver of every connection to the widget's signals: the widget may outlive this
    // object until the toolkit deletes it, and a signal it sends then reaches nothing.
    QObject* receiver() { return &receiver_; }
    // Runs the model's closure (copied now) on the main loop.
    void perform(std::function<void()> action) const;
    // The same for a closure that takes the value the user gave.
    template <typename Closure, typename Value>
    void performWith(const Closure& closure, Value value) const {
        perform([closure, value] {
            if (closure) {
                closure(value);
            }
        });
    }

  private:
    QObject receiver_;
    QWidget* widget_ = nullptr;
    SettingsControl model_;
    QtSettingsActions actions_;
};

}  // namespace nimbrel::x11
