/*
 * Builds three appearance sections from the store: the border indicator's style, colours, opacity
 * and reset, the cover message with its screen picker, and one row for each saved cover. Every
 * value is read from the store when a section is built, so the rows show the store as it was at
 * that moment. Every action writes back through a store setter or operation, wrapped by the
 * context's guard. A picker marks a choice as selected when its value equals the stored one. The
 * screen picker also keeps a stored screen that is no longer connected as a choice of its own.
 */
#include "ui/settings/CoverSections.h"

#include "ui/settings/SettingsControls.h"

namespace nimbrel {
namespace {

// The identifiers of the screen choice the settings keep (the notices read them the same way).
constexpr const char* kOriginalScreen = "";
constexpr const char* kMouseScreen = "mouse";

}  // namespace

SettingsSection CoverSections::borderSection() const {
    SettingsStore& store = context_.store();
    const LifetimeGuard& guard = context_.guard;
    SettingsSection section =
        context_.section("border", "settings.section.border"_key, "settings.border.footer"_key);

    BorderIndicatorStyle style = store.borderIndicatorStyle().get();
    // The style is read once above, and each choice compares its own value with it, so at most one
    // of the two shows as selected. The action copies `value`, so it still holds after this lambda
    // and the section builder are gone.
    auto styleChoice = [&](const char* id, StringKey title, BorderIndicatorStyle value) {
        return controls::choice(guard, id, context_.text(title), style == value, [&store, value] {
            store.set(setting::borderIndicatorStyle, value);
        });
    };
    section.rows.push_back(controls::pickerRow(
        "borderIndicatorStyle", context_.text("settings.border.style"_key), "",
        {styleChoice("full", "settings.border.style.full"_key, BorderIndicatorStyle::fullBorder),
         styleChoice("corner", "settings.border.style.corner"_key,
                     BorderIndicatorStyle::cornerMarker)}));

    // The control is made as a text field and then retagged as a colour well, so the hex string is
    // committed through the text field's callback. `auto key` lets one lambda serve both colour
    // setting keys, even though they have different key types.
    auto colorWell = [&](const char* id, StringKey title, const std::string& hex, auto key) {
        SettingsControl well =
            controls::textField(guard, id, context_.text(title), hex,
                                [&store, key](const std::string& text) { store.set(key, text); });
        well.kind = SettingsControl::Kind::colorWell;
        return controls::row(id, well.title, "", {well});
    };
    section.rows.push_back(colorWell("borderColorNormalHex", "settings.border.colorNormal"_key,
                                     store.borderColorNormalHex().get(),
                                     setting::borderColorNormalHex));
    section.rows.push_back(colorWell("borderColorLockedHex", "settings.border.colorLocked"_key,
                                     store.borderColorLockedHex().get(),
                                     setting::borderColorLockedHex));

    // The range comes from the setting's rule, and the slider moves in steps of 0.05 between those
    // bounds.
    SettingsControl opacity = controls::slider(
        guard, "borderOpacity", context_.text("settings.border.opacity"_key),
        store.borderOpacity().get(), rule::BorderOpacity::kMinimum, rule::BorderOpacity::kMaximum,
        0.05, [&store](double value) { store.set(setting::borderOpacity, value); });
    section.rows.push_back(controls::row("borderOpacity", opacity.title, "", {opacity}));
    // The reset goes through one store operation, not through each setting in turn; the rows above
    // read the store when built, so they show the restored values on the next build.
    section.rows.push_back(controls::row(
        "border.reset", "", "",
        {controls::button(guard, "border.reset", context_.text("common.resetDefault"_key),
                          [&store] { store.resetBorderAppearance(); })}));
    return section;
}

SettingsSection CoverSections::coverSection() const {
    SettingsStore& store = context_.store();
    const LifetimeGuard& guard = context_.guard;
    SettingsSection section =
        context_.section("cover", "settings.section.cover"_key, "settings.cover.footer"_key);
    // The same localized label titles both the row and its text field.
    std::string label = context_.text("settings.cover.message.label"_key);
    section.rows.push_back(controls::row(
        "coverMessage", label, "",
        {controls::textField(guard, "coverMessage", label, store.coverMessage().get(),
                             [&store](const std::string& text) { store.setCoverMessage(text); }),
         controls::button(guard, "coverMessage.reset", context_.text("common.resetDefault"_key),
                          [&store] { store.resetCoverMessage(); })}));
    section.rows.push_back(screenPickerRow());
    return section;
}

// Builds one picker from two fixed choices, then one choice for each connected screen, then, only
// when needed, a choice for a stored screen that is no longer connected.
SettingsRow CoverSections::screenPickerRow() const {
    SettingsStore& store = context_.store();
    const LifetimeGuard& guard = context_.guard;
    const std::string& stored = store.screenChoice().get();
    // A choice is selected when its identifier equals the stored one. Its action copies the
    // identifier and the name and stores both, so the name is still there to show if that screen
    // later disconnects.
    auto option = [&](std::string id, std::string title, const std::string& identifier,
                      std::string name) {
        return controls::choice(
            guard, std::move(id), std::move(title), stored == identifier,
            [&store, identifier, name] { store.setScreenChoice(identifier, name); });
    };
    std::vector<SettingsChoice> options;
    options.push_back(
        option("original", context_.text("settings.screen.original"_key), kOriginalScreen, ""));
    options.push_back(
        option("mouse", context_.text("settings.screen.mouse"_key), kMouseScreen, ""));
    // Either fixed choice counts as found from the start; after that, only a screen whose uuid
    // matches the stored choice sets this flag.
    bool connected = stored == kOriginalScreen || stored == kMouseScreen;
    auto screens = context_.services.screens.screens();
    // Screens are numbered from 1 in the order the service lists them. For example, the second
    // screen gets the id "screen:2", and its title is the item string with the argument 2.
    for (std::size_t i = 0; i < screens.size(); ++i) {
        std::string name =
            context_.text("settings.screen.item"_key, {static_cast<long long>(i + 1)});
        connected = connected || screens[i].uuid == stored;
        options.push_back(option("screen:" + std::to_string(i + 1), name, screens[i].uuid, name));
    }
    // A screen that is not connected stays the choice, shown by the name it had when chosen.
    if (!connected) {
        const std::string& name = store.screenChoiceName().get();
        // The identifier is the stored value itself, so this entry is the selected one. Choosing
        // it again stores the same identifier and name.
        options.push_back(option("disconnected",
                                 context_.text("settings.screen.disconnected"_key, {name}), stored,
                                 name));
    }
    return controls::pickerRow("screenChoice", context_.text("settings.screen.label"_key),
                               context_.text("settings.caption.screen"_key), std::move(options));
}

// Builds one row for each saved cover, or a single caption row when there are none.
SettingsSection CoverSections::savedCoversSection() const {
    SettingsStore& store = context_.store();
    const LifetimeGuard& guard = context_.guard;
    SettingsSection section = context_.section("savedCovers", "settings.section.savedCovers"_key,
                                               "settings.savedCovers.footer"_key);
    const auto& covers = store.savedCovers().get();
    for (std::size_t i = 0; i < covers.size(); ++i) {
        // Ids follow the list position, from 1. The actions capture the cover's `Uuid`, not its
        // position, so rename and remove still reach that cover if the list changes before the
        // press.
        std::string id = "savedCover:" + std::to_string(i + 1);
        Uuid coverID = covers[i].id;
        SettingsControl name = controls::textField(
            guard, id + ".name", context_.text("settings.savedCovers.name"_key), covers[i].name,
            [&store, coverID](const std::string& text) { store.renameSavedCover(coverID, text); });
        // The row's title is the cover's name at build time; a rename shows only when the section
        // is built again.
        section.rows.push_back(
            controls::row(id, covers[i].name, "",
                          {name, controls::removeButton(guard, id + ".remove", [&store, coverID] {
                               store.removeSavedCover(coverID);
                           })}));
    }
    // An empty list still gets a row, so the section is never shown with no rows at all.
    if (covers.empty()) {
        section.rows.push_back(controls::captionRow(
            "savedCovers.empty", context_.text("settings.savedCovers.empty"_key)));
    }
    return section;
}

}  // namespace nimbrel
