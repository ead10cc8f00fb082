/*
 * Moves settings between the application_property table and the program's variables, led by one
 * constant list of rows. Loading walks the database, finds the list's row for each name and sets
 * that row's mirror; an album load puts the defaults in first. Storing goes the other way but
 * writes only the database, so a caller who wants the new value in force must also set the
 * variable, as Ask_Album_Title does.
 */
#include "core/Properties.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>
#include <variant>

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "core/DateFormats.h"
#include "core/MsgBox.h"
#include "core/cFrmInput.h"
#include "core/moduleConstants.h"

namespace {

using Column = PropertyRow::Column;
using Load = PropertyRow::Load;
using Mirror = PropertyRow::Mirror;

// Fields in order: number, name, default number, default text, the column that holds the value,
// the load that reads it, the mirror's type, the shared variable and the album field. The mirror's
// type must match the real type of the variable or field, because setMirror writes through an
// untyped pointer and the compiler cannot check it. Date_Format has no pointer, since setMirror
// handles it by name.
const std::vector<PropertyRow> kRows = {
    {1, "Back_Color", -2147483644, "blank", Column::Long, Load::Main, Mirror::Long, &glngBack_Color},
    {2, "Fore_Color", -2147483641, "blank", Column::Long, Load::Main, Mirror::Long, &glngFore_Color},
    {3, "Default_Back_Color", -2147483644, "blank", Column::Long, Load::Main, Mirror::Long, &glngDefault_Back_Color},
    {4, "Default_Fore_Color", -2147483641, "blank", Column::Long, Load::Main, Mirror::Long, &glngDefault_Fore_Color},
    {5, "Default_Tab_Fore_Color", -2147483641, "blank", Column::Long, Load::Main, Mirror::Long, &glngDefault_Tab_Fore_Color},
    {6, "Tab_Fore_Color", -2147483641, "blank", Column::Long, Load::Main, Mirror::Long, &glngTab_Fore_Color},
    {7, "Text_Back_Color_Edit_Mode", -2147483643, "blank", Column::Long, Load::Main, Mirror::Long, &glngText_Back_Color_Edit_Mode},
    {8, "Text_Back_Color_Browse_Mode", -2147483643, "blank", Column::Long, Load::Main, Mirror::Long, &glngText_Back_Color_Browse_Mode},
    {9, "Text_Fore_Color_Edit_Mode", -2147483640, "blank", Column::Long, Load::Main, Mirror::Long, &glngText_Fore_Color_Edit_Mode},
    {10, "Text_Fore_Color_Browse_Mode", -2147483640, "blank", Column::Long, Load::Main, Mirror::Long, &glngText_Fore_Color_Browse_Mode},
    {11, "Default_Text_Back_Color_Edit_Mode", -2147483643, "blank", Column::Long, Load::Main, Mirror::Long, &glngDefault_Text_Back_Color_Edit_Mode},
    {12, "Default_Text_Back_Color_Browse_Mode", -2147483643, "blank", Column::Long, Load::Main, Mirror::Long, &glngDefault_Text_Back_Color_Browse_Mode},
    {13, "Default_Text_Fore_Color_Edit_Mode", -2147483640, "blank", Column::Long, Load::Main, Mirror::Long, &glngDefault_Text_Fore_Color_Edit_Mode},
    {14, "Default_Text_Fore_Color_Browse_Mode", -2147483640, "blank", Column::Long, Load::Main, Mirror::Long, &glngDefault_Text_Fore_Color_Browse_Mode},
    {15, "Date_Format", 0, "mm/dd/yyyy", Column::String, Load::Both, Mirror::Text, nullptr},
    {17, "Client_fname", 0, "", Column::String, Load::Main, Mirror::Text, &gstrClient_fname},
    {18, "Client_lname", 0, "", Column::String, Load::Main, Mirror::Text, &gstrClient_lname},
    {19, "Client_State", 0, "", Column::String, Load::Main, Mirror::Text, &gstrClient_State},
    {20, "Client_Address1", 0, "", Column::String, Load::Main, Mirror::Text, &gstrClient_Address1},
    {21, "Client_Address2", 0, "", Column::String, Load::Main, Mirror::Text, &gstrClient_Address2},
    {22, "Client_Phone", 0, "", Column::String, Load::Main, Mirror::Text, &gstrClient_Phone},
    {23, "Client_Phone_Office", 0, "", Column::String, Load::Main, Mirror::Text, &gstrClient_Phone_Office},
    {24, "Client_Fax_Office", 0, "", Column::String, Load::Main, Mirror::Text, &gstrClient_Fax_Office},
    {25, "Client_Cell", 0, "", Column::String, Load::Main, Mirror::Text, &gstrClient_Cell},
    {26, "Client_Company", 0, "", Column::String, Load::Main, Mirror::Text, &gstrClient_Company},
    {27, "Client_Fax", 0, "", Column::String, Load::Main, Mirror::Text, &gstrClient_Fax},
    {28, "Client_City", 0, "", Column::String, Load::Main, Mirror::Text, &gstrClient_City},
    {29, "Client_Email", 0, "", Column::String, Load::Main, Mirror::Text, &gstrClient_Email},
    {30, "Client_Country", 0, "", Column::String, Load::Main, Mirror::Text, &gstrClient_Country},
    {31, "Client_Zip", 0, "", Column::String, Load::Main, Mirror::Text, &gstrClient_Zip},
    {32, "Client_Check_Password", 0, "false", Column::String, Load::Main, Mirror::Text, &gstrClient_Check_Password},
    {33, "Client_Password", 0, "", Column::String, Load::Main, Mirror::Text, &gstrClient_Password},
    {36, "Detail_Hi", 0, "", Column::Long, Load::None, Mirror::None, nullptr},
    {37, "Start_For_Web", 0, "true", Column::String, Load::Main, Mirror::Text, &gstrStart_For_Web},
    {38, "AutoBirthdayRemind", 0, "true", Column::String, Load::Main, Mirror::Text, &gstrAutoBirthdayRemind},
    {39, "EnableSoundFX", 0, "true", Column::String, Load::Main, Mirror::Text, &gstrEnableSoundFX},
    {40, "Currency", 0, "$", Column::String, Load::None, Mirror::None, nullptr},
    {41, "Write_Up_Format", 1, "", Column::Long, Load::Both, Mirror::Short, &gintWrite_Up_Format},
    {42, "Thumb_Aspect_Ratio", 1, "", Column::Long, Load::Album, Mirror::Float, nullptr, &AlbumProperties::thumbAspectRatio},
    {43, "Thumb_Aspect_Ratio_Name", 0, "Square", Column::String, Load::Album, Mirror::Text, nullptr, &AlbumProperties::thumbAspectRatioName},
    {44, "Thumb_Height_Pixel", 50, "", Column::Long, Load::Album, Mirror::Short, nullptr, &AlbumProperties::thumbHeightPixel},
    {45, "Thumb_Width_Pixel", 82, "", Column::Long, Load::Album, Mirror::Short, nullptr, &AlbumProperties::thumbWidthPixel},
    {46, "Thumb_Bgcolor", 12615808, "", Column::Long, Load::Album, Mirror::Long, nullptr, &AlbumProperties::thumbBgcolor},
    {47, "Thumb_Caption_Color", 0, "", Column::Long, Load::Album, Mirror::Long, nullptr, &AlbumProperties::thumbCaptionColor},
    {48, "Show_Details", 0, "true", Column::String, Load::Album, Mirror::Text, nullptr, &AlbumProperties::showDetails},
    {49, "Show_Toolbar2", 0, "true", Column::String, Load::Album, Mirror::Text, nullptr, &AlbumProperties::showToolbar2},
    {50, "Show_Page", 0, "true", Column::String, Load::Album, Mirror::Text, nullptr, &AlbumProperties::showPage},
    {51, "Show_Thumb", 0, "true", Column::String, Load::Album, Mirror::Text, nullptr, &AlbumProperties::showThumb},
    {52, "Layout", 2, "", Column::Long, Load::Album, Mirror::Long, nullptr, &AlbumProperties::layout},
    {53, "LineMover_Xcord", 3050, "", Column::Long, Load::Album, Mirror::Long, nullptr, &AlbumProperties::lineMoverXcord},
    {54, "LineMoverH_Ycord", 3500, "", Column::Long, Load::Album, Mirror::Long, nullptr, &AlbumProperties::lineMoverHYcord},
    {55, "Save_Option", 0, "", Column::Long, Load::Album, Mirror::Short, nullptr, &AlbumProperties::saveOption},
    {56, "Print_Format", 2, "", Column::Long, Load::Album, Mirror::Short, nullptr, &AlbumProperties::printFormat},
    {57, "Print_Annotation", 0, "true", Column::String, Load::Album, Mirror::Text, nullptr, &AlbumProperties::printAnnotation},
    {58, "Start_Zoom_Type", 4, "", Column::Long, Load::Main, Mirror::Short, &gintStart_Zoom_Type},
    {59, "Start_Zoom_Val", 100, "", Column::Long, Load::Main, Mirror::Short, &gintStart_Zoom_Val},
    {60, "Dir_Path", 0, "c:\\", Column::String, Load::Both, Mirror::Text, &gstrDir_Path},
    {61, "MDI_State", 2, "", Column::Long, Load::Main, Mirror::Long, &glngMDI_State},
    {62, "MDI_Top", -60, "", Column::Long, Load::Main, Mirror::Long, &glngMDI_Top},
    {63, "MDI_Left", -60, "", Column::Long, Load::Main, Mirror::Long, &glngMDI_Left},
    {64, "MDI_Width", 12120, "", Column::Long, Load::Main, Mirror::Long, &glngMDI_Width},
    {65, "MDI_Height", 9120, "", Column::Long, Load::Main, Mirror::Long, &glngMDI_Height},
    {66, "MAX_RECORDS", 500, "", Column::Long, Load::Main, Mirror::Long, &glngMAX_RECORDS},
    {67, "Order_By", 0, "", Column::Long, Load::Album, Mirror::Long, nullptr, &AlbumProperties::orderBy},
    {68, "NumberOfWriteUps", 0, "", Column::Long, Load::Album, Mirror::Long, nullptr, &AlbumProperties::numberOfWriteUps},
    {69, "NumberOfScans", 0, "", Column::Long, Load::Album, Mirror::Long, nullptr, &AlbumProperties::numberOfScans},
    {70, "ScanFileType", 6, "", Column::Long, Load::Album, Mirror::Short, nullptr, &AlbumProperties::scanFileType},
    {71, "AlbumOwnerPWD", 0, "", Column::String, Load::Album, Mirror::Text, nullptr, &AlbumProperties::albumOwnerPWD},
    {72, "AlbumReadPWD", 0, "", Column::String, Load::Album, Mirror::Text, nullptr, &AlbumProperties::albumReadPWD},
    {73, "AlbumRequiresReadPWD", 0, "False", Column::String, Load::Album, Mirror::Bool, nullptr, &AlbumProperties::albumRequiresReadPWD},
    {74, "AlbumWritePWD", 0, "", Column::String, Load::Album, Mirror::Text, nullptr, &AlbumProperties::albumWritePWD},
    {75, "AlbumRequiresWritePWD", 0, "False", Column::String, Load::Album, Mirror::Bool, nullptr, &AlbumProperties::albumRequiresWritePWD},
    {76, "AlbumTitle", 0, "", Column::String, Load::Album, Mirror::Text, nullptr, &AlbumProperties::albumTitle},
};

// The static inside the function is built at first use, so the target can be set at any point of
// the start-up. It is empty until setBackColorTarget fills it.
std::function<void(qint32)>& backColorTarget()
{
    static std::function<void(qint32)> target;
    return target;
}

// A value that a mirror cannot take stops the load.
struct LoadFailure {};

// A row marked Both loads with Main and with Album, a row marked None with neither.
bool loadsFrom(Load rowLoad, Load which)
{
    return rowLoad == which || (rowLoad == Load::Both && which != Load::None);
}

// Takes True and False in any case, and also numbers, where all but 0 are true: "-1" gives true,
// "0" false. Empty or other text gives nullopt, which setMirror turns into a failed load.
std::optional<bool> booleanText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = t.toDouble(&ok);
    if (ok)
        return number != 0.0;
    return std::nullopt;
}

