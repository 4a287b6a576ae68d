// The shortcut part of the settings store: assignment, conflicts, recording and presets.
#include <algorithm>

#include "settings/KeyNames.h"
#include "settings/SettingsStore.h"

namespace nimbrel {

using Kind = ShortcutTarget::Kind;

// Each fixed kind maps to its own stored combo. `window` yields null, which callers take as "look
// in the bindings".
const Published<std::optional<KeyCombo>>* SettingsStore::fixedCombo(Kind kind) const {
    switch (kind) {
        case Kind::focused:
            return &values_.focusedCombo;
        case Kind::all:
            return &values_.allCombo;
        case Kind::designate:
            return &values_.designateCombo;
        case Kind::focusMode:
            return &values_.focusModeCombo;
        case Kind::regionCover:
            return &values_.regionCoverCombo;
        case Kind::regionClear:
            return &values_.regionClearCombo;
        case Kind::window:
            break;
    }
    return nullptr;
}

// The returned member belongs to this non-const store, so the cast restores write access without
// repeating the switch.
Published<std::optional<KeyCombo>>* SettingsStore::fixedCombo(Kind kind) {
    return const_cast<Published<std::optional<KeyCombo>>*>(std::as_const(*this).fixedCombo(kind));
}

// A window target without a binding answers no combo.
std::optional<KeyCombo> SettingsStore::combo(const ShortcutTarget& target) const {
    if (const auto* fixed = fixedCombo(target.kind)) {
        return fixed->get();
    }
    auto found = binding(target.id);
    return found ? found->combo : std::nullopt;
}

// Fixed shortcuts are checked first, in `kFixedShortcutOrder`, then bindings in list order; the
// first hit wins. The order must hold only fixed kinds, since `window` would give a null pointer
// here.
std::optional<ShortcutTarget> SettingsStore::conflictingTarget(const KeyCombo& combo) const {
    for (Kind kind : kFixedShortcutOrder) {
        if (fixedCombo(kind)->get() == combo) {
            return ShortcutTarget::fixed(kind);
        }
    }
    for (const auto& b : values_.bindings.get()) {
        if (b.combo == combo) {
            return ShortcutTarget::window(b.id);
        }
    }
    return std::nullopt;
}

// No conflict check happens here; callers do it. A refused combo, or a window target without a
// binding, changes nothing. Nothing is announced: callers either stop recording or announce once
// themselves.
void SettingsStore::assign(std::optional<KeyCombo> combo, const ShortcutTarget& target) {
    if (!rule::Shortcut::accepts(combo)) {
        return;
    }
    if (auto* fixed = fixedCombo(target.kind)) {
        fixed->set(combo);
        save();
        return;
    }
    auto list = values_.bindings.get();
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const WindowBinding& b) { return b.id == target.id; });
    if (it == list.end()) {
        return;
    }
    it->combo = combo;
    values_.bindings.set(std::move(list));
    save();
}

// A window target falls back to the generic window name when its binding is gone.
std::string SettingsStore::name(const ShortcutTarget& target) const {
    switch (target.kind) {
        case Kind::focused:
            return services_.strings.text("shortcut.name.focused"_key);
        case Kind::all:
            return services_.strings.text("shortcut.name.all"_key);
        case Kind::designate:
            return services_.strings.text("shortcut.name.designate"_key);
        case Kind::focusMode:
            return services_.strings.text("shortcut.name.focusMode"_key);
        case Kind::regionCover:
            return services_.strings.text("shortcut.name.regionCover"_key);
        case Kind::regionClear:
            return services_.strings.text("shortcut.name.regionClear"_key);
        case Kind::window:
            break;
    }
    if (auto found = binding(target.id)) {
        return found->label(services_.strings);
    }
    return services_.strings.text("shortcut.name.window"_key);
}

std::string SettingsStore::displayText(const KeyCombo& combo) const {
    return combo.displayText(services_.keyboardLayout);
}

std::string SettingsStore::modifiersText(std::uint32_t mask) const {
    std::string text = services_.keyboardLayout.modifierText(mask);
    // Names stand ready for a key's name after them; alone they end without the joining "+".
    if (!text.empty() && text.back() == '+') {
        text.pop_back();
    }
    return text;
}

