#pragma once

#include <QDialog>
#include <QRect>
#include <QTimer>
#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "live/game_health.h"
#include "pages/game_snapshot.h"
#include "pages/viewer_texts.h"
#include "viewer/display_colors.h"

class QKeyEvent;
class QLabel;
class QListView;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QTabWidget;

namespace kelvo {

class LineDelegate;
class SettingsStore;
class ColorsDialog;

// The viewer window: the scoreboard band, seven pages of the game and a bottom bar with the status
// text and eight buttons. Every control carries its name as objectName.
class ViewerWindow : public QDialog {
    Q_OBJECT
public:
    explicit ViewerWindow(SettingsStore& settings, QWidget* parent = nullptr);
    ~ViewerWindow() override;

    // The game the pages show; null until a first complete load.
    const SnapshotPtr& shownGame() const { return shown_; }
    SettingsStore& settings() { return settings_; }
    ColorsDialog& colorsWindow() { return *colorsWindow_; }

    // Started with "-v": colours chosen apply to this run only.
    void setViewOnly(bool viewOnly);
    bool viewOnly() const { return viewOnly_; }

    DisplayColors& colors() { return colors_; }
    int zoomLevel() const { return zoomLevel_; }
    int selectedPeriod() const { return selectedPeriod_; }

    // Shows a composition on every page, the caption, the status text and the band; then tells
    // pagesComposed. Lists are replaced in one step each, so nothing shows a blank state.
    void showTexts(const ViewerTexts& texts);
    // The same with the Play-by-play page of another period.
    void showTexts(const ViewerTexts& texts, const PlaysPageTexts& plays);
    // Shows every page of a complete game, the Play-by-play page at the selected period.
    void showGame(SnapshotPtr game);
    // At every opening on a game: the period captions and the Summary page.
    void prepareForGame();
    void showStatus(const QString& text);
    // The band's colour, the Pause button's caption and the notice follow the paused state.
    void showPaused(bool paused);
    // The freshness indicator left of the buttons: a coloured dot and its state in words ("Live ·
    // 14:02", "Final", "No change for 5 min", "File unreadable"), with when the game last changed
    // (or why the newest file is not shown) as their tooltip. The status text beside it gives way.
    void showHealth(const GameHealth& health);

    // A goal lights the scoring team's side of the band in the team's colour for this long.
    static constexpr std::chrono::milliseconds kGoalFlash{3000};
    // Lights the side of team (kVisitor, kHome) for kGoalFlash; the band's texts stay as they are.
    void flashGoal(int team);
    // The end of every goal flash; the flash's timer calls it, tests call it directly.
    void endGoalFlash();
    const QTimer& goalFlashTimer() const { return goalFlashTimer_; }

    // Handlers and operations of the window.
    void onActivated();
    void applyColors();
    void zoom(int step);
    void zoomIn() { zoom(+1); }
    void zoomOut() { zoom(-1); }
    void copyWindow();
    // The Copy button's context menu: every page of the game as a PDF document.
    void saveGamePdf();
    void saveScoreCard();
    void printWindow();
    void chooseColors();
    void setPeriodButtonCaptions();
    void updatePeriodButtons();
    // Makes the line count - n the first visible line (or the first line).
    static void scrollToLast(QListView* list, int n);
    // A double-click or Enter in one of the lists that open the player window (rosters, players,
    // goalies): asks for the player on the list's selected line.
    void onPlayerListActivated(QListView* list, int team);

    // Paints the window's client area as one page, scaled to the printer's resolution; false when
    // the printer could not be started.
    bool printWindowImage(QPrinter& printer);

signals:
    // After each composition shown, for windows that refresh with the pages.
    void pagesComposed();
    // A double-click or Enter in one of the six roster, player and goalie lists: the list's team
    // (0 visitor, 1 home) and its selected line.
    void playerRequested(int team, const std::string& lineText);
    // Pause or Resume pressed, or the paused notice clicked while paused.
    void pauseToggled();
    void updateRequested();
    void helpRequested();
    // After each zoom step that changed the sizes, with its factor.
    void zoomed(int step, double factor);
    // The colours as the settings keep them, read at each activation or just stored: what the
    // web pages show, whatever a view-only run shows on its own screen.
    void storedColorsChanged(const kelvo::DisplayColors& colors);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The status text's place in the bottom bar while no freshness indicator is shown.
    static constexpr QRect kInfoRect{4, 3, 216, 15};

