#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <memory>

#include "platform/x11/Connection.h"

namespace nimbrel::x11 {

// One program per display: two would fight over the shortcuts and over the windows each hid.
// The running program owns the selection "NIMBREL_S<screen>" through a small window of its own,
// as window managers own "WM_S0"; a later start finds the owner, sends it a reopen request and
// ends. The server lets go of the selection when its owner's connection closes, so a program that
// crashed leaves nothing behind that would keep the next start out.
class SingleInstance {
  public:
    enum class Claim {
        owned,       // this is the display's program
        handedOver,  // another program runs here and was asked to reopen
        failed,      // the server did not answer: run, as without the check
    };

    // Borrows the connection the toolkit reads events from.
    SingleInstance(xcb_connection_t* connection, int screenNumber);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Claim claim();

    // Sees each event of the connection; true when it was a reopen request to this program,
    // which then goes to the handler (held until there is one).
    bool handle(const xcb_generic_event_t& event);
    void setOnReopen(std::function<void()> onReopen);

  private:
    void askToReopen(xcb_window_t owner);

    std::unique_ptr<Connection> connection_;
    int screenNumber_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    xcb_atom_t reopen_ = XCB_ATOM_NONE;
    std::function<void()> onReopen_;
    bool reopenPending_ = false;
};

}  // namespace nimbrel::x11
