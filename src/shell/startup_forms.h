#pragma once

class QString;
class QWidget;

// The two forms the start-up shows before the main window is usable.

// Shows the first-run administrator form modally. True when the manager's name,
// password and picture were saved (the settings row then says so); false when the
// form was cancelled, and then nothing was written.
bool RunFirstRunAdministrator(QWidget *owner);

// Shows the login form modally, handing it the server, login and password the
// database restore needs. True when a user logged in: Tfr_dm then holds his code,
// login name, type, login date and fiscal year.
bool RunLogin(QWidget *owner, const QString &sqlServer, const QString &sqlLogin,
              const QString &sqlPassword);
