#include "platform/x11/qt/QtSettingsPage.h"

#include <QtCore/QTimer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

namespace nimbrel::x11 {
namespace {

using Kind = SettingsControl::Kind;

constexpr int kPageMargin = 20;
constexpr int kSectionSpacing = 18;
constexpr int kRowMargin = 10;

// What decides whether a tab can be updated in place: its sections, rows and controls by id and
// kind, and which texts are there at all.
std::string structureOf(const SettingsTab& tab) {
    std::string out;
    for (const auto& section : tab.sections) {
        out += "S" + section.id + (section.title.empty() ? "-" : "+") +
               (section.footer.empty() ? "-" : "+") + '\n';
        for (const auto& row : section.rows) {
            out += "R" + row.id + (row.title.empty() ? "-" : "+") +
                   (row.subtitle.empty() ? "-" : "+") + '\n';
            for (const auto& control : row.controls) {
                out +=
                    "C" + control.id + ':' + std::to_string(static_cast<int>(control.kind)) + '\n';
            }
        }
    }
    return out;
}

// A control that only carries a value is named by its row; its own copy of the row's title would
// say it twice.
SettingsControl shownInRow(const SettingsRow& row, SettingsControl control) {
    switch (control.kind) {
        case Kind::toggle:
        case Kind::picker:
        case Kind::slider:
        case Kind::textField:
        case Kind::colorWell:
            if (control.title == row.title) {
                control.title.clear();
            }
            break;
        default:
            break;
    }
    return control;
}

// Made inside its parent: a widget without one that is shown becomes a window of its own.
QLabel* textLabel(QWidget* parent, const std::string& text, double scale, bool bold, bool dim) {
    auto* label = new QLabel(settingsText(text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    label->setFont(font);
    if (dim) {
        label->setForegroundRole(QPalette::PlaceholderText);
    }
    label->setVisible(!text.empty());
    return label;
}

void setText(QLabel* label, const std::string& text) {
    if (label != nullptr) {
        label->setText(settingsText(text));
    }
}

}  // namespace

QtSettingsPage::QtSettingsPage(const QtSettingsActions& actions) : actions_(actions) {
    scroll_ = new QScrollArea();
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QtSettingsPage::~QtSettingsPage() {
    // The controls go first: their connections end before their widgets do.
    controls_.clear();
    // A page taken out of the tabs would stay among their children, hidden, until the window goes.
    scroll_->deleteLater();
}

void QtSettingsPage::show(const SettingsTab& tab) {
    std::string structure = structureOf(tab);
    if (structure == structure_ && scroll_->widget() != nullptr) {
        refresh(tab);
        return;
    }
    structure_ = std::move(structure);
    build(tab);
}

QtSettingsControl* QtSettingsPage::control(const std::string& id) const {
    for (const auto& control : controls_) {
        if (control->model().id == id) {
            return control.get();
        }
    }
    return nullptr;
}

void QtSettingsPage::build(const SettingsTab& tab) {
    int scrolled = scroll_->verticalScrollBar()->value();
    controls_.clear();
    texts_.clear();

    auto* content = new QWidget();
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    layout->setSpacing(kSectionSpacing);
    for (const auto& section : tab.sections) {
        layout->addWidget(buildSection(section));
    }
    layout->addStretch(1);

    // The old content may be in the middle of handling an event of its own; the toolkit deletes
    // it once that is over.
    if (QWidget* old = scroll_->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    scroll_->setWidget(content);
    // The range follows the new content's size, which the toolkit settles on its next turn.
    scroll_->verticalScrollBar()->setValue(scrolled);
    QTimer::singleShot(0, scroll_, [scroll = scroll_, scrolled] {
        scroll->verticalScrollBar()->setValue(scrolled);
    });
}

QWidget* QtSettingsPage::buildSection(const SettingsSection& section) {
    auto* box = new QWidget();
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    Texts texts{textLabel(box, section.title, 1.1, true, false),
                textLabel(box, section.footer, 0.9, false, true)};
    texts_.push_back(texts);
    layout->addWidget(texts.title);

    auto* group = new QFrame();
    group->setFrameShape(QFrame::StyledPanel);
    auto* rows = new QVBoxLayout(group);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (std::size_t i = 0; i < section.rows.size(); ++i) {
        if (i > 0) {
            auto* line = new QFrame();
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            rows->addWidget(line);
        }
        rows->addWidget(buildRow(section.rows[i]));
    }
    layout->addWidget(group);
    group->setVisible(!section.rows.empty());
    layout->addWidget(texts.detail);
    return box;
}

QWidget* QtSettingsPage::buildRow(const SettingsRow& row) {
    auto* line = new QWidget();
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(kRowMargin, kRowMargin - 2, kRowMargin, kRowMargin - 2);
    layout->setSpacing(10);
    Texts texts{textLabel(line, row.title, 1.0, false, false),
                textLabel(line, row.subtitle, 0.9, false, true)};
    texts_.push_back(texts);
    // Without a name the controls take the row from its left edge.
    bool named = !row.title.empty() || !row.subtitle.empty();
    if (named) {
        auto* names = new QVBoxLayout();
        names->setSpacing(2);
        names->addWidget(texts.title);
        names->addWidget(texts.detail);
        layout->addLayout(names, 1);
    }
    for (const auto& model : row.controls) {
        auto control = QtSettingsControl::make(shownInRow(row, model), actions_);
        bool wide = model.kind == Kind::label || model.kind == Kind::caption ||
                    model.kind == Kind::textField;
        layout->addWidget(control->widget(), !named && wide ? 1 : 0);
        controls_.push_back(std::move(control));
    }
    if (!named) {
        layout->addStretch(0);
    }
    return line;
}

void QtSettingsPage::refresh(const SettingsTab& tab) {
    std::size_t text = 0;
    std::size_t next = 0;
    for (const auto& section : tab.sections) {
        setText(texts_[text].title, section.title);
        setText(texts_[text].detail, section.footer);
        ++text;
        for (const auto& row : section.rows) {
            setText(texts_[text].title, row.title);
            setText(texts_[text].detail, row.subtitle);
            ++text;
            for (const auto& model : row.controls) {
                controls_[next++]->update(shownInRow(row, model));
            }
        }
    }
}

}  // namespace nimbrel::x11
