/*
 * Wraps an XCB connection together with the screen it serves, caches interned atoms and atom
 * names, and reads window properties. Each property read comes in two halves: askProperty sends
 * the request and takeCardinals or takeText waits for the reply. cardinals and text simply pair an
 * ask with its take, so each costs one round trip of its own. open owns and finally closes the
 * connection it makes, while the public constructor leaves closing to whoever made the connection.
 */
#include "platform/x11/Connection.h"

namespace nimbrel::x11 {
namespace {

// Walks the setup's screen list up to the given index; on a server with screens 0 and 1, asking
// for screen 2 runs off the end and gives nullptr.
const xcb_screen_t* screenNumbered(xcb_connection_t* connection, int number) {
    auto it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; it.rem > 0; xcb_screen_next(&it), ++i) {
        if (i == number) {
            return it.data;
        }
    }
    return nullptr;
}

// Properties the program reads are small; this bounds what one damaged client can make it fetch.
constexpr std::uint32_t kLongestProperty = 1 << 16;

}  // namespace

// xcb_connect returns a connection object even when it fails, so the error flag is checked and the
// object disconnected either way; the screen check keeps root() and screen() from reading through
// a null screen.
std::unique_ptr<Connection> Connection::open(const char* display) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display, &screenNumber);
    if (xcb_connection_has_error(connection) != 0 ||
        screenNumbered(connection, screenNumber) == nullptr) {
        xcb_disconnect(connection);
        return nullptr;
    }
    // The owning constructor is private, so make_unique cannot reach it; owned set to true makes
    // the destructor disconnect.
    return std::unique_ptr<Connection>(new Connection(connection, screenNumber, true));
}

Connection::Connection(xcb_connection_t* connection, int screenNumber)
    : Connection(connection, screenNumber, false) {}

// The screen is looked up again here; the borrowing constructor does no check of its own, so its
// caller's number must name an existing screen.
Connection::Connection(xcb_connection_t* connection, int screenNumber, bool owned)
    : connection_(connection),
      screen_(screenNumbered(connection, screenNumber)),
      screenNumber_(screenNumber),
      owned_(owned) {}

Connection::~Connection() {
    if (owned_) {
        xcb_disconnect(connection_);
    }
}

// The map's std::less<> comparator lets a string_view be looked up without building a string
// first.
xcb_atom_t Connection::atom(std::string_view name) {
    if (auto it = atoms_.find(name); it != atoms_.end()) {
        return it->second;
    }
    // only_if_exists is 0, so the server creates the atom when it does not have it yet.
    auto cookie =
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data());
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection_, cookie, nullptr));
    xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    // A refused intern is not cached, so the next call for that name asks the server again.
    if (atom != XCB_ATOM_NONE) {
        atoms_.emplace(std::string(name), atom);
    }
    return atom;
}

std::string Connection::atomName(xcb_atom_t atom) {
    // An atom keeps its name for the life of the server.
    if (auto known = names_.find(atom); known != names_.end()) {
        return known->second;
    }
    Reply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr));
    // With no reply, an empty name is returned and nothing is cached, so a later call asks again.
    if (!reply) {
        return {};
    }
    std::string name(xcb_get_atom_name_name(reply.get()),
                     static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())));
    names_.emplace(atom, name);
    return name;
}

std::vector<std::uint32_t> Connection::cardinals(xcb_window_t window, xcb_atom_t property,
                                                 xcb_atom_t type) {
    return takeCardinals(askProperty(window, property, type));
}

std::optional<std::string> Connection::text(xcb_window_t window, xcb_atom_t property) {
    return takeText(askProperty(window, property));
}

xcb_get_property_cookie_t Connection::askProperty(xcb_window_t window, xcb_atom_t property,
                                                  xcb_atom_t type) {
    // The length is counted in 32-bit units, so at most 65536 units (256 KiB) are fetched; delete
    // is 0, so the property stays on the window.
    return xcb_get_property(connection_, 0, window, property, type, 0, kLongestProperty);
}

std::vector<std::uint32_t> Connection::takeCardinals(xcb_get_property_cookie_t asked) {
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection_, asked, nullptr));
    // Only format-32 data is accepted; an 8- or 16-bit property of the same name gives an empty
    // list.
    if (!reply || reply->format != 32) {
        return {};
    }
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, so it is divided by 4 to get the item count: 12 bytes give 3
    // items.
    auto count = static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / 4;
    return std::vector<std::uint32_t>(items, items + count);
}

std::optional<std::string> Connection::takeText(xcb_get_property_cookie_t asked) {
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection_, asked, nullptr));
    // A type of NONE means the property is absent; any 8-bit type is taken as text, whether
    // UTF8_STRING or STRING.
    if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 8) {
        return std::nullopt;
    }
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

}  // namespace nimbrel::x11
