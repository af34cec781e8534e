/*
 * Shows the users as a carousel of photos and logs in the one who is picked. Two panels share one
 * rectangle, and one of them is hidden while the other shows. The constructor builds both, reads
 * the users, hands their number to the carousel and draws the first page. A user's code travels as
 * the "tag" property of his photo: ShowUserPage sets it on the slot, ChooseUser copies it to the
 * password panel, and login reads it back for LogUserIn.
 */
#include "shell/login_user.h"

#include "core/db/errors.h"
#include "core/desktop.h"
#include "shell/login_pictures.h"
#include "shell/startup_forms.h"

#include <QAction>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <stdexcept>

namespace {

constexpr QSize FormSize(700, 420);
// Both panels use this rectangle, so switching between them moves nothing else on the form.
constexpr QRect PanelRect(20, 70, 660, 300);
// Inside a slot: the frame, the photo on it, the name under it.
constexpr int SlotWidth = 170;
constexpr QRect FrameRect(0, 10, SlotWidth, 200);
// Leaves 12 pixels of the frame on every side: 12 + 146 + 12 = 170 across, and 22 to 198 inside
// the frame's 10 to 210 down.
constexpr QRect PhotoRect(12, 22, SlotWidth - 24, 176);
constexpr QRect NameRect(0, 218, SlotWidth, 32);
constexpr QSize ArrowSize(44, 44);

// Kept in a function so that it is built on first use; a handler can be installed before any form
// exists and is shared by all of them.
Tfr_login_user::RestoreHandler &restoreHandler()
{
    static Tfr_login_user::RestoreHandler handler;
    return handler;
}

QPushButton *transparentButton(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFlat(true);
    // A push button in a dialog is otherwise a candidate for Enter, so Enter in the password box
    // could also press one of these. Refusing focus below keeps the typing in the box when a
    // button is clicked.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    button->setGeometry(geometry);
    return button;
}

QLabel *pictureLabel(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    return label;
}

// A photo as stored; a picture in another format than JPEG is shown all the same.
QPixmap photoPixmap(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    // Bytes that cannot be decoded give a null pixmap, just as an empty photo does, so the slot
    // shows its frame alone.
    return QPixmap::fromImage(QImage::fromData(bytes));
}

} // namespace

std::array<QWidget *, 4> Tfr_login_user::Slot::parts() const
{
    return {frame, photo, name, button};
}

// Install the handler before the form is built: the constructor decides once whether the restore
// button is enabled. The click tests the handler again, so removing it while a form is open is
// harmless to that click.
void Tfr_login_user::setRestoreHandler(RestoreHandler handler)
{
    restoreHandler() = std::move(handler);
}

Tfr_login_user::Tfr_login_user(QWidget *parent)
    : ShapedForm(QStringLiteral("fr_login_user"), FormSize, parent)
{

    m_close = new QAction(this);
    m_close->setObjectName(QStringLiteral("act_close"));
    m_close->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(m_close, &QAction::triggered, this, &Tfr_login_user::escape);
    addAction(m_close);

    auto *closeButton = transparentButton(this, QStringLiteral("SpeedButton1"),
                                          QRect(FormSize.width() - 52, 16, 32, 32));
    closeButton->setText(QStringLiteral("✕"));
    // Appended to the common style, because setting a style sheet replaces the former one and
    // would lose the transparent background.
    closeButton->setStyleSheet(closeButton->styleSheet() +
                               QStringLiteral("color: white; font-size: 16px;"));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *restore = transparentButton(this, QStringLiteral("SpeedButton2"),
                                      QRect(FormSize.width() - 92, 16, 32, 32));
    restore->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    restore->setEnabled(bool(restoreHandler()));
    connect(restore, &QPushButton::clicked, this, [this] {
        if (restoreHandler())
            restoreHandler()(*this);
    });

    // The label stays hidden; ShowUserPage merely keeps its text at the current page number.
    m_pageLabel = new QLabel(QStringLiteral("1"), this);
    m_pageLabel->setObjectName(QStringLiteral("lbl_count"));
    m_pageLabel->hide();

    buildCarousel();
    buildPasswordPanel();

    // On a DbError the form is still complete but has no users, and usersLoaded tells RunLogin not
    // to show it. Other exceptions leave the constructor.
    try {
        m_users = ReadLoginUsers();
        m_loaded = true;
    } catch (const DbError &e) {
        Desktop::instance().error(e.message());
    }
    m_carousel = UserCarousel(int(m_users.size()));
    // Must come after both build methods and the new carousel, since it touches the page label,
    // the arrows and every slot.
    ShowUserPage(UserCarousel::FirstPage);
}

