#include "viewer/module_loader.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <filesystem>

#include "pdf/pdf_module.h"
#include "sound/chime_sound.h"
#include "temp_dir.h"

namespace kelvo {
namespace {

#ifndef _WIN32
// The libraries loaded at first use are found from the tests' folders too, and a missing library
// or entry comes back as null with a reason.
TEST(ModuleLoader, FindsTheEntriesOfTheBuiltLibrariesAndSaysWhyNot) {
    const struct {
        const char* module;
        const char* entry;
        bool found;
        const char* inWhy;
    } cases[] = {
        {kPdfModuleName, kPdfModuleEntry, true, ""},
        {kSoundModuleName, kSoundModuleEntry, true, ""},
        {kPdfModuleName, "kelvoNoSuchEntry", false, "kelvoNoSuchEntry"},
        {"kelvo-no-such-module", kPdfModuleEntry, false, "kelvo-no-such-module"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " " + c.entry);
        QString why;
        const QFunctionPointer entry = resolveModuleEntry(c.module, c.entry, why);
        EXPECT_EQ(entry != nullptr, c.found);
        if (!c.found) {
            EXPECT_TRUE(why.contains(QString::fromUtf8(c.inWhy))) << why.toStdString();
        }
    }
}

namespace fs = std::filesystem;

// A copy of a program that loads the PDF writer as the desktop program does, run from its own
// folder with a planted folder as its start directory and library path.
class PlacedProgram : public ::testing::Test {
protected:
    PlacedProgram() {
        fs::create_directory(programDir());
        fs::copy_file(MODULE_PROBE_EXE, programDir() / "module_probe");
        fs::create_directory(plantedDir());
        // A build-like folder holding a working library of the right name.
        dir_.write("planted/CMakeCache.txt", "");
        fs::copy_file(builtModule(), plantedDir() / builtModule().filename());
    }

    fs::path programDir() const { return dir_.path() / "program"; }
    fs::path plantedDir() const { return dir_.path() / "planted"; }
    static fs::path builtModule() {
        return fs::path(QCoreApplication::applicationDirPath().toStdString()) /
               (std::string(kPdfModuleName) + ".so");
    }

    // What the copy says: "found", or why not.
    QString run() const {
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LD_LIBRARY_PATH", QString::fromStdString(plantedDir().string()));
        probe.setProcessEnvironment(environment);
        probe.setWorkingDirectory(QString::fromStdString(plantedDir().string()));
        probe.start(QString::fromStdString((programDir() / "module_probe").string()),
                    {kPdfModuleName, kPdfModuleEntry});
        if (!probe.waitForFinished(30000)) return "did not finish";
        return QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
    }

    test::TempDir dir_;
};

// An installed copy without its library beside it loads none: not the build's, not a planted one.
TEST_F(PlacedProgram, WithoutItsLibraryBesideItLoadsNone) {
    const QString said = run();
    EXPECT_NE(said, "found");
    EXPECT_TRUE(said.contains(QString::fromStdString(programDir().string()))) << said.toStdString();
}

TEST_F(PlacedProgram, LoadsTheLibraryBesideItUnlessOthersMayWriteThere) {
    const fs::path library = programDir() / builtModule().filename();
    fs::copy_file(builtModule(), library);
    EXPECT_EQ(run(), "found");
    for (const fs::path& place : {library, programDir()}) {
        SCOPED_TRACE(place.string());
        fs::permissions(place, fs::perms::others_write, fs::perm_options::add);
        const QString said = run();
        EXPECT_TRUE(said.startsWith(QString::fromStdString(place.string()) +
                                    " can be written by other users"))
            << said.toStdString();
        fs::permissions(place, fs::perms::others_write, fs::perm_options::remove);
    }
}
#endif

}  // namespace
}  // namespace kelvo
