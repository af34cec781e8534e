/*
 * Sets up the manager's account on the first run: name, password and picture are gathered in one
 * dialog and written to user 1. SelectAvatar() keeps the large picture and PicturePath in step,
 * and Save() later turns the file at that path into the stored photo. Save() checks the password,
 * asks for confirmation, converts the picture and then writes the user and the first-run flag in
 * one transaction. The dialog is accepted after a successful write, which is what the start-up
 * takes as done.
 */
#include "shell/select_user.h"

#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/keyboard.h"
#include "core/paths.h"
#include "core/Utility.h"
#include "shell/avatars.h"
#include "shell/login_pictures.h"
#include "shell/startup_forms.h"
#include "shell/users_store.h"

#include <QAction>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

constexpr int SelectedSize = 150;
constexpr int AvatarSize = 46;

// The longer side becomes size and the proportions stay: a 600 by 300 image with size 150 comes
// out as 150 by 75.
QPixmap shownPicture(const QImage &image, int size)
{
    return QPixmap::fromImage(
        image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace

Tfr_select_user::Tfr_select_user(QWidget *parent)
    : ShapedForm(QStringLiteral("fr_select_user"), QSize(680, 430), parent)
{
    // A new program folder has no avatars yet; the program draws its own.
    EnsureAvatarFiles();

    // Escape and the ✕ button both end in reject(), so RunFirstRunAdministrator() returns false
    // for either.
    auto *close = new QAction(this);
    close->setObjectName(QStringLiteral("act_close"));
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(close, &QAction::triggered, this, &QDialog::reject);
    addAction(close);

    auto *terminate = new QToolButton(this);
    terminate->setObjectName(QStringLiteral("btn_terminate"));
    terminate->setAutoRaise(true);
    terminate->setText(QStringLiteral("✕"));
    terminate->setStyleSheet(QStringLiteral("color: white; font-size: 16px;"));
    connect(terminate, &QToolButton::clicked, this, &QDialog::reject);

    m_userName = new QLineEdit(QStringLiteral("مدير"), this);
    m_userName->setObjectName(QStringLiteral("ed_UserName"));
    m_userName->setMaxLength(150);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("ed_password"));
    m_password->setEchoMode(QLineEdit::Password);
    setLatinInput(m_userName);
    // Enter in the name box moves on to the password, and Enter in the password box starts the
    // save.
    connect(m_userName, &QLineEdit::returnPressed, m_password, [this] { m_password->setFocus(); });
    connect(m_password, &QLineEdit::returnPressed, this, &Tfr_select_user::Save);

    auto *save = new PictureLabel(this);
    save->setObjectName(QStringLiteral("Image2"));
    save->setPixmap(savePicture(QSize(56, 56)));
    connect(save, &PictureLabel::clicked, this, &Tfr_select_user::Save);

    m_selected = new PictureLabel(this);
    m_selected->setObjectName(QStringLiteral("img_select"));
    m_selected->setCursor(Qt::ArrowCursor);
    m_selected->setFixedSize(SelectedSize, SelectedSize);
    m_selected->setScaledContents(true);
    m_selected->setStyleSheet(QStringLiteral("border: 3px solid #c9a24d; border-radius: 6px;"));
    // If this file cannot be read, a placeholder is drawn while PicturePath still names it. When
    // the file does not exist at all, pictureBytes() hands back no photo and the save goes on
    // without one.
    PicturePath = AvatarPath(1);
    // What is shown is what the save stores.
    const QImage first(PicturePath);
    m_selected->setPixmap(first.isNull() ? placeholderPicture(QSize(SelectedSize, SelectedSize))
                                         : shownPicture(first, SelectedSize));

    auto *chooseFile = new PictureLabel(this);
    chooseFile->setObjectName(QStringLiteral("img_pic"));
    chooseFile->setPixmap(chooseFilePicture(QSize(40, 40)));
    // 12 has to stay AvatarCount + 1, the value for which SelectAvatar() opens the file dialog; a
    // change in the number of avatars must be followed here.
    connect(chooseFile, &PictureLabel::clicked, this, [this] { SelectAvatar(12); });

    auto *fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *nameLabel = new QLabel(QStringLiteral("نام کاربر :"), this);
    auto *passwordLabel = new QLabel(QStringLiteral("کلمه عبور :"), this);
    for (QLabel *label : {nameLabel, passwordLabel})
        label->setStyleSheet(QStringLiteral("color: white;"));
    fields->addRow(nameLabel, m_userName);
    fields->addRow(passwordLabel, m_password);
    auto *fieldColumn = new QVBoxLayout;
    fieldColumn->addStretch();
    fieldColumn->addLayout(fields);
    fieldColumn->addSpacing(12);
    fieldColumn->addWidget(save, 0, Qt::AlignHCenter);
    fieldColumn->addStretch();

    auto *pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(m_selected, 0, Qt::AlignHCenter);
    pictureColumn->addWidget(chooseFile, 0, Qt::AlignHCenter);

    auto *middle = new QHBoxLayout;
    middle->addLayout(fieldColumn, 1);
    middle->addSpacing(24);
    middle->addLayout(pictureColumn);

    auto *avatars = new QHBoxLayout;
    avatars->setSpacing(8);
    for (int n = 1; n <= AvatarCount; ++n) {
        auto *avatar = new PictureLabel(this);
        avatar->setObjectName(QStringLiteral("img_%1").arg(n));
        avatar->setFixedSize(AvatarSize, AvatarSize);
        avatar->setScaledContents(true);
        // An avatar file that cannot be read is drawn for the strip alone. Choosing it still goes
        // through the file, so SelectAvatar() then reports the read error.
        const QImage image(AvatarPath(n));
        avatar->setPixmap(shownPicture(image.isNull() ? DrawAvatar(n) : image, AvatarSize));
        connect(avatar, &PictureLabel::clicked, this, [this, n] { SelectAvatar(n); });
        avatars->addWidget(avatar);
    }

    auto *top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(terminate);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 14, 28, 24);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addSpacing(12);
    layout->addLayout(avatars);

    // The name is already filled in, so typing starts at the password.
    m_password->setFocus();
}

