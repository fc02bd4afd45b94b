/*
 * The main window's behaviour: it holds the game, two career and two season file names in its own
 * strings, mirrored to the settings store under one section, and runs the View procedure.
 * Activation reloads every field from the settings, and each edit trims its text into the field's
 * string and, unless the run is view-only, writes it back. View reads the season and career files
 * through the links, fetching HTTP addresses to a local name first, resolves an "@" lookup, then
 * emits viewRequested between hiding and showing the window. Closing removes the work copy at most
 * once and emits closed.
 */
#include "shell/main_window.h"

#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "files/location.h"
#include "game/text_utils.h"
#include "live/lookup_file.h"
#include "settings/settings_store.h"
#include "shell/main_window_rules.h"
#include "viewer/message.h"

namespace kelvo {

namespace {

// The settings section that holds all five fields, each under its own field's key.
constexpr const char* kSection = "XML";

std::string textOf(const QLineEdit* edit) {
    return edit->text().toStdString();
}

}  // namespace

MainWindow::MainWindow(SettingsStore& settings, StartupValues values, QWidget* parent)
    : QMainWindow(parent), settings_(settings), values_(std::move(values)) {
    // Each field points at the string that keeps its value and names its settings key; edit and
    // browse stay null until addFileRow fills them in createControls.
    fields_[0] = {nullptr, nullptr, &gameFile_, "Game"};
    fields_[1] = {nullptr, nullptr, &careerFile_[0], "Career-V"};
    fields_[2] = {nullptr, nullptr, &careerFile_[1], "Career-H"};
    fields_[3] = {nullptr, nullptr, &seasonFile_[0], "Season-V"};
    fields_[4] = {nullptr, nullptr, &seasonFile_[1], "Season-H"};
    setObjectName("formMain");
    setWindowTitle(kInitialCaption);
    // The order matters: setFocusOrder, connectSignals and the setFocus call below all use the
    // edits and buttons that createControls makes.
    createMenu();
    createControls();
    setFocusOrder();
    connectSignals();
    gameField_.edit->setFocus();
}

MainWindow::~MainWindow() = default;

void MainWindow::setLinks(MainWindowLinks links) {
    links_ = std::move(links);
}

void MainWindow::showStatus(const QString& text) {
    statusLabel_->setText(text);
}

void MainWindow::onActivated() {
    activated_ = true;
    setWindowTitle(kCaption);
    // The setting goes into the string before setText, so that if the text is unchanged and no
    // change signal comes, the string is still current.
    for (FileField& field : fields_) {
        *field.state = settings_.readSetting(kSection, field.key, "");
        // setText signals a change only when the text differs, as the field's change handler
        // expects.
        field.edit->setText(QString::fromStdString(*field.state));
    }
}

void MainWindow::fieldChanged(const FileField& field) {
    *field.state = trimField(textOf(field.edit));
    // The edit keeps what was typed; only the string is trimmed, so "  a.xml " is kept and stored
    // as "a.xml".
    if (!values_.viewOnly) settings_.writeSetting(kSection, field.key, *field.state);
}

void MainWindow::browseFor(const FileField& field) {
    const QString folder = QString::fromStdString(browseInitialFolder(textOf(field.edit)));
    // A chooser in the links replaces the window's own dialog; when none is set, chooseXmlFile
    // here is used.
    const QString chosen =
        links_.chooseXmlFile ? links_.chooseXmlFile(folder) : chooseXmlFile(folder);
    // setText fires the field's change handler, which stores the chosen name; on cancel the field
    // is left as it was.
    if (!chosen.isEmpty()) field.edit->setText(chosen);
    viewButton_->setFocus();
}

void MainWindow::viewGame(bool fromButton) {
    // Windows activates the window while the files are read and while it hides, and activation
    // reads the fields again from the settings: a game asked for otherwise than by the button
    // (the command line) is still the one opened.
    const std::string requested = gameFile_;
    readSeasonFiles();
    readCareerFiles();
    gameFile_ = fromButton ? textOf(gameField_.edit) : requested;
    // An empty game name stops here, after the season and career files have already been read.
    if (gameFile_.empty()) return;
    // A leading "@" names a lookup file; the name is replaced by the game it gives, and a failure
    // is shown and ends the procedure.
    if (gameFile_.starts_with('@') && !resolveLookup()) return;
    // The copy is what is emitted: activation during the viewer rewrites gameFile_ through the
    // game field, and the signal's reference must not change under its handlers.
    const std::string game = gameFile_;
    hide();
    emit viewRequested(game);
    // Reached once the handlers of viewRequested have returned.
    show();
    activateWindow();
}

bool MainWindow::readSeasonFileOf(int team) {
    const std::string& file = seasonFile_[team];
    if (!links_.readSeasonFile) return false;
    if (!isHttpAddress(file)) return links_.readSeasonFile(team, file);
    // An HTTP address is first fetched into "seas.xml", and that local file is read; a missing
    // fetch link or a failed fetch answers false.
    const bool fetched = links_.fetchHttpFile && links_.fetchHttpFile(file, "seas.xml", true);
    return fetched && links_.readSeasonFile(team, "seas.xml");
}

void MainWindow::readSeasonFiles() {
    for (int team = 0; team < 2; ++team) {
        if (seasonFile_[team].empty()) continue;
        if (!readSeasonFileOf(team)) {
            showMessage(
                this, QString::fromStdString("Unable to locate season file " + seasonFile_[team]));
        }
    }
}

void MainWindow::readCareerFiles() {
    for (int team = 0; team < 2; ++team) {
        const std::string& file = careerFile_[team];
        if (file.empty() || !links_.readCareerFile) continue;
        if (!isHttpAddress(file)) {
            links_.readCareerFile(team, file);
            continue;
        }
        // Career files report no failure here; the fetch itself is asked to report one, and the
        // reader's outcome is not checked.
        if (links_.fetchHttpFile && links_.fetchHttpFile(file, "car.xml", true))
            links_.readCareerFile(team, "car.xml");
    }
}

bool MainWindow::resolveLookup() {
    // The "@" itself is dropped before the lookup.
    const LookupResult lookup = resolveLookupFile(gameFile_.substr(1));
    if (!lookup) {
        showMessage(this, QString::fromStdString(lookup.description()));
        return false;
    }
    gameFile_ = lookup.gameFile;
    return true;
}

void MainWindow::showSample() {
    const std::string samples = values_.startDir + "/samples/";
    gameFile_ = samples + "sogame.xml";
    seasonFile_ = {samples + "vseas.xml", samples + "hseas.xml"};
    careerFile_ = {values_.startDir, samples + "hcar.xml"};
    // Views the sample names set above, not the fields' text.
    viewGame(false);
    // Afterwards each string is set back from its field, so the sample names do not outlast the
    // view.
    for (FileField& field : fields_) *field.state = textOf(field.edit);
}

void MainWindow::viewFromCommandLine(const std::string& location) {
    // The stored season and career files must be in the fields even when the window manager has
    // not activated the window yet.
    if (!activated_) onActivated();
    gameFile_ = location;
    viewGame(false);
    // After viewing, the game name is again the field's; the close then emits closed, which ends
    // the program.
    gameFile_ = textOf(gameField_.edit);
    close();
}

void MainWindow::openSetupHelp() {
    if (links_.openHelp) links_.openHelp("hsetup.rtf");
}

void MainWindow::openViewerHelp() {
    if (links_.openHelp) links_.openHelp("hviewer.rtf");
}

void MainWindow::showOptions() {
    if (links_.showOptions) links_.showOptions();
}

void MainWindow::exitProgram() {
    close();
}

void MainWindow::onClosing() {
    // The flag keeps the remove to one call, however many close events arrive.
    if (!values_.workCopyCreated || workCopyRemoved_) return;
    workCopyRemoved_ = true;
    QFile::remove(QString::fromStdString(values_.settingsDir + "/" + values_.localCopyName));
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Only the window becoming active reloads the fields, not losing activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) onActivated();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    onClosing();
    QMainWindow::closeEvent(event);
    emit closed();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // View is the window's default button: Enter presses it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        viewButton_->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

}  // namespace kelvo
