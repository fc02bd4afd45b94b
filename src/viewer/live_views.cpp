/*
 * Wires a live GameSource to the viewer and player windows through Qt connections. Game changes
 * reach both windows, and status, pause and health go to the viewer. The viewer's Pause, Update
 * and closing go back to the source. Each call adds another full set of connections.
 */
#include "viewer/live_views.h"

#include "live/game_source.h"
#include "viewer/desktop_feedback.h"
#include "viewer/player_window.h"
#include "viewer/viewer_window.h"

namespace kelvo {

void connectLiveViews(GameSource& source, ViewerWindow& viewer, PlayerWindow& player) {
    QObject::connect(&source, &GameSource::gameChanged, &viewer, &ViewerWindow::showGame);
    QObject::connect(&source, &GameSource::gameChanged, &player, &PlayerWindow::showGame);
    QObject::connect(&source, &GameSource::gameOpened, &viewer, &ViewerWindow::prepareForGame);
    QObject::connect(&source, &GameSource::statusText, &viewer, &ViewerWindow::showStatus);
    QObject::connect(&source, &GameSource::pausedChanged, &viewer, &ViewerWindow::showPaused);
    QObject::connect(&source, &GameSource::healthChanged, &viewer, &ViewerWindow::showHealth);
    QObject::connect(&viewer, &ViewerWindow::pauseToggled, &source, &GameSource::togglePause);
    QObject::connect(&viewer, &ViewerWindow::updateRequested, &source, &GameSource::update);
    QObject::connect(&viewer, &QDialog::finished, &source, &GameSource::viewerClosed);
    QObject::connect(
        &viewer, &ViewerWindow::playerRequested, &player,
        [&player](int team, const std::string& line) { player.openPlayerFromLine(team, line); });
    // The colour function captures the viewer by reference and runs at each showing of the player
    // window, so the viewer must still exist then.
    player.setPageColor([&viewer] { return viewer.colors().pageBack; });
    // The zoom's second argument is dropped; the player window rescales by its own factors, taken
    // from the sign of the step.
    QObject::connect(&viewer, &ViewerWindow::zoomed, &player,
                     [&player](int step, double) { player.zoom(step); });
    showSourceMessagesIn(source, &viewer);
}

}  // namespace kelvo
