#pragma once

class QWidget;

namespace kelvo {

class GameSource;
class HttpFetcher;

// The desktop's side of the fetch: the busy pointer while it runs and its message in a message
// box over messageParent.
void showFetchOnDesktop(HttpFetcher& fetcher, QWidget* messageParent);

// The live game's messages (a missing or too large file) in message boxes over parent.
void showSourceMessagesIn(GameSource& source, QWidget* parent);

}  // namespace kelvo
