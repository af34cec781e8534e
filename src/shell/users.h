#pragma once

#include "core/TemplateBig.h"
#include "shell/users_store.h"

#include <QByteArray>
#include <QString>

class PictureLabel;
class QLabel;
class QLineEdit;
class QRadioButton;
class StripedGrid;

// The users form: a manager adds, changes and deletes the program's users, each
// with a login name, a password, a type and a photo. The rules live in UsersStore;
// the password box is empty whenever a user is shown, and a password typed there
// is only ever handed to the store to be hashed.
class Tfr_Users : public Tfr_TemplateBig {
    Q_OBJECT
public:
    explicit Tfr_Users(QWidget *parent = nullptr);

    // "Insert" or "Edit": whether a save adds a user or changes the selected one.
    QString Mode;

    QLineEdit *ed_code = nullptr;
    QLineEdit *ed_name = nullptr;
    QLineEdit *ed_user = nullptr;
    QLineEdit *ed_pass = nullptr;
    QRadioButton *rb_addi = nullptr;
    QRadioButton *rb_manager = nullptr;
    QLabel *img_pic = nullptr;
    StripedGrid *DBGrid1 = nullptr;

    // Puts the next user code into ed_code.
    void ProposeUserCode();
    void btn_newClick();
    // Shows the user of the grid's row in the boxes (Edit).
    void SelectUser(int row);
    void btn_sabtClick();
    void btn_delClick();
    void btn_printClick();
    // Asks for a picture file and shows it.
    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    void FormShow() override;
    void printDesign() override;

private:
    void refreshList();
    void showPhoto(const QByteArray &jpeg);

    PhotoChange m_photoChange = PhotoChange::Keep;
    QByteArray m_photo;
};