QString checkedDirPath(const QString& stored)
{
    // A path that does not exist on this computer is replaced in memory only; the stored value
    // stays. The default "c:\" thus becomes the home folder where there is no such path.
    return QFileInfo::exists(stored) ? stored : Default_Dir_Path();
}

// Where a row's value goes: an album key's field in `album` (nowhere without one), else its
// shared variable.
void* mirrorOf(const PropertyRow& row, AlbumProperties* album)
{
    // A row without an album field goes to its shared variable even in an album load:
    // Write_Up_Format and Dir_Path are marked Both and set the same variables from either load.
    if (std::holds_alternative<std::monostate>(row.albumField))
        return row.mirror;
    if (!album)
        return nullptr;
    return std::visit(
        [album](auto field) -> void* {
            // The test above has already dealt with monostate, but visit compiles the lambda for
            // each alternative, and monostate is no member pointer, so it needs a branch of its
            // own.
            if constexpr (std::is_same_v<decltype(field), std::monostate>)
                return nullptr;
            else
                return &(album->*field);
        },
        row.albumField);
}

// Sets the mirror of a row from its stored values; throws LoadFailure on a value it cannot take.
void setMirror(const PropertyRow& row, const QVariant& valueLong, const QString& valueString, Load which,
               AlbumProperties* album)
{
    const QString key = QString::fromLatin1(row.property_name);
    // Handled before the mirror is looked up, as this row has no pointer and would be passed over
    // below. The main and the album format have separate variables, and each width is worked out
    // together with its format so that the two agree.
    if (key == u"Date_Format") {
        if (which == Load::Main) {
            gstrDate_Format = valueString;
            gintDate_Width = Get_Date_Width(gstrDate_Format);
        } else {
            gstrAlbumDate_Format = valueString;
            gintAlbumDate_Width = Get_Date_Width(gstrAlbumDate_Format);
        }
        return;
    }
    void* const mirror = mirrorOf(row, album);
    // Met when an album setting is loaded without an AlbumProperties: the value is left out and
    // the load goes on.
    if (!mirror && row.mirrorType != Mirror::None)
        return;
    qint64 number = 0;
    if (row.column == Column::Long) {
        if (valueLong.isNull() || !valueLong.isValid())
            throw LoadFailure{};
        bool ok = false;
        number = valueLong.toLongLong(&ok);
        // The number is read as 64 bits first, so a value beyond 32 bits is noticed instead of
        // being cut: 2147483648 stops the load.
        if (!ok || number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
            throw LoadFailure{};
    }
    switch (row.mirrorType) {
    case Mirror::Long: {
        qint32 v = qint32(number);
        // 9 becomes 500, while 10 stays 10.
        if (key == u"MAX_RECORDS" && v < 10)
            v = 500;
        *static_cast<qint32*>(mirror) = v;
        // Called after the variable is set, so a target that reads glngBack_Color already finds
        // the new colour there.
        if (key == u"Back_Color" && backColorTarget())
            backColorTarget()(v);
        break;
    }
    case Mirror::Short:
        // A short holds less than the column may: 40000 passes the check above but stops the load
        // here.
        if (number < -32768 || number > 32767)
            throw LoadFailure{};
        *static_cast<short*>(mirror) = short(number);
        break;
    case Mirror::Float:
        *static_cast<float*>(mirror) = float(number);
        break;
    case Mirror::Text:
        *static_cast<QString*>(mirror) = key == u"Dir_Path" ? checkedDirPath(valueString) : valueString;
        break;
    case Mirror::Bool: {
        const auto flag = booleanText(valueString);
        if (!flag)
            throw LoadFailure{};
        *static_cast<bool*>(mirror) = *flag;
        break;
    }
    case Mirror::None:
        break;
    }
}

// An album's settings start from the defaults of a new album, so nothing of an album loaded
// before survives a missing row.
void resetAlbumMirrors(AlbumProperties& album)
{
    // The fresh object clears the fields, then the defaults go through setMirror and meet the same
    // checks as stored values. Rows marked Both take part, so the album's date format and the
    // shared variables of such rows go back to their defaults as well.
    album = {};
    for (const PropertyRow& row : kRows) {
        if (!loadsFrom(row.load, Load::Album))
            continue;
        // Caught for each row, so a default its mirror cannot take skips that row and not the ones
        // after it.
        try {
            setMirror(row, QVariant(row.value_long), QString::fromLatin1(row.value_string), Load::Album, &album);
        } catch (const LoadFailure&) {
        }
    }
}

// Turns a value into what the number column holds; nullopt means it is refused. A true Bool
// becomes -1. Fractions round with halves away from zero: 2.5 gives 3 and -2.5 gives -3. Other
// types go through their text, so " 42 " gives 42, while "4.2" and an empty or null value are
// refused.
std::optional<qint32> longValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Tested before rounding, because the cast to 32 bits could not hold an infinite,
        // undefined or larger number.
        if (!std::isfinite(d) || d < std::numeric_limits<qint32>::min() || d > std::numeric_limits<qint32>::max())
            return std::nullopt;
        return qint32(std::llround(d));
    }
    default:
        break;
    }
    bool ok = false;
    const qint64 n = value.toString().trimmed().toLongLong(&ok);
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(n);
}

