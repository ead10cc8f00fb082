#pragma once

#include <functional>

class QWidget;

// Runs `act` on the next modal widget that opens (polling from the event loop), so a test can
// answer a real dialog: type into it, click its buttons. Gives up after `timeoutMs`.
void onNextModal(std::function<void(QWidget*)> act, int timeoutMs = 5000);
