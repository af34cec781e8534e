#pragma once

#include "shell/shaped_form.h"

#include <QString>

class PictureLabel;
class QLineEdit;

// The first-run administrator form: on a new database the manager (user 1) gives
// the name shown under his photo, his password and a picture, one of the eleven
// avatars or a file of his own. Saving also records that the first run is done, so
// the form is shown once per database. Cancelling writes nothing.
class Tfr_select_user : public ShapedForm {
    Q_OBJECT
public:
    explicit Tfr_select_user(QWidget *parent = nullptr);

    // The picture the save stores; avatar 1 until another one is chosen.
    QString PicturePath;

    // n from 1 to 11 takes that avatar, 12 asks for a picture file. A picture that
    // cannot be loaded is reported and changes nothing.
    void SelectAvatar(int n);
    // Asks for confirmation, then writes the manager's row and the settings flag
    // together and closes the form.
    void Save();

private:
    QByteArray pictureBytes(bool &ok) const;
    void writeAdministrator(const QString &hash, const QByteArray &photo) const;

    QLineEdit *m_userName = nullptr;
    QLineEdit *m_password = nullptr;
    PictureLabel *m_selected = nullptr;
};
