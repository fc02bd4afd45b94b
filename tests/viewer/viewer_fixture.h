#pragma once

#include <gtest/gtest.h>

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <string>

#include "game_reader.h"
#include "message.h"
#include "settings_store.h"
#include "tform_viewer.h"
#include "viewer_widgets.h"

namespace kelvo::viewertest {

inline const std::string kSampleGame = std::string(KELVO_SOURCE_DIR) + "/samples/sogame.xml";

// A viewer over its own model and settings file; messages are taken, not shown.
class ViewerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<GameModel> model = std::make_unique<GameModel>();
    SettingsStore settings{dir.filePath("ovraso.ini").toStdString()};
    MessageCapture messages;
    std::unique_ptr<TformViewer> viewer = std::make_unique<TformViewer>(*model, settings);

    void writeSettings(const std::string& text) {
        std::ofstream(settings.path(), std::ios::trunc) << text;
    }

    // Loads the sample game and shows every page of it.
    void showSample() {
        TformLoadGame reader(*model, dir.filePath("1.xml").toStdString());
        ASSERT_TRUE(reader.loadGame(kSampleGame));
        viewer->composeAndShow(reader.sourcePath());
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
