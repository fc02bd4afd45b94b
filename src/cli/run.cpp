#include "run.h"

#include <cstdio>
#include <memory>

#include "career_reader.h"
#include "cli_options.h"
#include "game_model.h"
#include "game_reader.h"
#include "model_listing.h"
#include "page_output.h"
#include "player_texts.h"
#include "season_reader.h"
#include "text_utils.h"
#include "viewer_texts.h"

namespace kelvo::cli {

namespace {

constexpr int kComposed = 0;
constexpr int kIncomplete = 1;
constexpr int kNoGame = 2;

// This run's own work copy of the game file, removed when the run ends.
class WorkCopy {
public:
    WorkCopy() : path_(createTemporaryFile("kelvo-text-")) {}
    ~WorkCopy() {
        if (!path_.empty()) removeFile(path_);
    }
    WorkCopy(const WorkCopy&) = delete;
    WorkCopy& operator=(const WorkCopy&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

struct StatFiles {
    TformLoadSeason season;
    TformLoadCareer career;
};

// Season files first, visitor then home, then the career files, as the main window reads them.
void readStatFiles(const Options& options, StatFiles& files, RunOutput& run) {
    for (int team = 0; team < 2; ++team) {
        const std::string& path = options.seasonFile[team];
        if (!path.empty() && !files.season.readSeasonFile(team, path)) {
            run.err += "Unable to locate season file " + path + "\n";
        }
    }
    for (int team = 0; team < 2; ++team) {
        const std::string& path = options.careerFile[team];
        if (!path.empty()) files.career.readCareerFile(team, path);
    }
}

void printPlayerPage(GameModel& model, const StatFiles& files, const PlayerChoice& choice,
                     RunOutput& run) {
    PlayerWindowState state;
    const ShowPlayerResult shown =
        ShowPlayer(model, files.season, files.career, state, choice.team, choice.uni);
    if (!shown.shown) {
        // The window does not open: the message is all a user would see.
        run.err += shown.message + "\n";
        return;
    }
    appendPlayerPage(shown.texts, run.out);
}

void printPages(GameModel& model, const TformLoadGame& loader, const StatFiles& files,
                const Options& options, RunOutput& run) {
    const std::vector<std::string> pages = pagesToPrint(options);
    if (pages.empty()) return;
    const ViewerTexts texts = composeViewerTexts(model, loader.sourcePath(), options.period);
    for (const std::string& page : pages) {
        if (page == kPlayerPage) {
            printPlayerPage(model, files, options.player, run);
        } else {
            appendViewerPage(page, texts, run.out);
        }
    }
}

RunOutput runParsed(const Options& options) {
    RunOutput run;
    // The model and the readers are large; they live on the heap, as the program's one instance.
    auto files = std::make_unique<StatFiles>();
    readStatFiles(options, *files, run);
    if (!fileExists(options.gameFile)) {
        run.err += "kelvo-text: no such game file: " + options.gameFile + "\n";
        run.status = kNoGame;
        return run;
    }
    const WorkCopy workCopy;
    auto model = std::make_unique<GameModel>();
    TformLoadGame loader(*model, workCopy.path());
    const LoadResult loaded = loader.loadGame(options.gameFile);
    if (loaded.status == LoadResult::Status::kTooLarge) {
        run.err += "kelvo-text: " + tooLargeMessage(options.gameFile) + "\n";
        run.status = kIncomplete;
        return run;
    }
    if (options.model) appendModelListing(*model, run.out);
    if (!loaded) {
        run.err += "kelvo-text: incomplete game file: " + options.gameFile + "\n";
        run.status = kIncomplete;
        return run;
    }
    printPages(*model, loader, *files, options, run);
    run.status = kComposed;
    return run;
}

}  // namespace

RunOutput runKelvoText(const std::vector<std::string_view>& args) {
    const ParseResult parsed = parseCommandLine(args);
    if (!parsed.ok) {
        RunOutput run;
        run.err = "kelvo-text: " + parsed.error + " (try --help)\n";
        run.status = kNoGame;
        return run;
    }
    if (parsed.options.help) {
        RunOutput run;
        run.out = usageText();
        return run;
    }
    return runParsed(parsed.options);
}

}  // namespace kelvo::cli
