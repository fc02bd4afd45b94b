#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <string_view>

#include "pages/game_snapshot.h"
#include "pages/player_texts.h"

class QLabel;
class QPlainTextEdit;
class QPrinter;
class QPushButton;

namespace kelvo {

class GameModel;
class SeasonReader;
class CareerReader;

// The player window: one player's game, season and career figures and every play that names the
// player. Not modal; it refreshes with the viewer's pages while it is visible.
class PlayerWindow : public QWidget {
    Q_OBJECT
public:
    // parent: the viewer, so the window stays usable beside the modal viewer (connectLiveViews
    // gives it the viewer's page colour and zoom).
    PlayerWindow(const SeasonReader& season, const CareerReader& career, QWidget* parent = nullptr);

    // Takes the game the viewer shows; a visible window refreshes from it.
    void showGame(SnapshotPtr game);

    // The viewer's page colour, read each time the window is shown.
    void setPageColor(std::function<QColor()> pageColor) { pageColor_ = std::move(pageColor); }

    // From a roster, player or goalie list line of the given team.
    void openPlayerFromLine(int team, std::string_view lineText);
    void showPlayer(int team, std::string_view uni);
    // Looks the shown player up again and refills both texts; the caption stays.
    void refreshPlayer();
    // Follows one zoom step of the viewer (+1 or -1).
    void zoom(int step);

    void onShown();
    void printWindow();
    // Prints the window on printer, then says so.
    void printAndReport(QPrinter& printer);
    void copyWindow();
    void finish() { close(); }
    // Paints the window's client area as one page, scaled to the printer's resolution; false when
    // the printer could not be started.
    bool printWindowImage(QPrinter& printer);

    const PlayerWindowState& state() const { return state_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    void connectSignals();
    void showResult(const PlayerLookup& result);
    void showTexts(const PlayerTexts& texts);
    void zoomControl(QWidget* control, int step, double factor, bool fixHeight);

    const GameModel& shownModel() const;

    SnapshotPtr shown_;
    const SeasonReader& season_;
    const CareerReader& career_;
    PlayerWindowState state_;
    std::function<QColor()> pageColor_;

    QPushButton* doneButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QLabel* gameStatsHeading_ = nullptr;
    QPlainTextEdit* statsText_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QLabel* playsHeading_ = nullptr;
    QPlainTextEdit* playsText_ = nullptr;
};

}  // namespace kelvo
