#pragma once

namespace kelvo {

class GameSource;
class PlayerWindow;
class ViewerWindow;

// Subscribes the viewer and the player window to the live game source, and the source to the
// viewer's Pause, Update and closing.
void connectLiveViews(GameSource& source, ViewerWindow& viewer, PlayerWindow& player);

}  // namespace kelvo