void Tfr_select_user::SelectAvatar(int n)
{
    QString path;
    if (n >= 1 && n <= AvatarCount) {
        // Without the folder, one message about it replaces a read error for the single avatar
        // file.
        if (!QFileInfo(ProgramPath(QStringLiteral("NarvekIcon"))).isDir()) {
            ShowMsg(QStringLiteral("اخطار"), QStringLiteral("پوشه NarvekIcon موجود نمي باشد"));
            return;
        }
        path = AvatarPath(n);
    } else if (n == AvatarCount + 1) {
        path = Desktop::instance().openFileName(QString(), ProgramFolder(),
                                                QStringLiteral("JPEG Fils (*.jpg);;"
                                                               "BMP Files (*.bmp)"));
        if (path.isEmpty())
            return;
    } else {
        return;
    }
    // The image is read before anything changes, so a failure leaves both the shown picture and
    // PicturePath at the previous choice. The reader is kept for its error text.
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        Desktop::instance().error(path + QStringLiteral(": ") + reader.errorString());
        return;
    }
    m_selected->setPixmap(shownPicture(image, SelectedSize));
    PicturePath = path;
}

// Three outcomes: no file at the path gives a null array with ok true, a converted file gives its
// JPEG bytes, and a failed conversion is reported here and sets ok to false. The caller has to
// look at ok, since an empty array alone does not tell the first case from the last.
QByteArray Tfr_select_user::pictureBytes(bool &ok) const
{
    ok = true;
    if (!QFileInfo(PicturePath).isFile())
        return {};
    QString error;
    const QByteArray jpeg = photoFileAsJpeg(PicturePath, &error);
    if (jpeg.isEmpty()) {
        Desktop::instance().error(error);
        ok = false;
    }
    return jpeg;
}

void Tfr_select_user::writeAdministrator(const QString &hash, const QByteArray &photo) const
{
    const QSqlDatabase db = Tfr_dm::instance().connection();
    Transaction transaction(db);
    const QString name = m_userName->text();
    // A null photo means there is no picture to store, so User06 is left out and a photo already
    // in the row stays.
    QSqlQuery updated =
        photo.isNull() ? sqlExec(db,
                                 QStringLiteral("UPDATE BUsers SET User02 = :p1, User04 = :p2"
                                                " WHERE User01 = 1"),
                                 {{"p1", name}, {"p2", hash}})
                       : sqlExec(db,
                                 QStringLiteral("UPDATE BUsers SET User02 = :p1, User04 = :p2,"
                                                " User06 = :p3 WHERE User01 = 1"),
                                 {{"p1", name}, {"p2", hash}, {"p3", photo}});
    // No row touched means user 1 does not exist. The insert then gives an absent photo as a NULL
    // typed as bytes, so the parameter keeps its binary type.
    if (updated.numRowsAffected() == 0) {
        // A database that lost its manager gets him back, as a new database has him.
        sqlExec(db,
                QStringLiteral("INSERT INTO BUsers (User01, User02, User03, User04, User05,"
                               " User06) VALUES (1, :p1, :p2, :p3, 1, :p4)"),
                {{"p1", name},
                 {"p2", QStringLiteral("admin")},
                 {"p3", hash},
                 {"p4", photo.isNull() ? QVariant(QMetaType(QMetaType::QByteArray)) : photo}});
    }
    // Tanz61 is what the start-up reads to decide whether to show this form; the MIN picks one
    // settings row should there be several.
    const QString flag = QStringLiteral(
        "UPDATE BTanzimat SET Tanz61 = :p1 WHERE Tanz01 = (SELECT MIN(Tanz01) FROM BTanzimat)");
    // Throwing here leaves before the commit, so the manager is not committed without the flag
    // that ends the first run.
    if (sqlExec(db, flag, {{"p1", true}}).numRowsAffected() != 1)
        throw DbError(QStringLiteral("The settings row is missing"), flag);
    transaction.commit();
}

void Tfr_select_user::Save()
{
    // The login refuses an empty password, so one would lock the manager out.
    if (m_password->text().isEmpty()) {
        ShowMsg(QStringLiteral("پيام"), QStringLiteral("لطفا رمز عبور را وارد نمائيد"));
        m_password->setFocus();
        return;
    }
    if (AskYesNo(QStringLiteral("پيام"),
                 QStringLiteral("از ثبت نام کاربري و رمز عبور اطمينان داريد ؟؟")) != Desktop::Yes)
        return;
    // The picture is converted before the database is touched. pictureBytes() has already told the
    // user what failed, so this returns without a second message.
    bool pictureOk = false;
    const QByteArray photo = pictureBytes(pictureOk);
    if (!pictureOk)
        return;
    // Hashing is inside the try as well, so a failure there is shown like a database error. After
    // either one the form stays open with its input for another attempt.
    try {
        writeAdministrator(HashPassword(m_password->text()), photo);
    } catch (const DbError &e) {
        Desktop::instance().error(e.message());
        return;
    } catch (const std::exception &e) {
        Desktop::instance().error(QString::fromUtf8(e.what()));
        return;
    }
    accept();
}

bool RunFirstRunAdministrator(QWidget *owner)
{
    Tfr_select_user form(owner);
    return form.exec() == QDialog::Accepted;
}
