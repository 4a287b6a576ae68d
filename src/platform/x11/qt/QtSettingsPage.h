#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/SettingsModel.h"
#include "platform/x11/qt/QtSettingsControl.h"

class QLabel;
class QScrollArea;
class QWidget;

namespace nimbrel::x11 {

// One tab of the settings window: its sections one under the other in a scroll area, each a
// heading, a box of rows and a footer; a row's title and subtitle on the left, its controls on the
// right. A tab shown again with the same sections, rows and controls updates its widgets in
// place; any other change builds the content afresh at the same scroll position.
class QtSettingsPage {
  public:
    explicit QtSettingsPage(const QtSettingsActions& actions);
    ~QtSettingsPage();
    QtSettingsPage(const QtSettingsPage&) = delete;
    QtSettingsPage& operator=(const QtSettingsPage&) = delete;

    QScrollArea* widget() const { return scroll_; }
    void show(const SettingsTab& tab);
    // The control with that id on this page; null when there is none.
    QtSettingsControl* control(const std::string& id) const;

  private:
    struct Texts {
        QLabel* title = nullptr;
        QLabel* detail = nullptr;
    };

    void build(const SettingsTab& tab);
    void refresh(const SettingsTab& tab);
    QWidget* buildSection(const SettingsSection& section);
    QWidget* buildRow(const SettingsRow& row);

    QtSettingsActions actions_;
    QScrollArea* scroll_ = nullptr;
    std::string structure_;
    // In the order of the model: a section's heading and footer, then its rows' title and
    // subtitle, section by section.
    std::vector<Texts> texts_;
    std::vector<std::unique_ptr<QtSettingsControl>> controls_;
};

}  // namespace nimbrel::x11
