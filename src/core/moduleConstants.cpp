#include "core/moduleConstants.h"

dao::Workspace* gwsMain = nullptr;
dao::Database gdbMain;
dao::Database gdbAlbum;
bool gblnInTransaction = false;
QString gstrDBPassword;
QString gstrAppPath;
QString gstrMainDBName;
QString gstrAppParentFolder;
QString gstrAlbumsFolder;
QString gstrTempFolder;
QString gstrDir_Path;

QString gstrAlbumName;
bool gblnAlbumValid = false;
bool gblnAlbumReadAllowed = false;
bool gblnAlbumWriteAllowed = false;
QString gstrPicture_Cd;

short gintDB_Mode = 0;
bool gblnEndingProgram = false;
bool gblnAllowManagerClose = false;
bool gblnNodeClickDone = false;
bool gblnAuthenticated = false;
bool gblnRefreshReminders = false;
bool gblnChunkDone = false;

cFrmMsgBox* gcFrmMsgBox = nullptr;
cFrmInput* gcFrmInput = nullptr;
QDateTime gdtPickedDate;

short gintLogoFontSize = 0;
QString gstrLogoFontName;
short gintLogoWidth = 0;
qint32 gvarLogoStartColor = 0;
qint32 gvarLogoEndColor = 0;

short gintSplashRed = 0;
short gintSplashGreen = 0;
short gintSplashBlue = 0;
bool gblnLargeScreen = false;
short gintToolbarIconSize = 0;
QString gstrNotice;
QString gstrWebAddress;
qint32 glngLinkColor = 0;
qint32 glngLinkHoverColor = 0;
short gintDialNumberCount = 0;
QString gstrPickedDialNumber;

QString gstrWriteUpFile;
QString gstrWriteUpSourceFile;
short gintWriteUpDocType = 0;
bool gblnHasWriteUp = false;
short gintWriteUpAction = 0;

QString gstrInsertSourceFile;
short gintInsertPageCount = 0;
short gintInsertFromPage = 0;
short gintInsertToPage = 0;
short gintInsertAtPage = 0;
bool gblnInsertOK = false;

short gintBlankImageWidth = 0;
short gintBlankImageHeight = 0;
short gintBlankImageXRes = 0;
short gintBlankImageYRes = 0;
short gintBlankImagePageType = 0;

short gintDate_Width = 0;
short gintAlbumDate_Width = 0;

void Init_Logo_Defaults()
{
    gintLogoFontSize = 12;
    gstrLogoFontName = QStringLiteral("Arial");
    gintLogoWidth = 320;
    gvarLogoStartColor = 255;        // RGB(255, 0, 0)
    gvarLogoEndColor = 16711680;     // RGB(0, 0, 255)
}
