#pragma once

#include "shell/login_store.h"
#include "shell/user_carousel.h"

#include "shell/shaped_form.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The login form: the users' photos three to a page with arrows between the pages;
// a click on a photo opens the password panel, Enter logs the user in (see LogUserIn)
// and closes the form. Esc on the password panel goes back to the same page; Esc on
// the photos, or the close button, closes the form without a login.
class Tfr_login_user : public ShapedForm {
    Q_OBJECT
public:
    explicit Tfr_login_user(QWidget *parent = nullptr);

    // The connection the database restore works with.
    QString SqlServer;
    QString SqlLogin;
    QString SqlPassword;

    // The restore command behind the form's restore button, which stays disabled
    // while no command is installed.
    using RestoreHandler = std::function<void(Tfr_login_user &form)>;
    static void setRestoreHandler(RestoreHandler handler);

    // False when the users could not be read (the reason has been shown).
    bool usersLoaded() const { return m_loaded; }

    // 1 the first page, 2 the next page, 3 the previous page.
    void ShowUserPage(int kind);
    // Opens the password panel for the user of a slot (1 to 3).
    void ChooseUser(int slot);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Slot {
        QLabel *frame = nullptr;
        QLabel *photo = nullptr;
        QLabel *name = nullptr;
        QPushButton *button = nullptr;
        std::array<QWidget *, 4> parts() const;
    };

    void buildCarousel();
    void buildPasswordPanel();
    void escape();
    void login();

    QList<LoginCandidate> m_users;
    bool m_loaded = false;
    UserCarousel m_carousel;
    std::array<Slot, UserCarousel::SlotCount> m_slots{};
    QFrame *m_carouselPanel = nullptr;
    QLabel *m_leftArrow = nullptr;
    QLabel *m_rightArrow = nullptr;
    QPushButton *m_leftButton = nullptr;
    QPushButton *m_rightButton = nullptr;
    QLabel *m_pageLabel = nullptr;
    QFrame *m_passwordPanel = nullptr;
    QLabel *m_chosenPhoto = nullptr;
    QLabel *m_chosenName = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_lockError = nullptr;
    QAction *m_close = nullptr;
};
