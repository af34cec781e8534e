#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;
class Tfr_main;

// The forms the start-up shows before the main window can be used. Each returns
// true when the user went through it (the administrator was saved, the user logged
// in) and false when the form was cancelled; either ends the program when false.
struct StartupForms {
    std::function<bool(QWidget *owner)> firstRun;
    std::function<bool(QWidget *owner, const QString &sqlServer, const QString &sqlLogin,
                       const QString &sqlPassword)>
        login;
};

// Said before the driver's text when the database cannot be opened at start.
inline const QString ConnectionFailedText = QStringLiteral("اتصال به بانک اطلاعاتي برقرار نشد.");

// How a start-up that ends the program ends it.
enum StartupExit {
    ExitCancelled = 0, // the user cancelled the first-run or the login form
    ExitFailed = 1,    // the database, the settings row or a form failed
};

// The start-up of the main window: Persian typing, the connection to the default
// fiscal year's database, the settings row, the first-run administrator, the
// login, the user's rights on the menu, the daily overview and the date panel, in
// that order. Returns the exit status when the program is to end, and nothing
// when the main window is ready for the user.
std::optional<int> runStartup(Tfr_main &window, const StartupForms &forms);