// A Bool is written as "True" or "False", which booleanText reads back; an invalid or null value
// becomes the empty text.
QString stringValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

}  // namespace

const std::vector<PropertyRow>& Property_Rows()
{
    return kRows;
}

const PropertyRow* Find_Property(const QString& key)
{
    // The comparison is exact, so "back_color" finds nothing. The pointer given back stays valid,
    // because the list is constant.
    for (const PropertyRow& row : kRows)
        if (key == QLatin1String(row.property_name))
            return &row;
    return nullptr;
}

QString Default_Dir_Path()
{
    return QDir::homePath();
}

void setBackColorTarget(std::function<void(qint32)> target)
{
    // Setting a target does not call it: it first hears of a colour at the next load that sets
    // Back_Color. An empty function takes the target away.
    backColorTarget() = std::move(target);
}

bool Load_Properties(dao::Database& db, PropertyRow::Load which, AlbumProperties* album)
{
    try {
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT property_name, value_long, value_string FROM application_property ORDER BY rowid"));
        // A table without rows counts as a failed load.
        if (rs.EOF())
            return false;
        for (rs.MoveFirst(); !rs.EOF(); rs.MoveNext()) {
            const QString name = rs.Field(QStringLiteral("property_name")).toString();
            const PropertyRow* row = Find_Property(name);
            // Names the list does not know are skipped, so a database with other settings in it
            // still loads.
            if (!row || !loadsFrom(row->load, which))
                continue;
            setMirror(*row, rs.Field(QStringLiteral("value_long")), rs.Field(QStringLiteral("value_string")).toString(),
                      which, album);
        }
        return true;
    } catch (const LoadFailure&) {
        // The first value a mirror refuses ends the load: rows read before it keep their new
        // values, and later ones are not reached.
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

void Load_Application_Properties()
{
    // The result is dropped: after a failure the variables not reached keep the values they had.
    Load_Properties(gdbMain, Load::Main);
}

bool Load_Album_Properties(dao::Database& album, AlbumProperties& settings)
{
    // The defaults go in first, so settings the album lacks, or that a failed load does not reach,
    // hold their default values.
    resetAlbumMirrors(settings);
    return Load_Properties(album, Load::Album, &settings);
}

bool Set_Application_Property(const QString& name, const QVariant& value, dao::Database& db)
{
    try {
        // The name is matched without regard to case, and the lowest rowid is taken when it occurs
        // more than once. Updating by that rowid changes just this one row.
        const QVariant found = db.Scalar(
            QStringLiteral("SELECT rowid FROM application_property WHERE property_name = ? COLLATE NOCASE "
                           "ORDER BY rowid LIMIT 1"),
            {name});
        if (!found.isValid() || found.isNull())
            return false;
        const PropertyRow* row = Find_Property(name);
        if (!row)
            return false;  // the row was found under another spelling: nothing to write
        QVariant stored;
        QString column;
        if (row->column == Column::Long) {
            const auto v = longValue(value);
            if (!v)
                return false;
            stored = *v;
            column = QStringLiteral("value_long");
        } else {
            const QString text = stringValue(value);
            // Text over the limit is refused, not shortened.
            if (text.size() > kPropertyTextLength)
                return false;
            stored = text;
            column = QStringLiteral("value_string");
        }
        // A column name cannot be bound as a parameter, so it is put into the statement's text; it
        // is one of the two literals above.
        db.Execute(QStringLiteral("UPDATE application_property SET %1 = ? WHERE rowid = ?").arg(column),
                   {stored, found});
        return db.RecordsAffected() == 1;
    } catch (const std::exception&) {
        return false;
    }
}

bool Store_Application_Property(const QString& name, const QVariant& value, dao::Database& db)
{
    // This is also false when the row is missing; the steps below find out whether that was the
    // reason.
    if (Set_Application_Property(name, value, db))
        return true;
    const PropertyRow* row = Find_Property(name);
    if (!row)
        return false;
    try {
        const QVariant found = db.Scalar(
            QStringLiteral("SELECT COUNT(*) FROM application_property WHERE property_name = ? COLLATE NOCASE"), {name});
        if (found.toLongLong() != 0)
            return false;  // the row is there: the value itself could not be stored
        // The row goes in with its defaults, and the second call at the end writes the wanted
        // value with its usual checks. If that call refuses the value, the new row stays with its
        // defaults unless the caller rolls back.
        db.Execute(QStringLiteral("INSERT INTO application_property (property_cd, property_name, value_long, "
                                  "value_string, value_single) VALUES (?, ?, ?, ?, 0.0)"),
                   {row->property_cd, QString::fromLatin1(row->property_name), row->value_long,
                    QString::fromLatin1(row->value_string)});
    } catch (const std::exception&) {
        return false;
    }
    return Set_Application_Property(name, value, db);
}

bool Store_Application_Properties(const Settings& settings, dao::Database& db)
{
    try {
        // A savepoint can be opened inside a running transaction as well as outside one, so the
        // caller may already have begun one.
        db.Execute(QStringLiteral("SAVEPOINT store_settings"));
    } catch (const std::exception&) {
        return false;  // no database open, or one that cannot write
    }
    // all_of stops at the first setting that fails; an empty list counts as stored.
    const bool stored = std::all_of(settings.begin(), settings.end(), [&db](const auto& setting) {
        return Store_Application_Property(setting.first, setting.second, db);
    });
    try {
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so the RELEASE must follow
        // in either case.
        if (!stored)
            db.Execute(QStringLiteral("ROLLBACK TO store_settings"));
        db.Execute(QStringLiteral("RELEASE store_settings"));
        return stored;
    } catch (const std::exception&) {
        return false;
    }
}

bool Store_Settings(const Settings& settings, dao::Database& db, const QString& caption)
{
    if (Store_Application_Properties(settings, db))
        return true;
    Msg_Box(QStringLiteral("The setting could not be saved; it stays as it was."), 48, caption);
    return false;
}

bool Store_Setting(const QString& name, const QVariant& value, dao::Database& db, const QString& caption)
{
    return Store_Settings({{name, value}}, db, caption);
}

bool Store_Settings_Logged(const Settings& settings, dao::Database& db, const char* where)
{
    if (Store_Application_Properties(settings, db))
        return true;
    // The log gets the names of the settings but not their values, which can be passwords.
    QStringList keys;
    for (const auto& setting : settings)
        keys << setting.first;
    qWarning().noquote() << where << "- settings not saved:" << keys.join(QStringLiteral(", "));
    return false;
}

QString Ask_Album_Title(dao::Database& album, AlbumProperties& settings)
{
    // The present title is what the caller gets back after Cancel, a failed store or an exception.
    QString title = settings.albumTitle;
    try {
        cFrmInput& input = sharedInput();
        // The input window is shared, so its options are set again before Start; one left out
        // could still hold what an earlier question set.
        input.setReturnValue(QString());
        input.setMaxLength(50);
        input.setPrompt(QStringLiteral("Enter Album Title:"));
        input.setCaption(QStringLiteral("Album Title"));
        input.setDefault(QString());
        input.setIconName(QStringLiteral("Snapshot"));
        input.setIsPassword(false);
        input.Start();
        if (!input.CancelClicked()) {
            const QString entered = input.ReturnValue();
            // The title in memory changes only once the database has taken the new one, so the two
            // stay alike.
            if (Store_Setting(QStringLiteral("AlbumTitle"), entered, album, QStringLiteral("Album Title"))) {
                settings.albumTitle = entered;
                title = entered;
            }
        }
    } catch (const std::exception& e) {
        qWarning().noquote() << "Album title not asked:" << e.what();
    }
    return title;
}
