#pragma once

// Files handed to the mail program. It reads them when the user sends, which may be after our
// window or the whole program has gone, so each mail gets copies of its files in a folder of
// its own under a per-user folder (`Folder`, 0700), never in a window's temp folder. A later
// start clears what is older than `kKeepDays`.

#include <optional>

#include <QString>
#include <QStringList>

namespace mailfiles {

constexpr int kKeepDays = 7;

// $XDG_CACHE_HOME/Vorlique/mail, or ~/.cache/Vorlique/mail.
QString Folder();

// Copies the files, in order, into a new folder under `Folder`; each copy keeps its file name.
// The copies' paths, or nothing (and nothing left behind) with `problem` in words for the user.
std::optional<QStringList> Keep(const QStringList& files, QString* problem = nullptr);

// Removes the folder `Keep` made for these copies, when the mail program did not take them.
void Discard(const QStringList& copies);

// Removes the mails last changed more than `days` days ago; links are removed, never followed.
// The number of mails removed.
int Clear_Older_Than(int days = kKeepDays);

}  // namespace mailfiles
