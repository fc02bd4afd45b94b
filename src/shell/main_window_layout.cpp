// The main window's menu, bands, file fields and focus order.
#include <QFileDialog>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>
#include <utility>

#include "shell/main_window.h"

namespace kelvo {

namespace {

// The edits start right of the 50-pixel Browse buttons placed at x 8, leaving 4 pixels between,
// and end at x 607.
constexpr int kFieldLeft = 62;
constexpr int kFieldWidth = 545;

// Sizes are in pixels, so the fixed geometry below fits the text whatever the screen's dots per
// inch; the rest comes from the default font.
QFont pixelFont(int pixels, bool bold = false) {
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel* addLabel(QWidget* page, const QString& text, int left, int top, int pixels) {
    auto* label = new QLabel(text, page);
    label->setFont(pixelFont(pixels));
    label->move(left, top);
    // Widgets are placed by position, not by layout, so the label must size itself to its text.
    label->adjustSize();
    return label;
}

// The window is white, but the menu bar and the controls keep the standard window colour, from
// which the style draws the bar and the controls' outlines.
void keepStandardWindowColour(QWidget* control) {
    // Child widgets inherit the white palette of a widget passed to paintWhite; this copies the
    // application's window colour back over it for this one control.
    QPalette standard = control->palette();
    standard.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Window));
    control->setPalette(standard);
}

}  // namespace

void paintWhite(QWidget* widget) {
    QPalette white = widget->palette();
    white.setColor(QPalette::Window, Qt::white);
    widget->setPalette(white);
    // A child widget's palette colour is only painted behind it when auto-fill is on.
    widget->setAutoFillBackground(true);
}

namespace {

QFrame* createBand(const char* name, QWidget* parent) {
    auto* band = new QFrame(parent);
    band->setObjectName(name);
    // Both bands are 41 pixels high; the tab widget between them takes the rest of the height.
    band->setFixedHeight(41);
    return band;
}

}  // namespace

void MainWindow::createMenu() {
    keepStandardWindowColour(menuBar());
    QMenu* file = menuBar()->addMenu("File");
    QAction* options = file->addAction("Options", this, &MainWindow::showOptions);
    options->setObjectName("Options1");
    QAction* exit = file->addAction("E&xit", this, &MainWindow::exitProgram);
    exit->setObjectName("Exit1");
    QMenu* help = menuBar()->addMenu("Help");
    help->addAction("Setup", this, &MainWindow::openSetupHelp)->setObjectName("Setup1");
    help->addAction("Viewer", this, &MainWindow::openViewerHelp)->setObjectName("Viewer1");
    // Sample is an action on the menu bar itself, not an item of a menu.
    QAction* sample = menuBar()->addAction("Sample", this, &MainWindow::showSample);
    sample->setObjectName("Sample1");
}

void MainWindow::createControls() {
    resize(640, 480);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // 640 by 480, centred on the primary screen's free area; with no screen the window keeps
        // its place.
        move(screen->availableGeometry().center() - rect().center());
    }
    paintWhite(this);
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    topBand_ = createBand("pnlTop", central);
    pages_ = new QTabWidget(central);
    pages_->setObjectName("pgMain");
    keepStandardWindowColour(pages_);
    // The tab bar is white while the tab widget keeps the standard colour for its frame.
    paintWhite(pages_->tabBar());
    pages_->addTab(createViewPage(), "Game &viewer");
    bottomBand_ = createBand("pnlBot", central);
    statusLabel_ = new QLabel(bottomBand_);
    statusLabel_->setObjectName("lblInfo");
    // The status text sits 12 pixels down in the 41-pixel bottom band.
    statusLabel_->setGeometry(8, 12, 600, 17);
    column->addWidget(topBand_);
    column->addWidget(pages_, 1);
    column->addWidget(bottomBand_);
    setCentralWidget(central);
}

