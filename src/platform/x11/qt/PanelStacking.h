#pragma once

#include <QtCore/QAbstractNativeEventFilter>

#include <set>

#include "platform/x11/Connection.h"

namespace nimbrel::x11 {

class QtPanel;

// Watches the root's children for the unmanaged panels: a window mapped or raised later would
// cover them, and no manager puts them back. Qt reads every event of the connection; this only
// looks.
class PanelStacking final : public QAbstractNativeEventFilter {
  public:
    explicit PanelStacking(Connection& connection);
    ~PanelStacking() override;
    PanelStacking(const PanelStacking&) = delete;
    PanelStacking& operator=(const PanelStacking&) = delete;

    void add(QtPanel* panel) { panels_.insert(panel); }
    void remove(QtPanel* panel) { panels_.erase(panel); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override;

  private:
    Connection& connection_;
    std::set<QtPanel*> panels_;
};

}  // namespace nimbrel::x11
