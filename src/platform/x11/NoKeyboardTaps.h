#pragma once

#include <memory>
#include <string>

#include "platform/KeyboardTap.h"

namespace nimbrel::x11 {

// X has no tap that can hold a key event back from the other clients: a passive grab takes only
// chosen combinations, and a key sent again through XTEST carries no mark of its sender, so the
// grab would take it back. Creating a tap is refused, which the program logs and survives.
class NoKeyboardTaps final : public KeyboardTapService {
  public:
    std::unique_ptr<KeyboardTap> createTap(const std::string&, Callback) override {
        return nullptr;
    }
    bool postKey(const PostedKey&) override { return false; }
};

}  // namespace nimbrel::x11
