/*
 * Holds the three controls that carry a value: a check box, a drop-down picker and a stepped
 * slider. `makeValueControl` picks one by kind, and every kind other than toggle or picker becomes
 * a slider. Each constructor builds its widgets once and connects the user's signal to `perform`
 * or `performWith`. `show()` rewrites the widgets from `model()`. Where setting a value would emit
 * a signal, that signal is blocked, so the program's own update is not taken for the user's act.
 */
#include <QtCore/QSignalBlocker>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSlider>

#include <cmath>

#include "platform/x11/qt/QtSettingsControlKinds.h"
#include "platform/x11/qt/QtSettingsSymbols.h"

namespace nimbrel::x11 {
namespace {

using Kind = SettingsControl::Kind;

class ToggleControl final : public QtSettingsControl {
  public:
    ToggleControl(const SettingsControl& control, const QtSettingsActions& actions)
        : QtSettingsControl(control, actions) {
        box_ = new QCheckBox();
        // Only the user's clicks count, never the window setting the state it shows.
        QObject::connect(box_, &QCheckBox::clicked, receiver(),
                         [this](bool on) { performWith(model().onToggle, on); });
        adopt(box_);
    }

  protected:
    void show() override {
        QtSettingsSymbol symbol = settingsSymbol(model().symbol);
        // Without an icon, `withText` puts the glyph into the label text. A null icon makes
        // `setIcon` show nothing.
        box_->setText(symbol.withText(settingsText(model().title)));
        box_->setIcon(symbol.icon);
        box_->setChecked(model().isOn);
    }

  private:
    QCheckBox* box_ = nullptr;
};

class PickerControl final : public QtSettingsControl {
  public:
    PickerControl(const SettingsControl& control, const QtSettingsActions& actions)
        : QtSettingsControl(control, actions) {
        combo_ = new QComboBox();
        combo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // `activated` fires only on the user's choice, not on `setCurrentIndex`.
        QObject::connect(combo_, &QComboBox::activated, receiver(), [this](int index) {
            const auto& options = model().options;
            // Rejects an index with no matching option in the current model, such as -1.
            if (index < 0 || static_cast<std::size_t>(index) >= options.size()) {
                return;
            }
            const SettingsChoice& option = options[static_cast<std::size_t>(index)];
            // Choosing a disabled option does nothing.
            if (option.enabled) {
                perform(option.action);
            }
        });
        adopt(combo_);
    }

  protected:
    void show() override {
        // Signals stay blocked until `show` returns, so clearing, refilling and setting the index
        // emit nothing.
        QSignalBlocker quiet(combo_);
        const auto& options = model().options;
        QStringList titles;
        for (const auto& option : options) {
            titles.append(settingsText(option.title));
        }
        QStringList shown;
        for (int i = 0; i < combo_->count(); ++i) {
            shown.append(combo_->itemText(i));
        }
        // Refilled only when the options change: an open list keeps its entries.
        if (titles != shown) {
            combo_->clear();
            combo_->addItems(titles);
        }
        int current = -1;
        // A plain combo box uses a `QStandardItemModel`. If the cast yields null, the enabled
        // states are left as they are.
        auto* items = qobject_cast<QStandardItemModel*>(combo_->model());
        for (std::size_t i = 0; i < options.size(); ++i) {
            if (items != nullptr) {
                // Row i matches option i because the list was refilled whenever the titles
                // differed.
                items->item(static_cast<int>(i))->setEnabled(options[i].enabled);
            }
            if (options[i].selected) {
                current = static_cast<int>(i);
            }
        }
        // With no option selected the index is -1 and the box shows no item; with several
        // selected, the last one wins.
        combo_->setCurrentIndex(current);
        combo_->setAccessibleName(settingsText(model().title));
    }

  private:
    QComboBox* combo_ = nullptr;
};

// A slider in steps, with its value and unit beside it.
class SliderControl final : public QtSettingsControl {
  public:
    SliderControl(const SettingsControl& control, const QtSettingsActions& actions)
        : QtSettingsControl(control, actions) {
        Titled parts = titledBox();
        title_ = parts.title;
        slider_ = new QSlider(Qt::Horizontal);
        slider_->setMinimumWidth(160);
        value_ = new QLabel();
        value_->setMinimumWidth(48);
        parts.layout->addWidget(slider_, 1);
        parts.layout->addWidget(value_);
        // While the user drags, this fires at each step crossed, so every step reaches the
        // program.
        QObject::connect(slider_, &QSlider::valueChanged, receiver(), [this](int position) {
            double value = valueAt(position);
            showValue(value);
            performWith(model().onSlide, value);
        });
        adopt(parts.box);
    }

    QWidget* focusWidget() const override { return slider_; }

  protected:
    void show() override {
        const SettingsControl& shown = model();
        showTitle(*title_, shown.title);
        QSignalBlocker quiet(slider_);
        // Positions count steps from the minimum, from 0 to `steps()`.
        slider_->setRange(0, steps());
        // A click in the groove moves one step.
        slider_->setPageStep(1);
        // A slider in the user's hand stays where the hand holds it.
        if (!slider_->isSliderDown()) {
            slider_->setValue(positionOf(shown.value));
            showValue(shown.value);
        }
    }

  private:
    int steps() const {
        const SettingsControl& shown = model();
        // A zero or negative step, or an empty range, gives a slider with a single position.
        if (shown.step <= 0 || shown.maximum <= shown.minimum) {
            return 0;
        }
        // Minimum 0, maximum 1, step 0.25 gives 4 steps, positions 0 to 4. Rounding absorbs float
        // error such as 0.3/0.1 coming out just under 3.
        return static_cast<int>(std::lround((shown.maximum - shown.minimum) / shown.step));
    }
    int positionOf(double value) const {
        if (model().step <= 0) {
            return 0;
        }
        // Value 0.5 with minimum 0 and step 0.25 gives position 2. `QSlider::setValue` clamps a
        // position outside the range.
        return static_cast<int>(std::lround((value - model().minimum) / model().step));
    }
    // Position 3 with minimum 0 and step 0.25 gives 0.75.
    double valueAt(int position) const { return model().minimum + position * model().step; }
    void showValue(double value) {
        // Four significant digits: 0.75 shows as "0.75", 123456 as "1.235e+05"; a unit, if any,
        // follows after a space.
        QString text = QString::number(value, 'g', 4);
        if (!model().unit.empty()) {
            text += QLatin1Char(' ') + settingsText(model().unit);
        }
        value_->setText(text);
    }

    QLabel* title_ = nullptr;
    QSlider* slider_ = nullptr;
    QLabel* value_ = nullptr;
};

}  // namespace

std::unique_ptr<QtSettingsControl> makeValueControl(const SettingsControl& control,
                                                    const QtSettingsActions& actions) {
    // Any kind not listed falls to the slider.
    switch (control.kind) {
        case Kind::toggle:
            return std::make_unique<ToggleControl>(control, actions);
        case Kind::picker:
            return std::make_unique<PickerControl>(control, actions);
        default:
            return std::make_unique<SliderControl>(control, actions);
    }
}

}  // namespace nimbrel::x11
