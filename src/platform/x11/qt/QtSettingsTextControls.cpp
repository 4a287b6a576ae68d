/*
 * Builds the control that shows a line of text, optionally with a symbol in front of it. The
 * widgets are made once in the constructor. `show()` refills them from the current model each time
 * it runs, and it looks the symbol up again on every call.
 */
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include "platform/x11/qt/QtSettingsControlKinds.h"
#include "platform/x11/qt/QtSettingsSymbols.h"

namespace nimbrel::x11 {
namespace {

constexpr int kSymbolSize = 16;

// Text with its symbol in front; a caption is smaller and dimmer, as secondary text is.
class TextControl final : public QtSettingsControl {
  public:
    TextControl(const SettingsControl& control, const QtSettingsActions& actions)
        : QtSettingsControl(control, actions) {
        auto* box = new QWidget();
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        symbol_ = new QLabel();
        // A fixed width of 18 keeps the texts of neighbouring rows aligned, whether the symbol is
        // an icon, a glyph or hidden.
        symbol_->setFixedWidth(kSymbolSize + 2);
        symbol_->setAlignment(Qt::AlignCenter);
        text_ = new QLabel();
        text_->setWordWrap(true);
        // Plain text, so model strings are never read as rich-text markup.
        text_->setTextFormat(Qt::PlainText);
        if (control.kind == SettingsControl::Kind::caption) {
            QFont font = text_->font();
            // A 10-point font becomes 9 points.
            font.setPointSizeF(font.pointSizeF() * 0.9);
            text_->setFont(font);
            text_->setForegroundRole(QPalette::PlaceholderText);
        }
        layout->addWidget(symbol_);
        // A stretch of 1 gives the text all the remaining width, so word wrap uses the whole row.
        layout->addWidget(text_, 1);
        adopt(box);
    }

  protected:
    void show() override {
        QtSettingsSymbol symbol = settingsSymbol(model().symbol);
        // Each of `setPixmap` and `setText` replaces what the label held before, so a symbol that
        // switches between an icon and a glyph leaves nothing behind.
        if (!symbol.icon.isNull()) {
            symbol_->setPixmap(symbol.icon.pixmap(kSymbolSize, kSymbolSize));
        } else {
            symbol_->setText(symbol.glyph);
        }
        // Hidden only when the model names no symbol at all.
        symbol_->setVisible(!model().symbol.empty());
        text_->setText(settingsText(model().title));
    }

  private:
    QLabel* symbol_ = nullptr;
    QLabel* text_ = nullptr;
};

}  // namespace

std::unique_ptr<QtSettingsControl> makeTextControl(const SettingsControl& control,
                                                   const QtSettingsActions& actions) {
    return std::make_unique<TextControl>(control, actions);
}

}  // namespace nimbrel::x11