    struct HeadedList {
        QListView* list;
        QLabel* heading;  // nullptr: the list's top is scaled instead
    };

    void createControls();
    void createBand();
    void createBottomBar();
    void createGeneralPage();
    void createSummaryPage();
    void createTeamPage();
    void createStatsPage(int team);
    void createPlaysPage();
    void createScoringPage();
    void connectSignals();
    void connectPlayerLists();
    void createCopyMenu();
    QWidget* addPage(const char* pageName, const QString& caption, const char* panelName);
    QPushButton* addButton(QWidget* parent, const char* name, const QString& caption, QRect rect,
                           int fontSize);
    QListView* addList(QWidget* parent, const char* name, QRect rect, LineDelegate* delegate,
                       QLabel* heading);
    QLabel* addLabel(QWidget* parent, const char* name, QRect rect, const QFont& font,
                     const QString& text = {});

    void readControls();
    void firstActivation();
    void formKeyPress(const QString& typed);
    void selectPeriod(int period);
    bool playerListKeyPressed(QObject* watched, const QKeyEvent* event);
    void placePausedNotice();
    // The dot and its words end where the status text ended; the status text takes what is left.
    void placeFreshness(const QString& words);
    void noteOtherWindowActivated(QObject* watched);

    void showBoard(const ScoreboardTexts& board);
    void clearBand();
    void showGeneralPage(const GeneralPageTexts& page);
    void showScoringPage(const ScoringPageTexts& page);
    void showTeamPage(const TeamPageTexts& page);
    void showStatsPage(const StatsPageTexts& page, int team);
    void showPlaysPage(const PlaysPageTexts& page);
    void showSummaryPage(const SummaryPageTexts& page);

    // Whether one more step in would still leave the window within the screen.
    bool zoomInFits() const;
    void zoomLabel(QLabel* label, int step, double factor);
    void zoomList(const HeadedList& entry, int step, double factor);

    QLabel* label(const char* name) const;
    QListView* list(const char* name) const;
    QPushButton* button(const char* name) const;
    // A panel, list or label coloured by the colour scheme.
    QWidget* schemeWidget(std::string_view name) const;

    const GameModel& shownModel() const;

    SnapshotPtr shown_;
    SettingsStore& settings_;
    bool paused_ = false;
    DisplayColors colors_;
    bool viewOnly_ = false;
    bool firstActivationDone_ = false;
    bool colorsNoticeShown_ = false;
    bool backFromColors_ = false;
    int zoomLevel_ = 1;
    int selectedPeriod_ = 1;

    // Every named control, for the tables that fill and colour them by name.
    std::unordered_map<std::string_view, QLabel*> labels_;
    std::unordered_map<std::string_view, QListView*> lists_;
    std::unordered_map<std::string_view, QPushButton*> buttons_;
    std::unordered_map<std::string_view, QWidget*> panels_;

    struct PlayerList {
        QListView* list;
        int team;
    };
    std::vector<PlayerList> playerLists_;

    // Behind each team's name and score in the band, shown while a goal of the team is lit.
    std::array<QWidget*, 2> goalFlash_{};
    QTimer goalFlashTimer_;
    QWidget* scoreBand_ = nullptr;
    QWidget* bottomBar_ = nullptr;
    QTabWidget* pageControl_ = nullptr;
    QPlainTextEdit* summaryText_ = nullptr;
    std::array<QPushButton*, 7> periodButtons_{};
    std::vector<QLabel*> zoomedLabels_;
    std::vector<HeadedList> zoomedLists_;
    ColorsDialog* colorsWindow_ = nullptr;
};

}  // namespace kelvo
