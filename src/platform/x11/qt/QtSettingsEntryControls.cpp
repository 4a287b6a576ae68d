/*
 * Two controls that commit a text: a line edit, and a button showing a colour swatch. Each builds
 * a titled box, connects its widget's signal through the base's receiver and hands the box to
 * adopt. A committed value reaches the model's onCommit through the perform action, so the change
 * runs on the main loop and not inside the widget's signal. The colour well opens its dialog
 * through the later action and commits the dialog's choice as a hex text.
 */
#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "platform/x11/qt/QtActivation.h"
#include "platform/x11/qt/QtSettingsControlKinds.h"

namespace nimbrel::x11 {
namespace {

using Kind = SettingsControl::Kind;

constexpr int kFieldWidth = 220;
constexpr QSize kSwatch(36, 16);

// A text committed when the user presses Return or leaves the field; what the user is typing is
// never overwritten by a reload.
class TextFieldControl final : public QtSettingsControl {
  public:
    TextFieldControl(const SettingsControl& control, const QtSettingsActions& actions)
        : QtSettingsControl(control, actions) {
        Titled parts = titledBox();
        title_ = parts.title;
        field_ = new QLineEdit();
        field_->setMinimumWidth(kFieldWidth);
        parts.layout->addWidget(field_, 1);
        QObject::connect(field_, &QLineEdit::editingFinished, receiver(), [this] {
            // editingFinished fires on Return and again on losing focus; the modified flag skips a
            // second commit of the same text, or of a field nobody typed in.
            if (!field_->isModified()) {
                return;
            }
            field_->setModified(false);
            performWith(model().onCommit, field_->text().toStdString());
        });
        adopt(parts.box);
    }

    QWidget* focusWidget() const override { return field_; }

  protected:
    void show() override {
        showTitle(*title_, model().title);
        field_->setPlaceholderText(settingsText(model().placeholder));
        QString text = settingsText(model().text);
        // Only an untouched field takes the model's text; while isModified holds, a reload keeps
        // what the user is typing.
        if (field_->text() != text && !field_->isModified()) {
            field_->setText(text);
        }
    }

  private:
    QLabel* title_ = nullptr;
    QLineEdit* field_ = nullptr;
};

QColor colorOf(const std::string& hex) {
    QColor color(settingsText(hex));
    // Empty or unparsable text falls back to black, so the swatch and the dialog always start from
    // a valid colour.
    return color.isValid() ? color : QColor(Qt::black);
}

// "#RRGGBB" in upper-case hexadecimal, from the colour's sRGB components.
std::string hexOf(const QColor& chosen) {
    // toRgb first converts a colour held in another spec; pure red, for example, gives "#FF0000".
    QColor color = chosen.toRgb();
    return QString::asprintf("#%02X%02X%02X", color.red(), color.green(), color.blue())
        .toStdString();
}

// A swatch of the colour; a click opens the toolkit's colour dialog, whose choice is committed.
class ColorWellControl final : public QtSettingsControl {
  public:
    ColorWellControl(const SettingsControl& control, const QtSettingsActions& actions)
        : QtSettingsControl(control, actions) {
        Titled parts = titledBox();
        title_ = parts.title;
        well_ = new QPushButton();
        well_->setAutoDefault(false);
        well_->setIconSize(kSwatch);
        parts.layout->addWidget(well_);
        QObject::connect(well_, &QPushButton::clicked, receiver(), [this] {
            const QtSettingsActions& act = this->actions();
            if (!act.later) {
                return;
            }
            QPointer<QPushButton> well = well_;
            // The colour and the commit closure are copied from the model at click time. The
            // QPointer lets the deferred work skip a well that a rebuild deleted or hid in the
            // meantime.
            act.later([well, color = colorOf(model().text), commit = model().onCommit,
                       perform = act.perform] {
                if (well != nullptr && well->isVisible()) {
                    openDialog(*well, color, commit, perform);
                }
            });
        });
        adopt(parts.box);
    }

    QWidget* focusWidget() const override { return well_; }

  protected:
    void show() override {
        showTitle(*title_, model().title);
        QPixmap swatch(kSwatch);
        swatch.fill(colorOf(model().text));
        QPainter painter(&swatch);
        painter.setPen(QColor(0, 0, 0, 90));
        // Shrinking the rectangle by one pixel on the right and bottom keeps the outline inside
        // the 36 by 16 pixmap.
        painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
        painter.end();
        well_->setIcon(QIcon(swatch));
        well_->setAccessibleName(settingsText(model().text));
    }

  private:
    using Commit = std::function<void(const std::string&)>;
    using Perform = std::function<void(std::function<void()>)>;

    static void openDialog(QPushButton& well, const QColor& color, const Commit& commit,
                           const Perform& perform) {
        // The well owns its dialog: one left open goes with a well a rebuild replaced.
        auto* dialog = new QColorDialog(color, &well);
        dialog->setOption(QColorDialog::DontUseNativeDialog);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QColorDialog::colorSelected, dialog,
                         [commit, perform](const QColor& chosen) {
                             if (perform && commit) {
                                 // The colour becomes hex now, but the commit still goes through
                                 // perform, so it runs on the main loop.
                                 perform([commit, hex = hexOf(chosen)] { commit(hex); });
                             }
                         });
        dialog->show();
        askToActivate(*dialog);
    }

    QLabel* title_ = nullptr;
    QPushButton* well_ = nullptr;
};

}  // namespace

std::unique_ptr<QtSettingsControl> makeEntryControl(const SettingsControl& control,
                                                    const QtSettingsActions& actions) {
    // Every kind other than colorWell gets a text field.
    if (control.kind == Kind::colorWell) {
        return std::make_unique<ColorWellControl>(control, actions);
    }
    return std::make_unique<TextFieldControl>(control, actions);
}

}  // namespace nimbrel::x11
