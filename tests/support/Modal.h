#pragma once

#include <functional>

class QWidget;

// Runs `act` on the next modal widget that opens (polling from the event loop), so a test can
// answer a real dialog: type into it, click its buttons. Gives up after `timeoutMs`, long enough
// for a box that a busy machine is slow to bring up.
void onNextModal(std::function<void(QWidget*)> act, int timeoutMs = 120000);

// Ends every watch of onNextModal that has not met its modal yet: for a test that expects none,
// once the step that must not open one has run.
void stopWatchingForModal();