QWidget* MainWindow::createViewPage() {
    auto* page = new QWidget;
    page->setObjectName("tbView");
    paintWhite(page);
    viewButton_ = new QPushButton("View", page);
    viewButton_->setObjectName("btnView");
    viewButton_->setFont(pixelFont(13, true));
    viewButton_->setGeometry(8, 8, 75, 25);
    // The default flag changes how the button is drawn; Enter is handled by keyPressEvent, as a
    // main window does no dialog default handling.
    viewButton_->setDefault(true);
    keepStandardWindowColour(viewButton_);
    addLabel(page, "Game XML file:", 8, 42, 16);
    addFileRow(page, 64, fields_[0], "edXmlFile", "btnBrowseGame");
    addLabel(page, "Season XML files (optional):", 8, 98, 16);
    addLabel(page, "Visitor:", 8, 120, 13);
    // The page lists seasons before careers, so fields 3 and 4 are placed above fields 1 and 2.
    addFileRow(page, 136, fields_[3], "edSeasonXmlVis", "btnBrowseSeasXmlVis");
    addLabel(page, "Home:", 8, 162, 13);
    addFileRow(page, 178, fields_[4], "edSeasonXmlHome", "btnBrowseSeasXmlHome");
    addLabel(page, "Career XML files (optional):", 8, 212, 16);
    addLabel(page, "Visitor:", 8, 234, 13);
    addFileRow(page, 250, fields_[1], "edCareerXmlVis", "btnBrowseCarXmlVis");
    addLabel(page, "Home:", 8, 276, 13);
    addFileRow(page, 292, fields_[2], "edCareerXmlHome", "btnBrowseCarXmlHome");
    return page;
}

void MainWindow::addFileRow(QWidget* page, int top, FileField& field, const char* editName,
                            const char* browseName) {
    field.browse = new QPushButton("Browse", page);
    field.browse->setObjectName(browseName);
    field.browse->setFont(pixelFont(11));
    // One pixel lower and two shorter than the 24-pixel edit, so the button is centred on the
    // edit's row.
    field.browse->setGeometry(8, top + 1, 50, 22);
    field.edit = new QLineEdit(page);
    field.edit->setObjectName(editName);
    field.edit->setFont(pixelFont(16));
    field.edit->setGeometry(kFieldLeft, top, kFieldWidth, 24);
    keepStandardWindowColour(field.browse);
    keepStandardWindowColour(field.edit);
}

void MainWindow::setFocusOrder() {
    const FileField& game = fields_[0];
    // Tab runs from the game edit to View, through the other edits in field order, then the Browse
    // buttons in page order: game, seasons, careers.
    QWidget* order[] = {game.edit,         viewButton_,       fields_[1].edit,  fields_[2].edit,
                        fields_[3].edit,   fields_[4].edit,   game.browse,      fields_[3].browse,
                        fields_[4].browse, fields_[1].browse, fields_[2].browse};
    // Chains each neighbouring pair: eleven widgets give ten calls.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void MainWindow::connectSignals() {
    connect(viewButton_, &QPushButton::clicked, this, [this] { viewGame(true); });
    using Handler = void (MainWindow::*)();
    // Indexed like fields_: pair i must belong to fields_[i].
    const std::array<std::pair<Handler, Handler>, 5> handlers = {{
        {&MainWindow::onGameFieldChanged, &MainWindow::browseForGame},
        {&MainWindow::onVisitorCareerFieldChanged, &MainWindow::browseForVisitorCareer},
        {&MainWindow::onHomeCareerFieldChanged, &MainWindow::browseForHomeCareer},
        {&MainWindow::onVisitorSeasonFieldChanged, &MainWindow::browseForVisitorSeason},
        {&MainWindow::onHomeSeasonFieldChanged, &MainWindow::browseForHomeSeason},
    }};
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        // textChanged also fires for setText, so activation and Browse reach fieldChanged as
        // typing does.
        connect(fields_[i].edit, &QLineEdit::textChanged, this, handlers[i].first);
        connect(fields_[i].browse, &QPushButton::clicked, this, handlers[i].second);
    }
}

QString MainWindow::chooseXmlFile(const QString& initialFolder) {
    // Made once, parented to the window, and reused for every Browse.
    if (!openDialog_) {
        openDialog_ = new QFileDialog(this, "Select XML file");
        openDialog_->setObjectName("dlgOpenXml");
        openDialog_->setNameFilters({"XML files (*.xml)", "All files (*)"});
        openDialog_->setFileMode(QFileDialog::ExistingFile);
        openDialog_->setAcceptMode(QFileDialog::AcceptOpen);
    }
    openDialog_->setDirectory(initialFolder);
    // The directory is set and the last selection cleared on each use, so an earlier pick is not
    // offered again.
    openDialog_->selectFile(QString());
    if (openDialog_->exec() != QDialog::Accepted) return {};
    const QStringList files = openDialog_->selectedFiles();
    // Cancel, or an accepted dialog with no file, gives an empty text, which browseFor ignores.
    return files.isEmpty() ? QString() : files.first();
}

}  // namespace kelvo
