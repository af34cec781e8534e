#pragma once

#include "core/formframe.h"

class QMenu;

// The frame of the wide and the narrow forms: FormFrame plus the settings pop-up that
// the title bar's left picture offers. Its entries call the virtual commands below,
// which do nothing here; a derived form overrides the ones it offers and hides the
// menu entries of the others (a hidden entry's key does nothing either). Derived forms
// bind their keys here rather than adding a second action with the same key.
class DialogFrame : public FormFrame {
    Q_OBJECT
public:
    QMenu *menu_Setting = nullptr;
    QAction *N1 = nullptr; // print design, Ctrl+Alt+P
    QAction *N2 = nullptr; // send to the spreadsheet, Ctrl+E
    QAction *N4 = nullptr; // separator
    QAction *N5 = nullptr; // the help-page list, F1

    // Where the settings pop-up opens: below and to the right of the button.
    QPoint settingMenuPoint() const;

public slots:
    void btn_settingClick();

protected:
    DialogFrame(const QSize &clientSize, const QString &iconName, QWidget *parent);

    virtual void printDesign() {}
    virtual void exportToExcel() {}
    virtual void showHelp() {}
};
