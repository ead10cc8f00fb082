#pragma once

// The shared input box: `cFrmInput` holds the settings and results of the one-line prompt;
// `FrmInput` is its window, made fresh for every `Start`. Callers work on the shared instance
// `gcFrmInput` (see sharedInput()): set the properties, call Start, read CancelClicked and
// ReturnValue.

#include <QDialog>
#include <QString>
#include <QVariant>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class cFrmInput {
public:
    QString IconName() const { return m_iconName; }
    void setIconName(const QString& value) { m_iconName = value; }
    QString ReturnValue() const { return m_returnValue; }
    void setReturnValue(const QString& value) { m_returnValue = value; }
    bool IsPassword() const { return m_isPassword; }
    void setIsPassword(bool value) { m_isPassword = value; }
    bool CancelClicked() const { return m_cancelClicked; }
    void setCancelClicked(bool value) { m_cancelClicked = value; }
    short MaxLength() const { return m_maxLength; }
    void setMaxLength(short value) { m_maxLength = value; }
    QString Prompt() const { return m_prompt; }
    void setPrompt(const QString& value) { m_prompt = value; }
    QString Caption() const { return m_caption; }
    void setCaption(const QString& value) { m_caption = value; }
    QVariant Default() const { return m_default; }
    void setDefault(const QVariant& value) { m_default = value; }

    // Shows a new input window modally; CancelClicked and ReturnValue of gcFrmInput then hold
    // the result. Returns the text entered ("" after Cancel). A password entry's text is only
    // returned here: ReturnValue stays "", so the password is not kept after the call.
    QString Start();

private:
    QString m_iconName;
    QString m_returnValue;
    bool m_isPassword = false;
    bool m_cancelClicked = false;
    short m_maxLength = 0;
    QString m_prompt;
    QString m_caption;
    QVariant m_default;
};

// The shared instance gcFrmInput, created at its first use.
cFrmInput& sharedInput();

// The input window. Sizes follow the design in twips (15 to a pixel at 96 dpi).
class FrmInput : public QDialog {
    Q_OBJECT
public:
    explicit FrmInput(QWidget* parent = nullptr);

    void InitializeFrmInput(bool blnIsPassword, short intMaxLength, const QVariant& varDefault,
                            const QString& strCaption, const QString& strPrompt, const QString& strIconName);

    // Width of the entry in twips for a character limit.
    static int entryWidthTwips(int maxLength);

    QString enteredText() const;
    bool cancelled() const { return m_cancelled; }
    void wipe();

    QFrame* Frame1 = nullptr;
    QLabel* LblPrompt = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLineEdit* TxtInput = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    bool m_cancelled = false;
    bool m_programClose = false;
};
