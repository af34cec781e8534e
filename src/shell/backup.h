#pragma once

#include "core/TemplateSmall.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

// The backup form: a full backup of the open fiscal year into the path shown, in
// the folder of the settings or one the manager chooses, recorded in BBackup and in
// the activity audit.
class TFr_Backup : public Tfr_TemplateSmall {
    Q_OBJECT
public:
    explicit TFr_Backup(QWidget *parent = nullptr);

    QGroupBox *GroupBox1 = nullptr;
    QLineEdit *ed_FileNameBack = nullptr;
    QPushButton *btn_change_path = nullptr;
    QPushButton *btn_ok = nullptr;

    void btn_change_pathClick();
    void btn_okClick();

protected:
    void FormShow() override;
};
