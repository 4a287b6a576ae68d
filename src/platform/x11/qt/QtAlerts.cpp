#include "platform/x11/qt/QtAlerts.h"

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/x11/qt/QtActivation.h"
#include "platform/x11/qt/QtTextMetrics.h"

namespace nimbrel::x11 {
namespace {

// How far above the visible frame's middle an alert's centre sits, as a share of its height.
constexpr double kAboveMiddle = 0.1;
constexpr int kFieldWidth = 240;
constexpr int kFieldHeight = 24;
constexpr int kFieldSpacing = 8;
constexpr int kTextWidth = 320;

Rect centredAbove(Size alert, const Rect& visible) {
    double x = visible.midX() - alert.width * 0.5;
    double y = visible.midY() + visible.height * kAboveMiddle - alert.height * 0.5;
    // A tall alert keeps its top, with the title, on the screen.
    y = std::min(y, visible.maxY() - alert.height);
    return Rect(x, y, alert.width, alert.height);
}

QString qText(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::optional<Rect> QtAlerts::placement(Size alert, const std::optional<Screen>& main,
                                        const std::optional<Screen>& requested) {
    std::optional<Rect> placed;
    if (main) {
        placed = centredAbove(alert, main->visibleFrame);
    }
    if (requested && (!placed || !requested->frame.containsInScreenSpace(
                                     Point{placed->midX(), placed->midY()}))) {
        placed = centredAbove(alert, requested->visibleFrame);
    }
    return placed;
}

// One alert's dialog: the bold title, the message, the fields and the row of buttons, laid out
// and placed. Each button ends the dialog with its index plus one (0 is a dialog closed without a
// button).
class QtAlerts::Dialog final : public QDialog {
  public:
    Dialog(const AlertRequest& request, X11Screens& screens)
        : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
          escapeButton_(request.escapeButton) {
        // The program lives on without windows; an answered alert must not end it.
        setAttribute(Qt::WA_QuitOnClose, false);
        setWindowTitle(qText(request.title));

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(20, 20, 20, 16);
        layout->setSpacing(10);

        auto* title = new QLabel(qText(request.title));
        title->setFont(QtTextMetrics::font(FontStyle::headline));
        title->setWordWrap(true);
        title->setMaximumWidth(kTextWidth);
        layout->addWidget(title);
        if (!request.message.empty()) {
            auto* message = new QLabel(qText(request.message));
            message->setFont(QtTextMetrics::font(FontStyle::callout));
            message->setWordWrap(true);
            message->setMaximumWidth(kTextWidth);
            layout->addWidget(message);
        }

        if (!request.fields.empty()) {
            auto* column = new QVBoxLayout();
            column->setSpacing(kFieldSpacing);
            for (const auto& field : request.fields) {
                auto* edit = new QLineEdit(qText(field.text));
                edit->setPlaceholderText(qText(field.placeholder));
                edit->setFixedSize(kFieldWidth, kFieldHeight);
                if (field.secure) {
                    // Qt shows dots and refuses to copy, cut or drag the text of a password field.
                    edit->setEchoMode(QLineEdit::Password);
                    edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                              Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
                }
                column->addWidget(edit);
                fields_.push_back(edit);
            }
            layout->addLayout(column);
        }

        auto* row = new QHBoxLayout();
        row->addStretch(1);
        QPushButton* first = nullptr;
        // The default button on the right, the others to its left in turn.
        for (std::size_t i = request.buttons.size(); i-- > 0;) {
            auto* button = new QPushButton(qText(request.buttons[i]));
            // Return presses the default button, and in a dialog every button would otherwise
            // take that part when it has the focus.
            bool isDefault = i == 0 && request.returnPressesFirst;
            button->setDefault(isDefault);
            button->setAutoDefault(isDefault);
            const int code = static_cast<int>(i) + 1;
            QObject::connect(button, &QPushButton::clicked, this, [this, code] { done(code); });
            row->addWidget(button);
            if (i == 0) {
                first = button;
            }
        }
        layout->addLayout(row);
        if (!fields_.empty()) {
            fields_.front()->setFocus(Qt::OtherFocusReason);
        } else if (first != nullptr) {
            // Otherwise the leftmost button, first in the tab order, would start with the focus.
            first->setFocus(Qt::OtherFocusReason);
        }

        adjustSize();
        if (auto placed = placement(Size{double(width()), double(height())}, screens.mainScreen(),
                                    request.screen)) {
            Rect root = screens.layout().fromScreenSpace(*placed);
            move(static_cast<int>(root.x), static_cast<int>(root.y));
        }
    }

    const std::vector<QLineEdit*>& fields() const { return fields_; }

  protected:
    void reject() override {
        // Escape, or the window's close button.
        done(escapeButton_ ? static_cast<int>(*escapeButton_) + 1 : 0);
    }

  private:
    std::optional<std::size_t> escapeButton_;
    std::vector<QLineEdit*> fields_;
};

AlertResponse QtAlerts::runModal(const AlertRequest& request) {
    AlertResponse response;
    for (const auto& field : request.fields) {
        response.texts.push_back(field.text);
    }
    if (QApplication::instance() == nullptr) {
        return response;
    }

    Dialog dialog(request, screens_);
    dialog.setModal(true);
    QTimer::singleShot(0, &dialog, [&dialog] { askToActivate(dialog); });

    loop_.hold();
    int result = dialog.exec();
    loop_.release();

    if (result >= 1 && static_cast<std::size_t>(result) <= request.buttons.size()) {
        response.button = static_cast<std::size_t>(result - 1);
    }
    for (std::size_t i = 0; i < dialog.fields().size(); ++i) {
        response.texts[i] = dialog.fields()[i]->text().toStdString();
    }
    return response;
}

namespace {

// A non-modal alert: the dialog lives as long as the handle, and an answer reaches the program
// through its loop, after the dialog has left the screen.
class QtOpenAlert final : public OpenAlert {
  public:
    explicit QtOpenAlert(std::unique_ptr<QDialog> dialog) : dialog_(std::move(dialog)) {}
    ~QtOpenAlert() override {
        if (dialog_) {
            dialog_->hide();
        }
    }

  private:
    std::unique_ptr<QDialog> dialog_;
};

}  // namespace

std::unique_ptr<OpenAlert> QtAlerts::show(const AlertRequest& request,
                                          std::function<void(std::size_t button)> onAnswer) {
    if (QApplication::instance() == nullptr) {
        return nullptr;
    }
    auto dialog = std::make_unique<Dialog>(request, screens_);
    dialog->setModal(false);
    std::size_t buttons = request.buttons.size();
    QtMainLoop& loop = loop_;
    QObject::connect(dialog.get(), &QDialog::finished, dialog.get(),
                     [&loop, buttons, onAnswer = std::move(onAnswer)](int result) {
                         if (result < 1 || static_cast<std::size_t>(result) > buttons) {
                             // Closed without an answer: the question stays open for later.
                             return;
                         }
                         // Posted, so that the answer may drop the handle with the dialog.
                         loop.post([onAnswer, button = static_cast<std::size_t>(result - 1)] {
                             if (onAnswer) {
                                 onAnswer(button);
                             }
                         });
                     });
    Dialog& shown = *dialog;
    shown.show();
    QTimer::singleShot(0, &shown, [&shown] { askToActivate(shown); });
    return std::make_unique<QtOpenAlert>(std::move(dialog));
}

}  // namespace nimbrel::x11
