#pragma once

// A small record window built the way the program's record windows are: caption and data
// labels, text boxes (one inside a frame), check and option buttons, a combo box, a tree, the
// rich text summary, the record toolbar with its 15 keys and one more, and a second toolbar.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QWidget>

inline const QStringList kRecordKeys = {"Close1", "kvx_print2", "ThumsUp", "ThumsDn", "Add3",
                                        "PenTip", "Delete", "First7", "Prev7", "Next7",
                                        "Last7", "Erase03", "Binoculr", "Binoculr_Start1",
                                        "Binoculr_Cancel1"};

struct RecordWindow {
    template <typename T>
    T* make(const QString& name, QWidget* parent = nullptr)
    {
        auto* w = new T(parent ? parent : &form);
        w->setObjectName(name);
        return w;
    }

    QToolBar* makeToolbar(const QString& name, const QStringList& keys)
    {
        auto* bar = make<QToolBar>(name);
        for (const QString& key : keys)
            bar->addAction(key)->setObjectName(key);
        return bar;
    }

    explicit RecordWindow(const QStringList& toolbarKeys = kRecordKeys + QStringList{"MAIL01B"})
    {
        Toolbar1 = makeToolbar("Toolbar1", toolbarKeys);
        Toolbar2 = makeToolbar("Toolbar2", {"Close1", "Add3"});
        Label_Title = make<QLabel>("Label_Title");
        LABELmixed = make<QLabel>("lAbEl1");
        Lbl_Date = make<QLabel>("Lbl_Date");
        Lbl = make<QLabel>("Lbl");
        txtTitle = make<QLineEdit>("txtTitle");
        Frame1 = make<QGroupBox>("Frame1");
        txtRemarks = make<QPlainTextEdit>("txtRemarks", Frame1);
        chkPrivate = make<QCheckBox>("chkPrivate", Frame1);
        optKind = make<QRadioButton>("optKind");
        cboType = make<QComboBox>("cboType");
        cboType->setEditable(true);
        tvwPages = make<QTreeWidget>("tvwPages");
        Rich_Details = make<QTextEdit>("Rich_Details");
        chkPrivate->setChecked(true);
    }

    QWidget form;
    QToolBar* Toolbar1;
    QToolBar* Toolbar2;
    QLabel* Label_Title;
    QLabel* LABELmixed;
    QLabel* Lbl_Date;
    QLabel* Lbl;
    QLineEdit* txtTitle;
    QGroupBox* Frame1;
    QPlainTextEdit* txtRemarks;
    QCheckBox* chkPrivate;
    QRadioButton* optKind;
    QComboBox* cboType;
    QTreeWidget* tvwPages;
    QTextEdit* Rich_Details;
};