void Tfr_login_user::buildCarousel()
{
    m_carouselPanel = new QFrame(this);
    m_carouselPanel->setObjectName(QStringLiteral("pnl_show_user"));
    m_carouselPanel->setGeometry(PanelRect);
    // The slots run from left to right whatever the program's direction.
    m_carouselPanel->setLayoutDirection(Qt::LeftToRight);

    // The frame's middle is (10 + 209) / 2 = 109 in whole numbers, so the 44 pixel arrows start at
    // 87.
    const int arrowTop = FrameRect.center().y() - ArrowSize.height() / 2;
    const QRect leftRect(QPoint(0, arrowTop), ArrowSize);
    const QRect rightRect(QPoint(PanelRect.width() - ArrowSize.width(), arrowTop), ArrowSize);
    m_leftArrow = pictureLabel(m_carouselPanel, QStringLiteral("img_left"), leftRect);
    m_leftArrow->setPixmap(arrowPicture(false, ArrowSize));
    m_rightArrow = pictureLabel(m_carouselPanel, QStringLiteral("img_right"), rightRect);
    m_rightArrow->setPixmap(arrowPicture(true, ArrowSize));
    // Siblings created later lie on top, so the buttons receive the clicks while the arrow
    // pictures show through them. The slots below depend on the same order.
    m_leftButton = transparentButton(m_carouselPanel, QStringLiteral("btn_left"), leftRect);
    m_rightButton = transparentButton(m_carouselPanel, QStringLiteral("btn_right"), rightRect);
    connect(m_leftButton, &QPushButton::clicked, this,
            [this] { ShowUserPage(UserCarousel::PreviousPage); });
    connect(m_rightButton, &QPushButton::clicked, this,
            [this] { ShowUserPage(UserCarousel::NextPage); });

    // What the arrows and slots leave is shared by four gaps: (660 - 88 - 510) / 4 = 15, remainder
    // dropped. The slots then start at 59, 244 and 429.
    const int gap = (PanelRect.width() - 2 * ArrowSize.width() - 3 * SlotWidth) / 4;
    const QPixmap frame = photoFramePicture(FrameRect.size());
    for (int i = 0; i < UserCarousel::SlotCount; ++i) {
        const QPoint origin(ArrowSize.width() + gap + i * (SlotWidth + gap), 0);
        const QString n = QString::number(i + 1);
        Slot &slot = m_slots[std::size_t(i)];
        slot.frame = pictureLabel(m_carouselPanel, QStringLiteral("img_pic") + n,
                                  FrameRect.translated(origin));
        slot.frame->setPixmap(frame);
        slot.photo = pictureLabel(m_carouselPanel, QStringLiteral("pic_user") + n,
                                  PhotoRect.translated(origin));
        slot.photo->setScaledContents(true);
        slot.name = pictureLabel(m_carouselPanel, QStringLiteral("lbl_username") + n,
                                 NameRect.translated(origin));
        slot.name->setAlignment(Qt::AlignCenter);
        slot.name->setStyleSheet(QStringLiteral("color: white; font-size: 14px;"));
        slot.button = transparentButton(m_carouselPanel, QStringLiteral("btn_") + n,
                                        PhotoRect.translated(origin));
        // The index is captured by value, one copy per button; ChooseUser counts slots from 1, so
        // the third button passes 3.
        connect(slot.button, &QPushButton::clicked, this, [this, i] { ChooseUser(i + 1); });
    }
}

void Tfr_login_user::buildPasswordPanel()
{
    m_passwordPanel = new QFrame(this);
    m_passwordPanel->setObjectName(QStringLiteral("pnl_select_user"));
    m_passwordPanel->setGeometry(PanelRect);
    m_passwordPanel->hide();

    // The chosen photo on the right, the password box beside it.
    const QPoint photoAt(PanelRect.width() - SlotWidth - 70, 0);
    auto *frame = pictureLabel(m_passwordPanel, QString(), FrameRect.translated(photoAt));
    frame->setPixmap(photoFramePicture(FrameRect.size()));
    m_chosenPhoto = pictureLabel(m_passwordPanel, QStringLiteral("img_select_user"),
                                 PhotoRect.translated(photoAt));
    m_chosenPhoto->setScaledContents(true);
    m_chosenName = pictureLabel(m_passwordPanel, QStringLiteral("lbl_select_user"),
                                NameRect.translated(photoAt));
    m_chosenName->setAlignment(Qt::AlignCenter);
    m_chosenName->setStyleSheet(QStringLiteral("color: white; font-size: 14px;"));

    const QRect box(120, 95, 260, 34);
    m_password = new QLineEdit(m_passwordPanel);
    m_password->setObjectName(QStringLiteral("ed_password"));
    m_password->setEchoMode(QLineEdit::Password);
    // Character 42 is the asterisk, shown for each typed character.
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    m_password->setGeometry(box);
    connect(m_password, &QLineEdit::returnPressed, this, &Tfr_login_user::login);

    const QRect lockRect(box.left() - 56, box.top() - 8, 48, 48);
    auto *lock = pictureLabel(m_passwordPanel, QStringLiteral("img_lock"), lockRect);
    lock->setPixmap(lockPicture(false, lockRect.size()));
    // Same place as the gold lock and created after it, so showing this label covers that one and
    // hiding it brings it back.
    m_lockError = pictureLabel(m_passwordPanel, QStringLiteral("img_lock_error"), lockRect);
    m_lockError->setPixmap(lockPicture(true, lockRect.size()));
    m_lockError->hide();
}

