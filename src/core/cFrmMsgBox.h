#pragma once

// `cFrmMsgBox`: the settings of the message box and the code of its last answer. `Msg_Box` keeps
// one shared instance (`gcFrmMsgBox`) whose values persist between calls; `Start` opens a fresh
// `FrmMsgBox` window for each box. Runs on the user-interface thread only.

#include <QString>

#include "core/FrmMsgBox.h"

class ImageList;

class cFrmMsgBox {
public:
    cFrmMsgBox();  // runs RestoreDefaults

    bool MakeASound() const { return m_makeASound; }
    void setMakeASound(bool value) { m_makeASound = value; }
    // 0 left, 1 right, 2 centred; any other value is not applied.
    int PromptAlignment() const { return m_promptAlignment; }
    void setPromptAlignment(int value) { m_promptAlignment = value; }
    QString ImgListKeyForIcon() const { return m_iconKey; }
    void setImgListKeyForIcon(const QString& value) { m_iconKey = value; }
    // The shared image list of window icons; not owned. Null until the splash has filled it.
    ImageList* ImgList() const { return m_imgList; }
    void setImgList(ImageList* value) { m_imgList = value; }
    QString IconName() const { return m_iconName; }  // stored only
    void setIconName(const QString& value) { m_iconName = value; }
    QString WavFileName() const { return m_wavFileName; }
    void setWavFileName(const QString& value) { m_wavFileName = value; }
    int ButtonClicked() const { return m_buttonClicked; }
    void setButtonClicked(int value) { m_buttonClicked = value; }
    // Applies the row of the button-option table: buttons, icon key, close rule, sound.
    int ButtonOption() const { return m_buttonOption; }
    void setButtonOption(int value);
    // At most 150 characters; sets the prompt width.
    QString Prompt() const { return m_prompt; }
    void setPrompt(const QString& value);
    QString Caption() const { return m_caption; }
    void setCaption(const QString& value) { m_caption = value; }

    // Shows the box modally and stores the answer in ButtonClicked (0 when it was closed or could
    // not be shown).
    void Start();
    // Lays out the prompt, frame, buttons and window size of `window`.
    void Size_iT(FrmMsgBox& window) const;
    // Alignment 0, prompt width 3845, sound on, no sound file; the rest stays.
    void RestoreDefaults();

    // What the current option and prompt set up.
    int PromptWidth() const { return m_promptWidth; }
    bool AllowClose() const { return m_allowClose; }
    const MsgBoxButtons& ShownButtons() const { return m_show; }

private:
    void Set_Up_Box(FrmMsgBox& window) const;
    void Set_Default_Focus(FrmMsgBox& window) const;
    void Play_Box_Sound() const;

    bool m_makeASound = true;
    int m_promptAlignment = 0;
    QString m_iconKey;
    ImageList* m_imgList = nullptr;
    QString m_iconName;
    QString m_wavFileName;
    int m_buttonClicked = 0;
    int m_buttonOption = 0;
    QString m_prompt;
    QString m_caption;

    bool m_allowClose = true;
    int m_promptWidth = 3845;
    MsgBoxButtons m_show{};
};
