/*
 * Builds the card images a published folder holds for one game and appends them to files. Every
 * card kind and size is rendered for the home team, and lineup cards for the visitor as well; the
 * moment cards so far follow. Every request carries the same pair of colours. addCard skips any
 * card whose renderer returns no bytes.
 */
#include "web/folder_publisher.h"

namespace kelvo::web {

namespace {

// The card, or nothing when the game has none.
void addCard(const GameSnapshot& snapshot, const CardRenderer& cards, const CardRequest& request,
             std::string name, std::vector<PublishedFile>& files) {
    std::string png = cards(snapshot, request);
    if (!png.empty()) files.push_back({std::move(name), std::move(png)});
}

}  // namespace

void addPublishedCards(const GameSnapshot& snapshot, const WebColors& colors,
                       const CardRenderer& cards, std::vector<PublishedFile>& files) {
    // Visitor colour first, home second, in this order for every request, the moment cards'
    // included.
    const std::array<std::string, 2> colours = {colors.visitorColor(), colors.homeColor()};
    for (const CardKind kind : kCardKinds) {
        for (const int team : {kHome, kVisitor}) {
            // Only the lineup has a visitor card; every other kind is made once, under the home
            // team.
            if (team == kVisitor && kind != CardKind::kLineup) continue;
            for (const CardSize size : kCardSizes) {
                CardRequest request;
                request.kind = kind;
                request.size = size;
                request.team = team;
                request.colours = colours;
                // A home card is named "card-<kind>-<size>.png" and a visitor lineup card
                // "card-<kind>-V-<size>.png", so the two never share a file name.
                const std::string teamPart = team == kVisitor ? "-V" : "";
                addCard(snapshot, cards, request,
                        std::string("card-") + cardKindName(kind) + teamPart + "-" +
                            cardSizeName(size) + ".png",
                        files);
            }
        }
    }
    // Each moment card keeps its own request and file name; only its colours are set here.
    for (MomentCard& card : cardsSoFar(snapshot)) {
        card.request.colours = colours;
        addCard(snapshot, cards, card.request, card.fileName, files);
    }
}

}  // namespace kelvo::web
