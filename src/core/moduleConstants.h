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
extern QString gstrDBPassword;
extern QString gstrAppPath;
extern QString gstrMainDBName;
extern QString gstrAppParentFolder;
extern QString gstrAlbumsFolder;
extern QString gstrTempFolder;
extern QString gstrDir_Path;

// Open album and rights. The album's database belongs to its AlbumSession; the name ("" while
// none is open) and the rights are read-only here, published by the session alone
// (core/OpenAlbum.h). The session also sets the album window's record mode below.
extern const QString& gstrAlbumName;
extern const bool& gblnAlbumReadAllowed;
extern const bool& gblnAlbumWriteAllowed;

// Program and window state
extern short gintDB_Mode;  // 0 adding, 1 modifying, 4 browsing, 5 searching; the record windows set it
extern bool gblnEndingProgram;

// Shared dialogs and pickers
extern cFrmMsgBox* gcFrmMsgBox;
extern cFrmInput* gcFrmInput;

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

// Column widths of the two date formats
extern short gintDate_Width;
extern short gintAlbumDate_Width;

// Sets the five logo defaults.
void Init_Logo_Defaults();

// Application property mirrors (gstrDir_Path, gintDate_Width and gintAlbumDate_Width above). An
// album loads its own Date_Format, Write_Up_Format and Dir_Path into these too; the settings only
// an album holds are its session's (`AlbumProperties`).
extern qint32 glngBack_Color;
extern qint32 glngFore_Color;
extern qint32 glngTab_Fore_Color;
extern qint32 glngText_Back_Color_Edit_Mode;
extern qint32 glngText_Back_Color_Browse_Mode;
extern qint32 glngText_Fore_Color_Edit_Mode;
extern qint32 glngText_Fore_Color_Browse_Mode;
extern qint32 glngDefault_Back_Color;
extern qint32 glngDefault_Fore_Color;
extern qint32 glngDefault_Tab_Fore_Color;
extern qint32 glngDefault_Text_Back_Color_Edit_Mode;
extern qint32 glngDefault_Text_Back_Color_Browse_Mode;
extern qint32 glngDefault_Text_Fore_Color_Edit_Mode;
extern qint32 glngDefault_Text_Fore_Color_Browse_Mode;
extern qint32 glngMDI_State;
extern qint32 glngMDI_Top;
extern qint32 glngMDI_Left;
extern qint32 glngMDI_Width;
extern qint32 glngMDI_Height;
extern short gintStart_Zoom_Type;
extern short gintStart_Zoom_Val;
extern qint32 glngMAX_RECORDS;
extern QString gstrClient_fname;
extern QString gstrClient_lname;
extern QString gstrClient_Company;
extern QString gstrClient_Address1;
extern QString gstrClient_Address2;
extern QString gstrClient_City;
extern QString gstrClient_State;
extern QString gstrClient_Zip;
extern QString gstrClient_Country;
extern QString gstrClient_Phone;
extern QString gstrClient_Cell;
extern QString gstrClient_Fax;
extern QString gstrClient_Phone_Office;
extern QString gstrClient_Fax_Office;
extern QString gstrClient_Email;
extern QString gstrClient_Password;
extern QString gstrClient_Check_Password;
extern QString gstrStart_For_Web;
extern QString gstrAutoBirthdayRemind;
extern QString gstrEnableSoundFX;
extern QString gstrDate_Format;
extern QString gstrAlbumDate_Format;
extern short gintWrite_Up_Format;
