/*
 * Tells the designation border which windows to outline and how. The targets come from each
 * binding's windows as the engine finds them, the style from the store's colours and opacity, and
 * the indicator from the store's setting. Each function runs when the overlay asks, and once the
 * delegate is gone it answers with no targets, the default style or a full border.
 */
#include <algorithm>
#include <vector>

#include "app/AppDelegate.h"

namespace nimbrel {

DesignationBorder::Source AppDelegate::borderSource() {
    DesignationBorder::Source source;
    source.targets = guard_.wrap(
        [this] {
            std::vector<DesignationBorder::Target> targets;
            // Without accessibility trust no window can be resolved, so nothing is outlined.
            if (!platform_.accessibility.isProcessTrusted()) {
                return targets;
            }
            // A copy: resolving a window may make the store rewrite the binding's number.
            const std::vector<WindowBinding> bindings = store_->bindings().get();
            for (const auto& binding : bindings) {
                for (const WindowRef& window : minimizer_->windows(binding)) {
                    // Concealed windows get no outline.
                    if (minimizer_->isConcealed(window)) {
                        continue;
                    }
                    // A window two bindings stand for gets one outline, locked when either
                    // binding is: listed twice, it would be re-coloured back and forth.
                    auto it = std::find_if(targets.begin(), targets.end(), [&](const auto& t) {
                        return t.element == window.element;
                    });
                    if (it != targets.end()) {
                        // For example, a window listed unlocked by binding A and locked by binding
                        // B ends as one locked target, in either order.
                        it->locked = it->locked || binding.locked;
                    } else {
                        targets.push_back({window.element, binding.locked});
                    }
                }
            }
            return targets;
        },
        [] { return std::vector<DesignationBorder::Target>{}; });
    source.style = guard_.wrap(
        [this] {
            return DesignationBorder::Style{store_->normalBorderColor(),
                                            store_->lockedBorderColor(),
                                            store_->borderOpacity().get()};
        },
        [] { return DesignationBorder::defaultStyle(); });
    source.indicatorStyle = guard_.wrap(
        [this] {
            // Any setting other than the corner marker gives a full border.
            return store_->borderIndicatorStyle().get() == BorderIndicatorStyle::cornerMarker
                       ? DesignationBorder::IndicatorStyle::cornerMarker
                       : DesignationBorder::IndicatorStyle::fullBorder;
        },
        [] { return DesignationBorder::IndicatorStyle::fullBorder; });
    return source;
}

}  // namespace nimbrel
