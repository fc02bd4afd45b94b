#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "game/game_reader.h"
#include "settings/settings_store.h"
#include "viewer/message.h"
#include "viewer/viewer_widgets.h"
#include "viewer/viewer_window.h"

namespace kelvo::viewertest {

inline const std::string kSampleGame = std::string(KELVO_SOURCE_DIR) + "/samples/sogame.xml";

// A viewer over its own model and settings file; messages are taken, not shown.
class ViewerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<GameModel> model = std::make_unique<GameModel>();
    SettingsStore settings{dir.filePath("ovraso.ini").toStdString()};
    MessageCapture messages;
    std::unique_ptr<ViewerWindow> viewer = std::make_unique<ViewerWindow>(settings);

    void writeSettings(const std::string& text) {
        std::ofstream(settings.path(), std::ios::trunc) << text;
    }

    // Loads the sample game and shows every page of it.
    void showSample() {
        GameReader reader(*model, dir.filePath("1.xml").toStdString());
        ASSERT_TRUE(reader.loadGame(kSampleGame));
        showModel(reader.sourcePath());
    }

    // Shows the model built so far as a complete load of sourcePath; the fixture's model starts
    // empty again.
    void showModel(std::string_view sourcePath) {
        viewer->showGame(makeGameSnapshot(std::exchange(model, std::make_unique<GameModel>()),
                                          sourcePath, 0, viewer->shownGame().get(),
                                          GameSnapshot::Clock::now()));
    }

    // A model as a load leaves it before reading any element, for games built in the test.
    GameModel& freshModel() {
        model->reset();
        model->clearPlays();
        return *model;
    }

    PlayEntry& addPlay(int period, char kind, int vh, const char* text, bool highlight = false) {
        PlayEntry entry;
        entry.kind = kind;
        entry.vh = vh;
        entry.highlight = highlight;
        entry.line = static_cast<int32_t>(model->playLines.count());
        model->playLines.addText(text);
        return model->periodPlays[static_cast<std::size_t>(period)].emplace_back(entry);
    }

    // Sends a typed character to the control that has the focus (or the window), as typing does.
    void type(const QString& character) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : viewer.get();
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
        QApplication::sendEvent(target, &press);
    }

    template <typename T = QWidget>
    T* child(const char* name) const {
        T* found = viewer->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLabel* label(const char* name) const { return child<QLabel>(name); }
    QListView* list(const char* name) const { return child<QListView>(name); }
    QPushButton* button(const char* name) const { return child<QPushButton>(name); }
};

}  // namespace kelvo::viewertest
