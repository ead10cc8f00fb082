#pragma once

// `MDI_Project`: the program's MDI frame. It owns the status bar with its six panels by key,
// the shared image list `ImageList_Toolbar`, the common dialog, the mail service, the main
// menus and toolbar and the dialler's popup menu. One instance per run; every other window
// reaches it through `MDI_Project::instance()`.

#include <functional>
#include <memory>

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include "core/ImageList.h"
#include "mainwin/CommonDialog.h"
#include "mainwin/Frm_DataBaseAdmin.h"
#include "mainwin/MainWindowRules.h"
#include "mainwin/cMessage.h"
#include "platform/mail/MailService.h"

class AlbumSession;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QUrl;

class MDI_Project : public QMainWindow {
    Q_OBJECT

public:
    // What the main window hands to others or leaves to start-up; every member may stay empty.
    struct Hooks {
        // Shows the splash modally; it fills the image list. False when the program was ended.
        // Default: `frmSplash`.
        std::function<bool(MDI_Project&)> showSplash;
        // Opens a page in the browser (the help page). Default: the desktop's handler.
        std::function<void(const QUrl&)> openUrl;
        // Windows of other parts of the program, opened by the menu commands.
        std::function<void()> showAddressBook;
        std::function<void()> showPersonalInfo;
        std::function<void()> showSecurityOptions;
        std::function<void()> showAbout;
        // Shows the album window for the album just opened, handing it the album's session;
        // returns false when there is none to show.
        std::function<bool(std::unique_ptr<AlbumSession>)> showAlbumWindow;
    };

    explicit MDI_Project(QWidget* parent = nullptr);
    ~MDI_Project() override;

    static MDI_Project* instance();
    Hooks& hooks() { return m_hooks; }

    // The first show() loads the window (properties, first-run defaults, splash, geometry) and
    // shows it; the start-up step follows 300 ms later. Start() is show() telling whether the
    // load succeeded (false: the program was ended).
    bool Start();
    void setVisible(bool visible) override;

    // Status bar panels by key: "Comments", "Others", "Cords", "Files", "WriteUp", "Records".
    QLabel* Panel(const QString& key) const;
    void SetPanelText(const QString& key, const QString& text);
    QString PanelText(const QString& key) const;
    void Clear_StatusBar();

    ImageList& ImageList_Toolbar() { return m_images; }
    CommonDialog& CommonDialog1() { return m_commonDialog; }
    // The mail session and the message composed over it; every `cMessage` binds to these.
    MailService& MAPISession1() { return *m_mail; }
    MailMessages& MAPIMessages1() { return m_mailMessages; }
    void SetMailService(std::unique_ptr<MailService> service);
    // Hands one mail over through them without waiting; once the mail program took it, "Email .."
    // goes into "Comments" and `done(true)` runs; otherwise the user has been told why and
    // `done(false)` runs. False when that failure is known on return.
    bool Send_Mail(const MailDraft& draft, std::function<void(bool taken)> done = {});

    QToolBar* Toolbar1() const { return m_toolbar; }
    QMenu* mnuFile() const { return m_mnuFile; }
    QMenu* mnuAlbum() const { return m_mnuAlbum; }
    QMenu* mnuhelp() const { return m_mnuHelp; }
    QAction* mnuAddressBook() const { return m_mnuAddressBook; }
    QAction* mnuSoundFX() const { return m_mnuSoundFX; }
    QAction* action(const QString& name) const;  // menu items by their names ("mnuAlbum_New")

    // The dialler's popup `Mnu_Dialer_Main`: item 0 heads it, numbers are added after it.
    QMenu* Mnu_Dialer_Main() const { return m_mnuDialer; }
    void AddDialerNumber(const QString& number);
    void ClearDialerNumbers();
    // Shows the popup at a global position and returns the number picked ("0" for none).
    QString PopupDialer(const QPoint& globalPos);
    // The number of item `index` (0 the heading, which gives "0").
    QString Dialer_Click(int index) const;

    // MDI children. The child is deleted when it closes.
    QMdiArea* MdiArea() const { return m_mdi; }
    QMdiSubWindow* ShowChild(QWidget* child, bool maximised = false);

    // The album manager: loaded on demand, shown again by windows that closed it.
    Frm_DataBaseAdmin* AlbumManager();
    Frm_DataBaseAdmin* LoadedAlbumManager() const { return m_manager; }
    void ShowAlbumManager();
    // Closes the manager (which the user cannot).
    void UnloadAlbumManager();

    qint32 BackColor() const { return m_backColor; }
    void SetBackColor(qint32 classicColor);

    // Geometry in twips, as stored.
    mainwin::TwipsRect TwipsGeometry() const;
    void ApplyTwipsGeometry(const mainwin::TwipsRect& twips, bool maximised);

    void Fix_Misc_Info();
    void Build_Main_Toolbar();
    void RunCommand(mainwin::Command command);
    void Toolbar_ButtonClick(const QString& key);
    void OpenHelp();
    QString HelpFile() const { return m_helpFile; }

    // Ends the program at once (End_Program) and remembers it.
    void EndProgram(int exitCode);

    // Runs the start-up step now (the timer's tick).
    void Timer1_Timer();
    QTimer& Timer1() { return m_timer1; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createStatusBar();
    void connectSignals();
    void Form_Load();
    void First_Run_Setup();
    void Write_Default_Colors();
    void Form_Unload();
    void SoundFX_Click();
    void updateForActiveChild();

    Hooks m_hooks;
    QMdiArea* m_mdi = nullptr;
    QToolBar* m_toolbar = nullptr;
    QMenu* m_mnuFile = nullptr;
    QMenu* m_mnuAlbum = nullptr;
    QMenu* m_mnuHelp = nullptr;
    QMenu* m_mnuDialer = nullptr;
    QAction* m_mnuAddressBook = nullptr;
    QAction* m_mnuSoundFX = nullptr;
    QHash<QString, QAction*> m_actions;
    QList<QAction*> m_dialerItems;
    QHash<QString, QLabel*> m_panels;
    ImageList m_images;
    CommonDialog m_commonDialog;
    std::unique_ptr<MailService> m_mail;
    MailMessages m_mailMessages;
    QPointer<Frm_DataBaseAdmin> m_manager;
    QTimer m_timer1;
    QString m_helpFile;
    qint32 m_backColor = 0;
    bool m_ended = false;
    bool m_loaded = false;
};
