#include "PanelQueries.h"

#include <algorithm>
#include <string>
#include <vector>

#include "CommandFamily.h"
#include "Console.h"
#include "Values.h"
#include "platform/sim/SimDesktop.h"
#include "settings/BorderColor.h"

namespace nimbrel::console {
namespace {

constexpr PanelKind kKinds[] = {PanelKind::hud,    PanelKind::cover,  PanelKind::flash,
                                PanelKind::border, PanelKind::region, PanelKind::selection};

PanelKind panelKind(const CommandContext& c, const std::string& name) {
    std::string names;
    for (PanelKind kind : kKinds) {
        if (sim::SimPanels::kindName(kind) == name) {
            return kind;
        }
        names += (names.empty() ? "" : ", ") + sim::SimPanels::kindName(kind);
    }
    c.fail("unknown panel kind " + name + " (one of: " + names + ")");
}

// `above` is the one field a panel line may leave out; a claim `above=none` asks for its absence.
constexpr const char* kOptionalField = "above";

Console::Verdict checkPanel(sim::SimPanels& panels, CommandContext& c) {
    if (!c.has(1)) {
        c.fail("expect panel " + c.arg(0) + " needs FIELD=VALUE");
    }
    PanelKind kind = panelKind(c, c.arg(0));
    std::vector<std::pair<std::string, std::string>> claims;
    for (std::size_t i = 1; i < c.size(); ++i) {
        const std::string& claim = c.arg(i);
        auto equals = claim.find('=');
        if (equals == std::string::npos) {
            c.fail("expected FIELD=VALUE, got " + claim);
        }
        std::string key = claim.substr(0, equals);
        // Checked before looking, so that a misspelt field is an error also when no panel shows.
        if (key != "frame" && key != "level" && key != "alpha" && key != kOptionalField) {
            c.fail("panel has no field " + key + " (frame, level, alpha, above)");
        }
        claims.emplace_back(std::move(key), claim.substr(equals + 1));
    }
    auto panel = panels.firstVisible(kind);
    if (!panel) {
        return {false, "no visible " + c.arg(0) + " panel"};
    }
    std::string line = panels.describe(*panel);
    auto fields = parseFields(line);
    bool holds = true;
    for (const auto& [key, value] : claims) {
        const std::string* actual = nullptr;
        for (const auto& [k, v] : fields) {
            if (k == key) {
                actual = &v;
            }
        }
        // Only `above` can be absent from the line.
        holds = holds && (actual != nullptr ? *actual == value : value == "none");
    }
    return {holds, line};
}

std::vector<std::string> panelsQuery(sim::SimPanels& panels, CommandContext& c) {
    c.expectArgs(0, 0);
    return panels.describeVisible();
}

// `panel-count KIND count=N`: how many panels of that kind are visible.
std::vector<std::string> panelCountQuery(sim::SimPanels& panels, CommandContext& c) {
    c.expectArgs(1, 1);
    PanelKind kind = panelKind(c, c.arg(0));
    auto visible = panels.visiblePanels();
    auto count = std::count_if(visible.begin(), visible.end(), [&](const sim::SimPanelState& p) {
        return p.description.kind == kind;
    });
    return {"panel-count " + c.arg(0) + " count=" + std::to_string(count)};
}

constexpr Query<sim::SimPanels> kPanelQueries[] = {{"panels", panelsQuery},
                                                   {"panel-count", panelCountQuery}};

// The words a panel shows; a plate without words shows the empty text.
std::string shownText(const PanelContent& content) {
    if (const auto* notice = std::get_if<NoticeContent>(&content)) {
        return notice->title.text + " | " + notice->detail.text;
    }
    if (const auto* cover = std::get_if<CoverContent>(&content)) {
        return cover->message;
    }
    return "";
}

// `panel-text NAME kind=KIND text="T"`: the frontmost visible panel ordered directly above the
// window, `kind=none text=""` when there is none.
std::vector<std::string> panelTextQuery(sim::SimDesktop& desktop, CommandContext& c) {
    c.expectArgs(1, 1);
    const sim::SimWindow* window = desktop.windowState(c.window(0));
    std::string line = "panel-text " + c.arg(0);
    for (const auto& panel : desktop.panels().visiblePanels()) {
        if (window != nullptr && window->number != 0 && panel.above == window->number) {
            return {line + " kind=" + sim::SimPanels::kindName(panel.description.kind) +
                    " text=" + quotedText(shownText(panel.content))};
        }
    }
    return {line + " kind=none text=\"\""};
}

// `panel-border NAME id=N shape=outline|brackets color=#RRGGBB opacity=A width=W brackets=N`: the
// outline panel ordered directly above the window; `id=none shape=none ...` when there is none.
// The id tells a panel re-coloured in place from one made anew.
std::vector<std::string> panelBorderQuery(sim::SimDesktop& desktop, CommandContext& c) {
    c.expectArgs(1, 1);
    const sim::SimWindow* window = desktop.windowState(c.window(0));
    std::string line = "panel-border " + c.arg(0);
    for (const auto& panel : desktop.panels().visiblePanels()) {
        const auto* border = std::get_if<BorderContent>(&panel.content);
        if (border == nullptr || window == nullptr || window->number == 0 ||
            panel.above != window->number) {
            continue;
        }
        const Color& color = border->color;
        return {
            line + " id=" + std::to_string(panel.id) +
            " shape=" + (border->shape == BorderContent::Shape::brackets ? "brackets" : "outline") +
            " color=" + bordercolor::toHex(SrgbColor{color.red, color.green, color.blue, 1}) +
            " opacity=" + formatNumber(color.alpha) + " width=" + formatNumber(border->lineWidth) +
            " brackets=" + std::to_string(border->brackets.size())};
    }
    return {line + " id=none shape=none color=none opacity=0 width=0 brackets=0"};
}

constexpr Query<sim::SimDesktop> kWindowPanelQueries[] = {{"panel-text", panelTextQuery},
                                                          {"panel-border", panelBorderQuery}};

Console::Verdict checkNoPanel(sim::SimPanels& panels, CommandContext& c) {
    c.expectArgs(1, 1);
    auto panel = panels.firstVisible(panelKind(c, c.arg(0)));
    return Console::Verdict{!panel, panel ? panels.describe(*panel) : std::string()};
}

constexpr Expectation<sim::SimPanels> kPanelExpectations[] = {
    {"panel", checkPanel},
    {"no-panel", checkNoPanel},
};

}  // namespace

void registerPanelQueries(Console& console, sim::SimDesktop& desktop) {
    addQueries(console, desktop.panels(), kPanelQueries);
    addQueries(console, desktop, kWindowPanelQueries);
    addExpectations(console, desktop.panels(), kPanelExpectations);
}

}  // namespace nimbrel::console
