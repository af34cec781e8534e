#pragma once

#include "shell/startup.h"

#include <QMainWindow>

#include <optional>

class ClockWidget;
class GroupBar;
class QLabel;
class QMenu;
class Tfr_aboutus;
struct MenuItemDef;

// The main window: the menu and the group bar that open every business form, both
// gated by the logged-in user's rights, the date panel and the clocks. Its first
// showing runs the start-up (see startup.h).
class Tfr_main : public QMainWindow {
    Q_OBJECT
public:
    explicit Tfr_main(QWidget *parent = nullptr);
    ~Tfr_main() override;

    // The connection values of ServerName.txt, kept for the login's restore.
    QString SqlServer;
    QString SqlLogin;
    QString SqlPassword;

    // The forms of the start-up. With them set, the first showing of the window
    // runs the start-up and ends the program when it says so.
    void setStartupForms(StartupForms forms);
    // Runs the start-up now; the exit status when it ends the program.
    std::optional<int> FormShow();

    // Loads the logged-in user's rights from BUserTool into the data module.
    static void LoadUserRights();
    // Enables each gated item from the access right of its menu code. An item whose
    // form is not part of the program stays disabled whatever the right.
    void ApplyMenuRights();

    // The about box that the menu shows; owned by whoever made it.
    void setAboutBox(Tfr_aboutus *about) { m_about = about; }

    // Fills the date panel from today's date.
    void fillDatePanel();
    // The next resize puts the first clock up, whatever the window's state.
    void flagFirstClockResize() { m_firstResize = true; }

    // A menu item's action by its name ("N13"); null when there is none.
    QAction *menuItem(const QString &name) const;
    GroupBar *groupBar() const { return m_groupBar; }

protected:
    void showEvent(QShowEvent *event) override;
    // FormClose: once the start-up has let the user in, a close request runs the
    // exit sequence (exit_sequence.h) and is refused when it says to stay.
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildMenu();
    void buildGroupBar();
    QWidget *buildDatePanel();
    void runItem(const MenuItemDef &item);
    void openForm(const QString &form, int tag, const QStringList &pages = {});
    bool formsExist(const MenuItemDef &item) const;
    void chooseClock();

    StartupForms m_startupForms;
    bool m_runStartup = false;
    bool m_started = false;
    bool m_running = false;
    bool m_firstResize = false;
    Tfr_aboutus *m_about = nullptr;
    GroupBar *m_groupBar = nullptr;
    ClockWidget *m_clock1 = nullptr;
    ClockWidget *m_clock2 = nullptr;
    QWidget *m_datePicture = nullptr;
    QWidget *m_emblem = nullptr;
    QLabel *lbl_Year = nullptr;
    QLabel *lbl_Month = nullptr;
    QLabel *lbl_Day = nullptr;
    QLabel *lbl_DayFa = nullptr;
};
