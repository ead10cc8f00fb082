#pragma once

// The telephone service: a call request handed to the desktop's handler of `tel:` addresses
// (a softphone, a paired phone), which dials it. The program does not wait for the call.

#include <functional>

#include <QString>

class QObject;

namespace telephony {
// Result codes of a call request.
constexpr long kRequestOk = 0;
constexpr long kRequestFailed = -1;
constexpr long kNoRequestRecipient = -2;
constexpr long kRequestQueueFull = -3;
constexpr long kInvalidDestAddress = -4;
constexpr int kMaxDialDigits = 32;

// Whether a destination is one the request accepts: an optional leading "+" and 1 to
// `kMaxDialDigits` digits, nothing else.
bool Valid_Destination(const QString& destination);
}  // namespace telephony

// Requests a call to the destination without waiting. Returns `kInvalidDestAddress` at once for
// a destination that is not a plain number (and `done` is not called); otherwise `kRequestOk`,
// and `done` later learns the result: `kRequestOk` when the desktop's handler of tel: addresses
// took the call, `kNoRequestRecipient` when none is set up or it could not be started,
// `kRequestFailed` when it refused. The names only describe the call; the handler gets the
// number alone. Nothing is reported once `context` is gone.
long tapiRequestMakeCall(const QString& destAddress, const QString& appName, const QString& calledParty,
                         const QString& comment, QObject* context = nullptr, std::function<void(long)> done = {});
