/*
 * Decides whether this start becomes the display's program by taking the per-screen selection with
 * a hidden window, or otherwise asks the owner to reopen. Calls go in order: construct, claim,
 * then feed each event of the connection to handle. setOnReopen may come before or after a request
 * arrives, since a request that comes first is held until a handler is set.
 */
#include "platform/x11/SingleInstance.h"

#include <string>

namespace nimbrel::x11 {
namespace {

// answered tells a failed request apart from a selection that simply has no owner, since both
// would otherwise give XCB_WINDOW_NONE.
xcb_window_t selectionOwner(xcb_connection_t* connection, xcb_atom_t selection, bool& answered) {
    Reply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr));
    answered = reply != nullptr;
    return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
}

}  // namespace

SingleInstance::SingleInstance(xcb_connection_t* connection, int screenNumber)
    : screenNumber_(screenNumber) {
    // Without a valid connection and screen, connection_ stays empty and claim reports failed.
    if (connection == nullptr || xcb_connection_has_error(connection) != 0 || screenNumber < 0 ||
        screenNumber >= xcb_setup_roots_length(xcb_get_setup(connection))) {
        return;
    }
    connection_ = std::make_unique<Connection>(connection, screenNumber);
}

SingleInstance::~SingleInstance() {
    // window_ is kept only after an owned claim, and destroying it gives up the selection at once.
    if (window_ != XCB_WINDOW_NONE) {
        xcb_destroy_window(connection_->get(), window_);
        connection_->flush();
    }
}

SingleInstance::Claim SingleInstance::claim() {
    if (!connection_) {
        return Claim::failed;
    }
    xcb_connection_t* c = connection_->get();
    // The selection name carries the screen number, so each screen of a display has its own
    // program.
    xcb_atom_t selection = connection_->atom("NIMBREL_S" + std::to_string(screenNumber_));
    reopen_ = connection_->atom("NIMBREL_REOPEN");
    if (selection == XCB_ATOM_NONE || reopen_ == XCB_ATOM_NONE) {
        return Claim::failed;
    }
    // An input-only 1x1 window at (-1,-1) with override-redirect set, so the window manager leaves
    // it alone; it is never mapped.
    window_ = xcb_generate_id(c);
    const std::uint32_t overrideRedirect = 1;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, connection_->root(), -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                      &overrideRedirect);
    // Looking and taking in one step: two starts at the same moment must not both find the
    // selection free.
    xcb_grab_server(c);
    bool answered = false;
    xcb_window_t owner = selectionOwner(c, selection, answered);
    if (answered && owner == XCB_WINDOW_NONE) {
        xcb_set_selection_owner(c, window_, selection, XCB_CURRENT_TIME);
        // Setting the owner gets no reply, so the owner is read again to confirm this window now
        // holds it.
        owner = selectionOwner(c, selection, answered);
    }
    xcb_ungrab_server(c);
    connection_->flush();
    if (answered && owner == window_) {
        return Claim::owned;
    }
    // The window is not needed unless the claim succeeded.
    xcb_destroy_window(c, window_);
    window_ = XCB_WINDOW_NONE;
    // No answer, or still no owner after the attempt, gives failed and the program runs unchecked.
    if (!answered || owner == XCB_WINDOW_NONE) {
        return Claim::failed;
    }
    askToReopen(owner);
    return Claim::handedOver;
}

void SingleInstance::askToReopen(xcb_window_t owner) {
    // A format-32 client message of type NIMBREL_REOPEN; its data words are left at zero.
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = owner;
    request.type = reopen_;
    // No event mask: the event goes to the client that made the window, the running program.
    xcb_send_event(connection_->get(), 0, owner, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&request));
    // The process ends next; a round trip makes sure the request left before the connection goes.
    Reply<xcb_get_input_focus_reply_t> done(xcb_get_input_focus_reply(
        connection_->get(), xcb_get_input_focus(connection_->get()), nullptr));
}

bool SingleInstance::handle(const xcb_generic_event_t& event) {
    // The 0x7f mask clears the bit the server sets on events delivered through SendEvent, which
    // the reopen request always is.
    if (window_ == XCB_WINDOW_NONE || (event.response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
        return false;
    }
    const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
    if (message.window != window_ || message.type != reopen_) {
        return false;
    }
    if (onReopen_) {
        onReopen_();
    } else {
        // A request that arrives before a handler exists is remembered and delivered by
        // setOnReopen.
        reopenPending_ = true;
    }
    return true;
}

void SingleInstance::setOnReopen(std::function<void()> onReopen) {
    onReopen_ = std::move(onReopen);
    // A held request is delivered only once, at the moment a handler arrives.
    if (reopenPending_ && onReopen_) {
        reopenPending_ = false;
        onReopen_();
    }
}

}  // namespace nimbrel::x11
