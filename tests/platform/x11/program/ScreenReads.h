#pragma once

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <optional>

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

inline Above windowAbove(x11::Connection& connection, xcb_window_t w) {
    xcb_connection_t* c = connection.get();
    xcb_window_t frame = x11::ClientWindows(connection).topLevelOf(w);
    x11::Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, connection.root()), nullptr));
    if (!tree) {
        return {};
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    int count = xcb_query_tree_children_length(tree.get());
    auto at = std::find(children, children + count, frame);
    if (at == children + count || at + 1 == children + count) {
        return {};
    }
    Above above;
    above.window = *(at + 1);
    x11::Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, above.window), nullptr));
    x11::Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, above.window), nullptr));
    if (geometry && attributes) {
        above.area = Rect(geometry->x, geometry->y, geometry->width, geometry->height);
        above.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        above.unmanaged = attributes->override_redirect != 0;
    }
    return above;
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
