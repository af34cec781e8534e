#pragma once

#include "core/TemplateSmall.h"

class QLineEdit;
class Tfr_login_user;

// Asks for the login name and password of a manager before the login form's
// restore: nobody is logged in yet, and a restore replaces every figure of the
// year.
class Tfr_manager_check : public Tfr_TemplateSmall {
    Q_OBJECT
public:
    explicit Tfr_manager_check(QWidget *parent = nullptr);

    QLineEdit *ed_login = nullptr;
    QLineEdit *ed_password = nullptr;
};

// The login form's restore command: the manager's check, the backup file, the
// question, then the restore over the open fiscal year's database, after which
// the main connection is open on the restored database.
void RestoreFromLogin(Tfr_login_user &form);
