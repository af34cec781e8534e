#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPagedPaintDevice;

// One print job: the layout, where it goes and how many copies, the texts the
// program filled into named objects (kept so a job can be checked without paper),
// and the painter routine that draws the pages onto the printer.
struct PrintJob {
    QString layout;
    QString printer; // empty: the system's default printer
    int copies = 1;
    QMap<QString, QString> texts;
    std::function<bool(QPagedPaintDevice &)> render;
};

// Everything the program asks of the person at the screen or of the desktop goes
// through this one service: message and confirm dialogs, the plain error box, file
// and folder choosers, opening a written file, starting another program and
// sending a print job. The application installs the real service at start; tests
// install a scripted one so that no test ever waits on a window or needs a printer.
class Desktop {
public:
    // AskYesNo's answers.
    enum Answer { Cancel = 2, Yes = 6, No = 7 };

    virtual ~Desktop();

    virtual void message(const QString &title, const QString &text) = 0;
    virtual int confirm(const QString &title, const QString &text) = 0;
    // The plain error box: the system's own error text with an OK button.
    virtual void error(const QString &text) = 0;

    virtual QString openFileName(const QString &caption, const QString &folder,
                                 const QString &filter) = 0;
    virtual QString saveFileName(const QString &caption, const QString &folder,
                                 const QString &filter) = 0;
    virtual QString existingFolder(const QString &caption, const QString &folder) = 0;

    virtual bool openWithDesktop(const QString &path) = 0;
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;
    virtual bool print(const PrintJob &job) = 0;
    // The names of the printers installed on the machine; none is a normal case.
    virtual QStringList printerNames() = 0;

    static Desktop &instance();
    // Replaces the service and hands back the previous one.
    static std::unique_ptr<Desktop> install(std::unique_ptr<Desktop> service);
};

// The real service on widgets, a printer and the desktop.
std::unique_ptr<Desktop> makeWidgetDesktop();

// The program's message box (one confirming button) and its yes/no question, through
// the installed service: AskYesNo gives Desktop::Yes, No, or Cancel when the box was
// closed without an answer. A message given no title takes the title of the form on
// top (the program's name when there is none).
void ShowMsg(const QString &title, const QString &text);
int AskYesNo(const QString &title, const QString &text);
