#pragma once

// The variables that more than one window or module shares. They live for the whole run and
// start empty. Only windows and start-up touch them; logic below takes what it needs as parameters.

#include <QDateTime>
#include <QString>

#include "platform/database/Dao.h"

class cFrmMsgBox;
class cFrmInput;

// Databases, workspace and files
extern dao::Workspace* gwsMain;
extern dao::Database gdbMain;
extern dao::Database gdbAlbum;
extern bool gblnInTransaction;
extern QString gstrDBPassword;
extern QString gstrAppPath;
extern QString gstrMainDBName;
extern QString gstrAppParentFolder;
extern QString gstrAlbumsFolder;
extern QString gstrTempFolder;
extern QString gstrDir_Path;

// Open album and rights
extern QString gstrAlbumName;
extern bool gblnAlbumValid;
extern bool gblnAlbumReadAllowed;
extern bool gblnAlbumWriteAllowed;
extern QString gstrPicture_Cd;

// Program and window state
extern short gintDB_Mode;  // 0 adding, 1 modifying, 4 browsing, 5 searching
extern bool gblnEndingProgram;
extern bool gblnAllowManagerClose;
extern bool gblnNodeClickDone;
extern bool gblnAuthenticated;
extern bool gblnRefreshReminders;
extern bool gblnChunkDone;

// Shared dialogs and pickers
extern cFrmMsgBox* gcFrmMsgBox;
extern cFrmInput* gcFrmInput;
extern QDateTime gdtPickedDate;  // invalid means "no date"

// Logo defaults
extern short gintLogoFontSize;
extern QString gstrLogoFontName;
extern short gintLogoWidth;
extern qint32 gvarLogoStartColor;
extern qint32 gvarLogoEndColor;

// Values owned by other windows
extern short gintSplashRed;
extern short gintSplashGreen;
extern short gintSplashBlue;
extern bool gblnLargeScreen;
extern short gintToolbarIconSize;
extern QString gstrNotice;
extern QString gstrWebAddress;
extern qint32 glngLinkColor;
extern qint32 glngLinkHoverColor;
extern short gintDialNumberCount;
extern QString gstrPickedDialNumber;

// Attachment state of the album window's current page
extern QString gstrWriteUpFile;
extern QString gstrWriteUpSourceFile;
extern short gintWriteUpDocType;  // 0 word-processor document, 1 text, -1 none
extern bool gblnHasWriteUp;
extern short gintWriteUpAction;

// Insert-pictures dialog contract
extern QString gstrInsertSourceFile;
extern short gintInsertPageCount;
extern short gintInsertFromPage;
extern short gintInsertToPage;
extern short gintInsertAtPage;
extern bool gblnInsertOK;

// Blank-picture values
extern short gintBlankImageWidth;
extern short gintBlankImageHeight;
extern short gintBlankImageXRes;
extern short gintBlankImageYRes;
extern short gintBlankImagePageType;

// Column widths of the two date formats
extern short gintDate_Width;
extern short gintAlbumDate_Width;

// Sets the five logo defaults.
void Init_Logo_Defaults();