void Tfr_login_user::keyPressEvent(QKeyEvent *event)
{
    // Esc reaches here instead of the action while the window is not the active one.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_close->trigger();
        // Passing Esc on would let QDialog's own handling close the form even from the password
        // panel.
        return;
    }
    ShapedForm::keyPressEvent(event);
}

void Tfr_login_user::ShowUserPage(int kind)
{
    // A next or previous step that the carousel refuses leaves the page untouched. FirstPage goes
    // straight to the redraw, which the constructor needs for its new carousel.
    if (kind != UserCarousel::FirstPage && !m_carousel.ShowUserPage(kind))
        return;
    m_pageLabel->setText(QString::number(m_carousel.page()));
    m_leftArrow->setVisible(m_carousel.leftArrowVisible());
    m_leftButton->setVisible(m_carousel.leftArrowVisible());
    m_rightArrow->setVisible(m_carousel.rightArrowVisible());
    m_rightButton->setVisible(m_carousel.rightArrowVisible());
    for (int i = 0; i < UserCarousel::SlotCount; ++i) {
        const Slot &slot = m_slots[std::size_t(i)];
        const int user = m_carousel.userAt(i + 1);
        const bool shown = user >= 0;
        for (QWidget *part : slot.parts())
            part->setVisible(shown);
        // An unused slot is only hidden and keeps its old photo, name and tag, which is why
        // ChooseUser asks the carousel again.
        if (!shown)
            continue;
        const LoginCandidate &candidate = m_users.at(user);
        slot.photo->setPixmap(photoPixmap(candidate.photo));
        slot.photo->setProperty("tag", candidate.code);
        slot.name->setText(candidate.name);
    }
}

void Tfr_login_user::ChooseUser(int slot)
{
    if (slot < 1 || slot > UserCarousel::SlotCount || m_carousel.userAt(slot) < 0)
        return;
    const Slot &chosen = m_slots[std::size_t(slot - 1)];
    // Copied from the slot's labels, so the password panel gets exactly the user on display. The
    // tag must go along with the photo, as login knows the user by it alone.
    m_chosenPhoto->setPixmap(chosen.photo->pixmap());
    m_chosenPhoto->setProperty("tag", chosen.photo->property("tag"));
    m_chosenName->setText(chosen.name->text());
    m_carouselPanel->hide();
    m_passwordPanel->show();
    m_password->clear();
    m_lockError->hide();
    m_password->setFocus();
}

void Tfr_login_user::escape()
{
    // isHidden tells whether the panel itself was hidden, whatever the state of the form;
    // isVisible would also be false while the form is not on screen.
    if (m_passwordPanel->isHidden()) {
        reject();
        return;
    }
    // The carousel is not touched, so the same page comes back.
    m_passwordPanel->hide();
    m_carouselPanel->show();
}

void Tfr_login_user::login()
{
    LoginOutcome outcome = LoginOutcome::WrongPassword;
    try {
        // Both handlers below show the error and return, leaving the form open and the typed text
        // in place for another try.
        outcome = LogUserIn(m_chosenPhoto->property("tag").toInt(), m_password->text());
    } catch (const DbError &e) {
        Desktop::instance().error(e.message());
        return;
    } catch (const std::exception &e) {
        Desktop::instance().error(QString::fromUtf8(e.what()));
        return;
    }
    switch (outcome) {
    case LoginOutcome::EmptyPassword:
        ShowMsg(QStringLiteral("پيام"), QStringLiteral("رمز عبور را وارد نمائيد"));
        m_password->setFocus();
        return;
    case LoginOutcome::AuditFailed:
        // Without its audit row the login does not count; nothing is said.
        m_password->setFocus();
        return;
    case LoginOutcome::WrongPassword:
        // Stays up until a login succeeds or ChooseUser opens the panel again.
        m_lockError->show();
        m_lockError->raise();
        // The stars cannot be read or mended, so the next try starts from an empty box,
        // as on any login screen; a selection would be lost to the first arrow key.
        m_password->clear();
        m_password->setFocus();
        return;
    case LoginOutcome::LoggedIn:
        m_lockError->hide();
        accept();
        return;
    }
}

// False means either that the users could not be read or that the form was closed without a login.
// The form lives only for this call; the logged-in user remains in Tfr_dm.
bool RunLogin(QWidget *owner, const QString &sqlServer, const QString &sqlLogin,
              const QString &sqlPassword)
{
    Tfr_login_user form(owner);
    if (!form.usersLoaded())
        return false;
    // Set before exec, because the restore handler is given the form and can be clicked as soon as
    // it is open.
    form.SqlServer = sqlServer;
    form.SqlLogin = sqlLogin;
    form.SqlPassword = sqlPassword;
    return form.exec() == QDialog::Accepted;
}