// Any old notice is cleared. Starting again while recording keeps the existing monitor and only
// switches the target. The handler is wrapped by `guard_`.
void SettingsStore::startRecording(const ShortcutTarget& target) {
    notice_.set(std::nullopt);
    recording_.set(target);
    if (!keyMonitor_.isActive()) {
        keyMonitor_ = services_.keyMonitor.addLocalKeyDownMonitor(
            guard_.wrap([this](const KeyEvent& e) { return handleRecordingKey(e); }));
    }
    call(onShortcutsChanged);
}

// The monitor is always cancelled, but the callback fires only when a recording was active, so a
// second call announces nothing.
void SettingsStore::stopRecording() {
    keyMonitor_.cancel();
    if (recording_.get()) {
        recording_.set(std::nullopt);
        call(onShortcutsChanged);
    }
}

// Answers false only when nothing is being recorded; every key during a recording answers true.
// Bare Delete or Forward Delete clear the shortcut and bare Escape cancels. Both are checked
// before validity, so these keys alone never trigger the "need a modifier" notice. With a modifier
// they are treated as ordinary combos.
bool SettingsStore::handleRecordingKey(const KeyEvent& event) {
    if (!recording_.get()) {
        return false;
    }
    ShortcutTarget target = *recording_.get();
    KeyCombo pressed = KeyCombo::fromEvent(event);
    if (pressed.modifiers == 0) {
        if (pressed.keyCode == keynames::kDelete || pressed.keyCode == keynames::kForwardDelete) {
            assign(std::nullopt, target);
            stopRecording();
            return true;
        }
        if (pressed.keyCode == keynames::kEscape) {
            stopRecording();
            return true;
        }
    }
    if (!pressed.isValidShortcut()) {
        notice_.set(services_.strings.text("settings.notice.needModifier"_key));
        services_.sound.beep();
        return true;
    }
    auto other = conflictingTarget(pressed);
    // A combo already held by the same target is not a conflict, so recording it again just
    // reassigns it.
    if (other && *other != target) {
        notice_.set(services_.strings.text("settings.notice.alreadyUsed"_key,
                                           {displayText(pressed), name(*other)}));
        services_.sound.beep();
        return true;
    }
    notice_.set(std::nullopt);
    assign(pressed, target);
    stopRecording();
    return true;
}

// For each preset target, the key code is kept and the modifiers are replaced with `mask`. Targets
// with no combo, no modifiers or already `mask` are left alone. Each `assign` takes effect at
// once, so later conflict checks in the loop see earlier changes. A target whose new combo is held
// elsewhere keeps its old combo and is listed in the notice.
void SettingsStore::applyModifierPreset(std::uint32_t mask) {
    stopRecording();
    std::vector<std::string> skipped;
    for (Kind kind : kPresetTargetOrder) {
        auto current = fixedCombo(kind)->get();
        if (!current || current->modifiers == 0 || current->modifiers == mask) {
            continue;
        }
        KeyCombo candidate{current->keyCode, mask};
        auto other = conflictingTarget(candidate);
        if (other && *other != ShortcutTarget::fixed(kind)) {
            skipped.push_back(displayText(candidate));
            continue;
        }
        assign(candidate, ShortcutTarget::fixed(kind));
    }
    if (skipped.empty()) {
        notice_.set(std::nullopt);
    } else {
        std::string list;
        for (const auto& text : skipped) {
            list += (list.empty() ? "" : ", ") + text;
        }
        notice_.set(services_.strings.text("settings.notice.modifiersSkipped"_key, {list}));
    }
    call(onShortcutsChanged);
}

// Answers a mask only when every preset target that has a combo with modifiers shares one. No such
// target, or mixed masks, answer nothing.
std::optional<std::uint32_t> SettingsStore::currentPresetModifiers() const {
    std::set<std::uint32_t> masks;
    for (Kind kind : kPresetTargetOrder) {
        if (auto current = fixedCombo(kind)->get(); current && current->modifiers != 0) {
            masks.insert(current->modifiers);
        }
    }
    if (masks.size() == 1) {
        return *masks.begin();
    }
    return std::nullopt;
}

}  // namespace nimbrel
