#include "cli/run.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/cli_options.h"
#include "cli/model_listing.h"
#include "feeds/feeds.h"
#include "files/file_checks.h"
#include "files/file_system.h"
#include "game/game_model.h"
#include "game/game_reader.h"
#include "game/lineups.h"
#include "game/text_encoding.h"
#include "game/text_utils.h"
#include "game/timeline.h"
#include "pages/game_document.h"
#include "pages/match_centre_pages.h"
#include "pages/page_lines.h"
#include "pages/player_texts.h"
#include "pages/viewer_texts.h"
#include "pdf/card_png.h"
#include "pdf/game_pdf.h"
#include "pdf/paper.h"
#include "stats/career_reader.h"
#include "stats/player_stat_files.h"
#include "stats/season_reader.h"

namespace kelvo::cli {

namespace {

constexpr int kComposed = 0;
constexpr int kIncomplete = 1;
constexpr int kNoGame = 2;

// The name of standard output as an output file.
constexpr std::string_view kStandardOutput = "-";

using StatFiles = PlayerStatFiles;

// The player window's page, when the window opens for the choice.
std::optional<PageLines> playerPage(GameModel& model, const StatFiles& files,
                                    const PlayerChoice& choice, RunOutput& run) {
    PlayerWindowState state;
    const PlayerLookup shown =
        composePlayer(model, files.season, files.career, state, choice.team, choice.uni);
    if (!shown.shown) {
        // The window does not open: the message is all a user would see.
        run.err += shown.message + "\n";
        return std::nullopt;
    }
    return playerPageLines(shown.texts);
}

// The pages that change nothing in the model are composed only when they are printed.
OptionalPages optionalPagesOf(const std::vector<std::string>& pages) {
    const auto asked = [&pages](std::string_view name) {
        return std::find(pages.begin(), pages.end(), name) != pages.end();
    };
    return {asked("scoreboard"), asked("team"), asked("plays")};
}

// The line-ups or the timeline of the composed model; nothing for another name.
std::optional<PageLines> matchCentrePage(const GameModel& model, std::string_view name) {
    if (name != "lineups" && name != "timeline") return std::nullopt;
    const Lineups lineups = lineupsOf(model);
    if (name == "lineups") return lineupsPageLines(model, lineups);
    return timelinePageLines(model, timelineOf(model, lineups));
}

// sourcePath: the game's file name in the form of the model's texts.
std::vector<PageLines> composePages(GameModel& model, std::string_view sourcePath,
                                    const StatFiles& files, const Options& options,
                                    RunOutput& run) {
    std::vector<PageLines> composed;
    const std::vector<std::string> pages = pagesToPrint(options);
    if (pages.empty()) return composed;
    const ViewerTexts& texts = run.retained->texts =
        composeViewerTexts(model, sourcePath, options.period, optionalPagesOf(pages));
    for (const std::string& name : pages) {
        std::optional<PageLines> page = name == kPlayerPage
                                            ? playerPage(model, files, options.player, run)
                                            : viewerPageLines(name, texts);
        if (!page) page = matchCentrePage(model, name);
        if (page) composed.push_back(std::move(*page));
    }
    return composed;
}

// The box score when no page was asked for, else the pages asked for as they print.
PdfResult drawAskedPdf(GameModel& model, const GameReader& loader, const StatFiles& files,
                       const Options& options, RunOutput& run, std::string& bytes) {
    const Paper paper = options.paper.value_or(paperFromEnvironment());
    if (options.pages.empty() && !options.player.chosen) {
        composeViewerTexts(model, loader.sourcePath(), options.period, {false, false, false});
        return boxScorePdf(boxScoreOf(model, GameFacts(model)), paper, bytes);
    }
    std::vector<PageLines> pages = composePages(model, loader.sourcePath(), files, options, run);
    const GameDocument document{documentTitle(model), std::move(pages)};
    return gamePdf(document, paper, bytes);
}

// Standard output takes the document with the run's output; a file, a FIFO or a device is
// written now.
void writePdf(GameModel& model, const GameReader& loader, const StatFiles& files,
              const Options& options, RunOutput& run) {
    std::string bytes;
    const PdfResult drawn = drawAskedPdf(model, loader, files, options, run, bytes);
    std::string reason = drawn.description;
    if (drawn && options.pdfFile == kStandardOutput) {
        run.out += bytes;
        return;
    }
    if (drawn && writeOutputFile(options.pdfFile, bytes, &reason)) return;
    run.err += "kelvo-text: cannot write " + options.pdfFile + ": " + reason + "\n";
    run.status = kNoGame;
}

// The input file (game, season or career) that the PDF would be written over; empty when none.
std::string inputAtOutput(const Options& options) {
    if (options.pdfFile.empty() || options.pdfFile == kStandardOutput) return {};
    std::vector<std::string> inputs{options.gameFile};
    inputs.insert(inputs.end(), options.seasonFile.begin(), options.seasonFile.end());
    inputs.insert(inputs.end(), options.careerFile.begin(), options.careerFile.end());
    for (const std::string& input : inputs)
        if (!input.empty() && isSameFile(options.pdfFile, input)) return input;
    return {};
}

// The document of the composed model, as the web view serves it.
void printGameJson(GameModel& model, const GameReader& loader, const Options& options,
                   RunOutput& run) {
    composeViewerTexts(model, loader.sourcePath(), options.period);
    const Lineups lineups = lineupsOf(model);
    run.out += gameJson(model, GameFacts(model), lineups, timelineOf(model, lineups)) + "\n";
}

// One version of the game for the moments; null, with the reason told, when it cannot be read.
SnapshotPtr loadVersion(const std::string& path, const GameSnapshot* previous, RunOutput& run) {
    if (!fileExists(path)) {
        run.err += "kelvo-text: no such game file: " + path + "\n";
        run.status = kNoGame;
        return nullptr;
    }
    auto model = std::make_unique<GameModel>();
    GameReader loader(*model, {});
    const LoadResult loaded = loader.loadGame(path);
    if (!loaded) {
        run.err +=
            "kelvo-text: " +
            (loaded.status == LoadResult::Status::kTooLarge ? tooLargeMessage(path)
                                                            : "incomplete game file: " + path) +
            "\n";
        run.status = kIncomplete;
        return nullptr;
    }
    return makeGameSnapshot(std::move(model), loader.sourcePath(), loaded.contentHash, previous,
                            GameSnapshot::Clock::now());
}

RunOutput printMoments(const Options& options) {
    RunOutput run;
    const SnapshotPtr before = loadVersion(options.momentsBefore, nullptr, run);
    if (!before) return run;
    const SnapshotPtr after = loadVersion(options.gameFile, before.get(), run);
    if (!after) return run;
    run.status = kComposed;
    for (const Moment& moment : after->moments) run.out += momentJson(moment) + "\n";
    return run;
}

// A score card of the game, written as the PDF is: to standard output with "-", else to the
// file whole.
RunOutput writeCard(const Options& options) {
    RunOutput run;
    const CardChoice& choice = options.card;
    if (choice.file != kStandardOutput && isSameFile(choice.file, options.gameFile)) {
        run.err +=
            "kelvo-text: will not write the card over its input file: " + options.gameFile + "\n";
        run.status = kNoGame;
        return run;
    }
    const SnapshotPtr game = loadVersion(options.gameFile, nullptr, run);
    if (!game) return run;
    CardRequest request;
    request.kind = *choice.kind;
    request.size = choice.size;
    request.number =
        request.kind == CardKind::kPeriod && options.periodGiven ? options.period : choice.number;
    request.team = choice.team;
    request.logoFolder = choice.logoFolder;
    std::string bytes;
    CardResult drawn = scoreCardPng(*game, request, bytes);
    std::string reason = drawn.description;
    if (drawn && choice.file == kStandardOutput) {
        run.out += bytes;
    } else if (!drawn || !writeOutputFile(choice.file, bytes, &reason)) {
        run.err += "kelvo-text: cannot write " + choice.file + ": " + reason + "\n";
        run.status = kNoGame;
        return run;
    }
    run.status = kComposed;
    return run;
}

// Pages printed as UTF-8 text from a UTF-8 game are composed from the game read one byte per
// character, so that their columns count characters. Not where season or career files, read as
// they are written, join in, nor for a uniform that is not ASCII, looked up as it is written.
bool composesByCharacters(const Options& options) {
    const auto given = [](const std::string& path) { return !path.empty(); };
    const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    return !options.bytes && !options.model && !options.json && options.pdfFile.empty() &&
           std::none_of(options.seasonFile.begin(), options.seasonFile.end(), given) &&
           std::none_of(options.careerFile.begin(), options.careerFile.end(), given) &&
           std::all_of(options.player.uni.begin(), options.player.uni.end(), ascii) &&
           fileEncoding(options.gameFile) == TextEncoding::kUtf8;
}

// The game read for the run; one byte per character through columns when that is chosen and
// the game has few enough characters beyond ISO-8859-1, else as written (columns is then
// unused).
LoadResult loadForRun(GameReader& loader, const Options& options, Utf8AsSingleBytes*& columns) {
    if (columns != nullptr) {
        loader.setValueRewriter(columns);
        const LoadResult loaded = loader.loadGame(options.gameFile);
        loader.setValueRewriter(nullptr);
        if (!columns->overflowed()) return loaded;
        columns = nullptr;
    }
    return loader.loadGame(options.gameFile);
}

RunOutput runParsed(const Options& options) {
    if (!options.momentsBefore.empty()) return printMoments(options);
    RunOutput run;
    if (const std::string input = inputAtOutput(options); !input.empty()) {
        run.err += "kelvo-text: will not write the PDF over its input file: " + input + "\n";
        run.status = kNoGame;
        return run;
    }
    // The model and the readers are large; they live on the heap, as the program's one instance.
    std::vector<std::string> unreadSeasons;
    const std::shared_ptr<const StatFiles> files =
        readPlayerStatFiles({options.seasonFile, options.careerFile}, &unreadSeasons);
    for (const std::string& path : unreadSeasons)
        run.err += "Unable to locate season file " + path + "\n";
    if (!fileExists(options.gameFile)) {
        run.err += "kelvo-text: no such game file: " + options.gameFile + "\n";
        run.status = kNoGame;
        return run;
    }
    run.retained = std::make_shared<RunState>();
    run.retained->model = std::make_unique<GameModel>();
    GameModel* model = run.retained->model.get();
    // The game is read where it is: a text run leaves no file behind, even when it is killed.
    GameReader loader(*model, {});
    Utf8AsSingleBytes singleBytes;
    Utf8AsSingleBytes* columns = composesByCharacters(options) ? &singleBytes : nullptr;
    const LoadResult loaded = loadForRun(loader, options, columns);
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
    run.status = kComposed;
    if (options.json) {
        printGameJson(*model, loader, options, run);
        return run;
    }
    if (!options.pdfFile.empty()) {
        writePdf(*model, loader, *files, options, run);
        return run;
    }
    const std::string shownPath =
        columns != nullptr ? columns->singleBytes(loader.sourcePath()) : loader.sourcePath();
    std::string text;
    for (const PageLines& page : composePages(*model, shownPath, *files, options, run))
        appendPageText(page, text);
    if (options.bytes)
        run.out += text;
    else
        run.out += columns != nullptr ? columns->utf8(text) : utf8Text(text, model->encoding);
    return run;
}

}  // namespace

RunOutput runKelvoText(const std::vector<std::string_view>& args) {
    const ParseResult parsed = parseCommandLine(args);
    if (!parsed) {
        RunOutput run;
        run.err = "kelvo-text: " + parsed.description() + " (try --help)\n";
        run.status = kNoGame;
        return run;
    }
    if (!parsed.options.pdfFile.empty() && !pdfAvailable()) {
        RunOutput run;
        run.err = std::string("kelvo-text: --pdf is not available: ") + kNoPdfReason + "\n";
        run.status = kNoGame;
        return run;
    }
    if (parsed.status == ParseResult::Status::kHelp) {
        RunOutput run;
        run.out = usageText();
        return run;
    }
    if (parsed.options.card.kind && !scoreCardsAvailable()) {
        RunOutput run;
        run.err = std::string("kelvo-text: --card is not available: ") + kNoPdfReason + "\n";
        run.status = kNoGame;
        return run;
    }
    if (parsed.options.card.kind) return writeCard(parsed.options);
    return runParsed(parsed.options);
}

}  // namespace kelvo::cli
