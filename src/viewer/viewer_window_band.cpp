#include <QLabel>
#include <QPushButton>
#include <array>
#include <cstdlib>
#include <vector>

#include "viewer/viewer_widgets.h"
#include "viewer/viewer_window.h"

namespace kelvo {

namespace {

const QColor kNavy(0, 0, 128);
const QColor kPausedGrey(128, 128, 128);
const QColor kYellow(255, 255, 0);
const QColor kAqua(0, 255, 255);
constexpr int kPausedWidth = 47;

// The possession markers were drawn with a symbol font whose "3" and "4" are triangles; the
// triangles themselves are drawn instead, as that font is not on every system.
QString markerGlyph(const std::string& text) {
    if (text == "3") return QString(QChar(0x25C0));
    if (text == "4") return QString(QChar(0x25B6));
    return toQt(text);
}

struct BandLabel {
    const char* name;
    QRect rect;  // an empty size: the label fits its text
    QFont font;
    QColor text;
    Qt::Alignment align;
    QString design;
};

// The home team on the left, the visitor to its right, with their design texts.
std::vector<BandLabel> bandLabels() {
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
    const QFont marker = arialLabelFont(19, true);
    return {
        {"lblBoardHomeid", {8, 4, 64, 15}, fixedFont(13), kYellow, centred, "XXXXXXXX"},
        {"lblBoardHscore", {18, 20, 42, 27}, fixedFont(24), Qt::white, centred, "000"},
        {"lblBoardVhasball", {60, 21, 20, 24}, marker, Qt::red, left, markerGlyph("3")},
        {"lblBoardPrdHdg", {82, 10, 0, 0}, fixedFont(11), kYellow, left, "Prd"},
        {"lblBoardPrd", {87, 24, 0, 0}, fixedFont(16), kAqua, centred, "4"},
        {"lblBoardHhasball", {103, 21, 20, 24}, marker, Qt::red, left, markerGlyph("4")},
        {"lblBoardVisid", {112, 4, 64, 15}, fixedFont(13), kYellow, centred, "XXXXXXXX"},
        {"lblBoardVscore", {123, 20, 42, 27}, fixedFont(24), Qt::white, centred, "000"},
        {"lblBoardTmInfo", {188, 4, 429, 41}, fixedFont(11, false), kAqua, left, "TmInfo"},
        {"lblBoardLastPlay", {8, 46, 625, 28}, arialLabelFont(11), kYellow, left, "Last play:"},
        {"lblPaused", {0, 0, kPausedWidth, 77}, arialLabelFont(11, true), Qt::red, centred, {}},
    };
}

struct TeamSide {
    const char* flashName;
    const char* idLabel;
    const char* scoreLabel;
};

// By team (kVisitor, kHome): the home team is on the band's left.
constexpr std::array<TeamSide, 2> kTeamSides{{
    {"pnlGoalVisitor", "lblBoardVisid", "lblBoardVscore"},
    {"pnlGoalHome", "lblBoardHomeid", "lblBoardHscore"},
}};

// Around the team's name and score, on every side but the top, which the flash reaches.
constexpr int kFlashMargin = 5;

// The team's colour, lightened where it would hardly show on the band (the visitor's default
// navy on the navy band).
QColor flashColour(const QColor& team, const QColor& band) {
    const int distance = std::abs(team.red() - band.red()) + std::abs(team.green() - band.green()) +
                         std::abs(team.blue() - band.blue());
    constexpr int kHardlyShows = 120;
    return distance < kHardlyShows ? team.lighter(300) : team;
}

}  // namespace

void ViewerWindow::createBand() {
    scoreBand_ = new QWidget(this);
    scoreBand_->setObjectName(QStringLiteral("pnlTop"));
    scoreBand_->setFixedHeight(77);
    setBackground(scoreBand_, kNavy);
    // Made before the labels, so that the labels are drawn over them.
    for (std::size_t team = 0; team < kTeamSides.size(); ++team) {
        goalFlash_[team] = new QWidget(scoreBand_);
        goalFlash_[team]->setObjectName(QString::fromLatin1(kTeamSides[team].flashName));
        goalFlash_[team]->setAutoFillBackground(true);
        goalFlash_[team]->hide();
    }
    goalFlashTimer_.setSingleShot(true);
    goalFlashTimer_.setInterval(kGoalFlash);
    connect(&goalFlashTimer_, &QTimer::timeout, this, &ViewerWindow::endGoalFlash);
    for (const BandLabel& entry : bandLabels()) {
        QLabel* made = addLabel(scoreBand_, entry.name, entry.rect, entry.font, entry.design);
        made->setAlignment(entry.align);
        setColors(made, kNavy, entry.text);
        made->setAutoFillBackground(false);
    }
    // These three paint their own background (the last play and team information turn grey with
    // the band while paused; the notice stays navy).
    for (const char* name : {"lblBoardTmInfo", "lblBoardLastPlay", "lblPaused"}) {
        label(name)->setWordWrap(true);
        label(name)->setAutoFillBackground(true);
    }
    label("lblPaused")->hide();
}

// The paused notice stays at the band's right edge, full height, whatever the band's size.
void ViewerWindow::placePausedNotice() {
    QLabel* notice = label("lblPaused");
    notice->setGeometry(scoreBand_->width() - notice->width(), 0, notice->width(),
                        scoreBand_->height());
}

void ViewerWindow::showPaused(bool paused) {
    paused_ = paused;
    const QColor band = paused ? kPausedGrey : kNavy;
    setBackground(scoreBand_, band);
    setBackground(label("lblBoardLastPlay"), band);
    setBackground(label("lblBoardTmInfo"), band);
    button("btnPause")->setText(paused ? QStringLiteral("Resume") : QStringLiteral("Pause"));
    label("lblPaused")->setVisible(paused);
}

// The place follows the labels, so that it fits the band at every zoom step.
void ViewerWindow::flashGoal(int team) {
    if (team != kVisitor && team != kHome) return;
    const TeamSide& side = kTeamSides[static_cast<std::size_t>(team)];
    const QRect texts = label(side.idLabel)->geometry() | label(side.scoreLabel)->geometry();
    const int bottom = std::min(texts.bottom() + kFlashMargin, label("lblBoardLastPlay")->y() - 1);
    QWidget* flash = goalFlash_[static_cast<std::size_t>(team)];
    flash->setGeometry(QRect(QPoint(texts.left() - kFlashMargin, 0),
                             QPoint(texts.right() + kFlashMargin, bottom)));
    const QColor& colour = team == kHome ? colors_.homeText : colors_.visitorText;
    setBackground(flash, flashColour(colour, scoreBand_->palette().color(QPalette::Window)));
    flash->show();
    goalFlashTimer_.start();
}

void ViewerWindow::endGoalFlash() {
    goalFlashTimer_.stop();
    for (QWidget* flash : goalFlash_) flash->hide();
}

void ViewerWindow::clearBand() {
    for (const char* name :
         {"lblBoardHomeid", "lblBoardHscore", "lblBoardVhasball", "lblBoardPrd", "lblBoardHhasball",
          "lblBoardVisid", "lblBoardVscore", "lblBoardTmInfo", "lblBoardLastPlay"})
        setLabelText(label(name), QString());
}

void ViewerWindow::showBoard(const ScoreboardTexts& board) {
    setWindowTitle(toQt(board.caption));
    setLabelText(label("lblInfo"), fileNameText(board.info));
    setLabelText(label("lblBoardVisid"), labelText(board.visitorId));
    setLabelText(label("lblBoardHomeid"), labelText(board.homeId));
    setLabelText(label("lblBoardVscore"), labelText(board.visitorScore));
    setLabelText(label("lblBoardHscore"), labelText(board.homeScore));
    setLabelText(label("lblBoardPrd"), labelText(board.period));
    setLabelText(label("lblBoardVhasball"), markerGlyph(board.visitorHasBall));
    setLabelText(label("lblBoardHhasball"), markerGlyph(board.homeHasBall));
    setLabelText(label("lblBoardLastPlay"), labelText(board.lastPlay));
    setLabelText(label("lblBoardTmInfo"), labelText(board.teamInfo));
}

}  // namespace kelvo
