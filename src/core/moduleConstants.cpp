/*
 * Defines the variables shared between windows and modules, with their starting values. Most are
 * plain globals that other code may write. The open album's name and rights are different: they
 * live in a structure private to this file, are read through const references and change only
 * through Publish_Open_Album.
 */
#include "core/moduleConstants.h"

#include "core/OpenAlbum.h"

// While this is null, the transaction calls see nothing pending and Begin_Transaction throws.
dao::Workspace* gwsMain = nullptr;
dao::Database gdbMain;
QString gstrDBPassword;
QString gstrAppPath;
QString gstrMainDBName;
QString gstrAppParentFolder;
QString gstrAlbumsFolder;
QString gstrTempFolder;
QString gstrDir_Path;

namespace {
struct OpenAlbum {
    QString name;
    bool readAllowed = false;
    bool writeAllowed = false;
} openAlbum;
}  // namespace
// These references are bound to the members above, so they show a newly published album at once.
// Code that needs the earlier name after a change must copy it first.
const QString& gstrAlbumName = openAlbum.name;
const bool& gblnAlbumReadAllowed = openAlbum.readAllowed;
const bool& gblnAlbumWriteAllowed = openAlbum.writeAllowed;

short gintDB_Mode = 0;
bool gblnEndingProgram = false;

cFrmMsgBox* gcFrmMsgBox = nullptr;
// Stays null until sharedInput() creates the object.
cFrmInput* gcFrmInput = nullptr;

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

short gintDate_Width = 0;
short gintAlbumDate_Width = 0;

void Init_Logo_Defaults()
{
    gintLogoFontSize = 12;
    gstrLogoFontName = QStringLiteral("Arial");
    gintLogoWidth = 320;
    // Colours hold red in the lowest byte and blue in the third: 255 is pure red, and 255 * 65536
    // = 16711680 is pure blue.
    gvarLogoStartColor = 255;        // RGB(255, 0, 0)
    gvarLogoEndColor = 16711680;     // RGB(0, 0, 255)
}

// Application and album property mirrors
qint32 glngBack_Color = 0;
qint32 glngFore_Color = 0;
qint32 glngTab_Fore_Color = 0;
qint32 glngText_Back_Color_Edit_Mode = 0;
qint32 glngText_Back_Color_Browse_Mode = 0;
qint32 glngText_Fore_Color_Edit_Mode = 0;
qint32 glngText_Fore_Color_Browse_Mode = 0;
qint32 glngDefault_Back_Color = 0;
qint32 glngDefault_Fore_Color = 0;
qint32 glngDefault_Tab_Fore_Color = 0;
qint32 glngDefault_Text_Back_Color_Edit_Mode = 0;
qint32 glngDefault_Text_Back_Color_Browse_Mode = 0;
qint32 glngDefault_Text_Fore_Color_Edit_Mode = 0;
qint32 glngDefault_Text_Fore_Color_Browse_Mode = 0;
qint32 glngMDI_State = 0;
qint32 glngMDI_Top = 0;
qint32 glngMDI_Left = 0;
qint32 glngMDI_Width = 0;
qint32 glngMDI_Height = 0;
short gintStart_Zoom_Type = 0;
short gintStart_Zoom_Val = 0;
qint32 glngMAX_RECORDS = 0;
QString gstrClient_fname;
QString gstrClient_lname;
QString gstrClient_Company;
QString gstrClient_Address1;
QString gstrClient_Address2;
QString gstrClient_City;
QString gstrClient_State;
QString gstrClient_Zip;
QString gstrClient_Country;
QString gstrClient_Phone;
QString gstrClient_Cell;
QString gstrClient_Fax;
QString gstrClient_Phone_Office;
QString gstrClient_Fax_Office;
QString gstrClient_Email;
QString gstrClient_Password;
QString gstrClient_Check_Password;
QString gstrStart_For_Web;
QString gstrAutoBirthdayRemind;
QString gstrEnableSoundFX;
QString gstrDate_Format;
QString gstrAlbumDate_Format;
short gintWrite_Up_Format = 0;

// Sets all three values together, so a change of rights alone must pass the current name again.
void Publish_Open_Album(const QString& name, bool readAllowed, bool writeAllowed)
{
    openAlbum.name = name;
    openAlbum.readAllowed = readAllowed;
    openAlbum.writeAllowed = writeAllowed;
}
