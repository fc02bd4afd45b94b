#pragma once

namespace kelvo {

class GameSource;
class PlayerWindow;
class ViewerWindow;

// Subscribes the viewer and the player window to the live game source, the source to the
// viewer's Pause, Update and closing, and the player window to the viewer's page colour and zoom.
void connectLiveViews(GameSource& source, ViewerWindow& viewer, PlayerWindow& player);

}  // namespace kelvo
