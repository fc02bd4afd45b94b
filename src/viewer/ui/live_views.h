#pragma once

namespace kelvo {

class GameSource;
class TformPlayer;
class TformViewer;

// Subscribes the viewer and the player window to the live game source, and the source to the
// viewer's Pause, Update and closing.
void connectLiveViews(GameSource& source, TformViewer& viewer, TformPlayer& player);

}  // namespace kelvo
