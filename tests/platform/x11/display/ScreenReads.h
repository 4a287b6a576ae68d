#pragma once

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Geometry.h"
#include "platform/x11/ClientWindows.h"
#include "platform/x11/Connection.h"

// What another client reads of the screen: the stacking order and the pixels shown.
namespace nimbrel::test {

// The window stacked directly above the window's frame, with its geometry in root coordinates
// and whether it is viewable and left alone by the manager (override-redirect).
struct Above {
    xcb_window_t window = XCB_WINDOW_NONE;
    Rect area;
    bool viewable = false;
    bool unmanaged = false;
};

// Where a window is in root coordinates (inside any frame around it); empty when it is gone.
inline Rect rootArea(x11::Connection& connection, xcb_window_t w) {
    xcb_connection_t* c = connection.get();
    x11::Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    x11::Reply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, w, connection.root(), 0, 0), nullptr));
    if (!geometry || !at) {
        return {};
    }
    return Rect(at->dst_x, at->dst_y, geometry->width, geometry->height);
}

// A child of the root as the stacking questions see it.
inline Above describe(x11::Connection& connection, xcb_window_t w) {
    xcb_connection_t* c = connection.get();
    Above above;
    above.window = w;
    x11::Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    x11::Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
    if (geometry && attributes) {
        above.area = Rect(geometry->x, geometry->y, geometry->width, geometry->height);
        above.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        above.unmanaged = attributes->override_redirect != 0;
    }
    return above;
}

// The root's children from the bottom of the stack to the top.
inline std::vector<xcb_window_t> rootStack(x11::Connection& connection) {
    xcb_connection_t* c = connection.get();
    x11::Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, connection.root()), nullptr));
    if (!tree) {
        return {};
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return {children, children + xcb_query_tree_children_length(tree.get())};
}

inline Above windowAbove(x11::Connection& connection, xcb_window_t w) {
    xcb_window_t frame = x11::ClientWindows(connection).topLevelOf(w);
    auto stack = rootStack(connection);
    auto at = std::find(stack.begin(), stack.end(), frame);
    if (at == stack.end() || at + 1 == stack.end()) {
        return {};
    }
    return describe(connection, *(at + 1));
}

// The topmost of the root's children.
inline Above topmost(x11::Connection& connection) {
    auto stack = rootStack(connection);
    return stack.empty() ? Above{} : describe(connection, stack.back());
}

// The pixel shown at a point of the root window, as 0xRRGGBB on a 24-bit screen; none when the
// server refuses.
inline std::optional<std::uint32_t> pixelAt(x11::Connection& connection, Point at) {
    xcb_connection_t* c = connection.get();
    x11::Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, connection.root(),
                      static_cast<std::int16_t>(at.x), static_cast<std::int16_t>(at.y), 1, 1, ~0u),
        nullptr));
    if (!image || xcb_get_image_data_length(image.get()) < 4) {
        return std::nullopt;
    }
    const std::uint8_t* data = xcb_get_image_data(image.get());
    // Little-endian 32-bit pixels: blue, green, red.
    return std::uint32_t{data[0]} | std::uint32_t{data[1]} << 8 | std::uint32_t{data[2]} << 16;
}

// How bright a pixel is, 0 … 255.
inline int grayOf(std::uint32_t pixel) {
    return static_cast<int>(
        ((pixel >> 16 & 0xff) * 11 + (pixel >> 8 & 0xff) * 16 + (pixel & 0xff) * 5) / 32);
}

}  // namespace nimbrel::test
