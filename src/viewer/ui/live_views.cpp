/*
 * Wires the live game source to the viewer and the player window. Game changes reach both windows,
 * while an opening, status text, pause and health go to the viewer. The viewer's Pause, Update and
 * closing go back to the source.
 */
#include "live_views.h"

#include "desktop_feedback.h"
#include "game_source.h"
#include "tform_player.h"
#include "tform_viewer.h"

namespace kelvo {

void connectLiveViews(GameSource& source, TformViewer& viewer, TformPlayer& player) {
    QObject::connect(&source, &GameSource::gameChanged, &viewer, &TformViewer::showGame);
    QObject::connect(&source, &GameSource::gameChanged, &player, &TformPlayer::showGame);
    QObject::connect(&source, &GameSource::gameOpened, &viewer, &TformViewer::prepareForGame);
    QObject::connect(&source, &GameSource::statusText, &viewer, &TformViewer::showStatus);
    QObject::connect(&source, &GameSource::pausedChanged, &viewer, &TformViewer::showPaused);
    QObject::connect(&source, &GameSource::healthChanged, &viewer, &TformViewer::showHealth);
    QObject::connect(&viewer, &TformViewer::pauseToggled, &source, &GameSource::togglePause);
    QObject::connect(&viewer, &TformViewer::updateRequested, &source, &GameSource::update);
    QObject::connect(&viewer, &QDialog::finished, &source, &GameSource::viewerClosed);
    // The viewer's request carries the team and the clicked list line, which the player window
    // parses itself.
    QObject::connect(&viewer, &TformViewer::playerRequested, &player,
                     [&player](int team, const std::string& line) {
                         player.OpenPlayerFromLine(team, line);
                     });
    // Messages from the source appear with the viewer as their parent.
    showSourceMessagesIn(source, &viewer);
}

}  // namespace kelvo
