#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "game/text_utils.h"
#include "settings/settings_store.h"
#include "viewer/viewer_widgets.h"
#include "viewer/viewer_window.h"

namespace kelvo {

namespace {

constexpr const char* kControlsSection = "Controls";
constexpr int32_t kMaxStartupZoomSteps = 20;

struct ControlKey {
    const char* button;
    const char* key;
};

constexpr std::array<ControlKey, 8> kControlKeys{{
    {"btnHelp", "Help"},
    {"btnPlus", "Plus"},
    {"btnMinus", "Minus"},
    {"btnCopy", "Copy"},
    {"btnPrint", "Print"},
    {"btnUpdate", "Update"},
    {"btnColors", "Colors"},
    {"btnPause", "Pause"},
}};

}  // namespace

void ViewerWindow::onActivated() {
    readColors(settings_, colors_);
    emit storedColorsChanged(colors_);
    applyColors();
    QLabel* paused = label("lblPaused");
    paused->hide();
    paused->setText(labelText("\r *** PAUSED *** \r Press <Resume> to continue "));
    readControls();
    if (!firstActivationDone_) firstActivation();
}

void ViewerWindow::readControls() {
    for (const ControlKey& control : kControlKeys) {
        const std::string value = settings_.readSetting(kControlsSection, control.key, "1");
        button(control.button)->setEnabled(value.empty() || value.front() != '0');
    }
}

void ViewerWindow::firstActivation() {
    firstActivationDone_ = true;
    const std::string value = settings_.readSetting(kControlsSection, "Resize", "0");
    const int32_t steps = toInt(value);
    if (steps > 0) {
        // Maximised last: a maximised window keeps the screen's size, and resizing it would
        // give that state up, so the steps scale the contents and the normal size.
        // A step that would outgrow the screen ends the zoom: the sizes would soon overflow.
        const int32_t allowed = std::min(steps, kMaxStartupZoomSteps);
        for (int32_t i = 0; i < allowed && zoomInFits(); ++i) zoom(+1);
        setWindowState(windowState() | Qt::WindowMaximized);
    } else if (!value.empty() && value.front() == '*') {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

namespace {

// One element's colours; an invalid text colour leaves the text as it was.
struct SchemeEntry {
    const char* name;
    QColor back;
    QColor text;
};

// Headings take their side's text colour as background and its background as text, so they
// read inverted against the lists below them.
std::vector<SchemeEntry> colorScheme(const DisplayColors& c) {
    const QColor& page = c.pageBack;
    return {
        {"pnlSummary", page, {}},
        {"lblSummaryVroster", c.visitorText, c.visitorBack},
        {"lblSummaryHroster", c.homeText, c.homeBack},
        {"lbVroster", c.visitorBack, c.visitorText},
        {"lbHroster", c.homeBack, c.homeText},
        {"pnlScoring", page, {}},
        {"lbScoringSummary", page, {}},
        {"lblScoringSummary", Qt::black, Qt::white},
        {"lblCautions", c.homeText, c.homeBack},
        {"lbCautions", c.homeBack, c.homeText},
        {"pnlTeam", page, {}},
        {"lblTeamV", c.visitorText, c.visitorBack},
        {"lblTeamH", c.homeText, c.homeBack},
        {"lblTeamVstats", c.visitorBack, c.visitorText},
        {"lblTeamHstats", c.homeBack, c.homeText},
        {"pnlVstats", page, {}},
        {"lblStatsVteam", page, {}},
        {"lblStatsVstats", c.visitorText, c.visitorBack},
        {"lblStatsVgoalie", c.visitorText, c.visitorBack},
        {"lbStatsVstats", c.visitorBack, c.visitorText},
        {"lbStatsVgoalie", c.visitorBack, c.visitorText},
        {"pnlHstats", page, {}},
        {"lblStatsHteam", page, {}},
        {"lblStatsHstats", c.homeText, c.homeBack},
        {"lblStatsHgoalie", c.homeText, c.homeBack},
        {"lbStatsHstats", c.homeBack, c.homeText},
        {"lbStatsHgoalie", c.homeBack, c.homeText},
        {"pnlRuns", page, {}},
        {"pnlPlays", page, {}},
        {"lblPlays", page, {}},
        {"lbPlays", page, {}},
    };
}

}  // namespace

QWidget* ViewerWindow::schemeWidget(std::string_view name) const {
    if (const auto panel = panels_.find(name); panel != panels_.end()) return panel->second;
    if (const auto shown = lists_.find(name); shown != lists_.end()) return shown->second;
    return labels_.at(name);
}

void ViewerWindow::applyColors() {
    for (const SchemeEntry& entry : colorScheme(colors_))
        setColors(schemeWidget(entry.name), entry.back, entry.text);
    // The owner-drawn lines read the colours as they paint.
    list("lbPlays")->viewport()->update();
    list("lbScoringSummary")->viewport()->update();
}

}  // namespace kelvo
