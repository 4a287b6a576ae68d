/*
 * Finds a settings control by id with a depth-first walk over tabs, sections, rows and controls,
 * returning the first match in that order, or null when none matches.
 */
#include "platform/SettingsModel.h"

namespace nimbrel {

const SettingsControl* SettingsModel::control(const std::string& id) const {
    for (const auto& tab : tabs) {
        for (const auto& section : tab.sections) {
            for (const auto& row : section.rows) {
                for (const auto& candidate : row.controls) {
                    if (candidate.id == id) {
                        return &candidate;
                    }
                }
            }
        }
    }
    return nullptr;
}

}  // namespace nimbrel
