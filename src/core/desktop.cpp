#include "core/desktop.h"

#include "core/MsgUn.h"
#include "core/YesNo.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QUrl>

namespace {

std::unique_ptr<Desktop> &slot()
{
    static std::unique_ptr<Desktop> service;
    return service;
}

// Whether the desktop has a program for the file's type. Where the freedesktop tools
// answer it, ask them: their opener reports success even when it finds no program.
// Elsewhere the system's own open reports that itself.
bool desktopHasOpener(const QString &path)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QMimeDatabase().mimeTypeForFile(path).name()});
    // Without the tools the opener is missing too.
    if (!query.waitForStarted(3000))
        return false;
    // A slow answer is no answer: let the opener try.
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return true;
    }
    return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
#else
    Q_UNUSED(path);
    return true;
#endif
}

// Qt's own file dialog, which speaks Persian and runs right to left with the program;
// a desktop's native one speaks the desktop's language.
constexpr QFileDialog::Options fileDialogOptions = QFileDialog::DontUseNativeDialog;

QWidget *dialogParent()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

class WidgetDesktop final : public Desktop {
public:
    void message(const QString &title, const QString &text) override
    {
        TMsgFM *form = MsgFM();
        form->setMessage(title, text);
        form->exec();
    }

    int confirm(const QString &title, const QString &text) override
    {
        return fr_yesno()->ask(title, text);
    }

    void error(const QString &text) override
    {
        QMessageBox box(QMessageBox::Critical, QString(), text, QMessageBox::Ok, dialogParent());
        box.setLayoutDirection(Qt::RightToLeft);
        box.exec();
    }

    QString openFileName(const QString &caption, const QString &folder,
                         const QString &filter) override
    {
        return QFileDialog::getOpenFileName(dialogParent(), caption, folder, filter, nullptr,
                                            fileDialogOptions);
    }

    QString saveFileName(const QString &caption, const QString &folder,
                         const QString &filter) override
    {
        return QFileDialog::getSaveFileName(dialogParent(), caption, folder, filter, nullptr,
                                            fileDialogOptions);
    }

    QString existingFolder(const QString &caption, const QString &folder) override
    {
        return QFileDialog::getExistingDirectory(dialogParent(), caption, folder,
                                                 QFileDialog::ShowDirsOnly | fileDialogOptions);
    }

    bool openWithDesktop(const QString &path) override
    {
        return desktopHasOpener(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }

    bool startProgram(const QString &program, const QStringList &arguments) override
    {
        // Started directly, never through a shell, so no argument is interpreted.
        return QProcess::startDetached(program, arguments);
    }

    bool print(const PrintJob &job) override
    {
        if (!job.render)
            return false;
        QPrinterInfo info = job.printer.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                  : QPrinterInfo::printerInfo(job.printer);
        // Without this check a missing printer silently becomes a PDF file.
        if (info.isNull())
            return false;
        QPrinter printer(info, QPrinter::HighResolution);
        printer.setCopyCount(qMax(1, job.copies));
        printer.setDocName(job.layout);
        return job.render(printer);
    }

    QStringList printerNames() override { return QPrinterInfo::availablePrinterNames(); }
};

} // namespace

Desktop::~Desktop() = default;

Desktop &Desktop::instance()
{
    if (!slot())
        slot() = makeWidgetDesktop();
    return *slot();
}

std::unique_ptr<Desktop> Desktop::install(std::unique_ptr<Desktop> service)
{
    std::unique_ptr<Desktop> previous = std::move(slot());
    slot() = std::move(service);
    return previous;
}

std::unique_ptr<Desktop> makeWidgetDesktop()
{
    return std::make_unique<WidgetDesktop>();
}

void ShowMsg(const QString &title, const QString &text)
{
    // A message without a title of its own (a save's "ثبت گرديد") carries the title of
    // the form it speaks for, or the program's name.
    QString shownTitle = title;
    if (shownTitle.trimmed().isEmpty()) {
        if (const QWidget *form = dialogParent(); form && form->isVisible())
            shownTitle = form->windowTitle().trimmed();
        if (shownTitle.isEmpty())
            shownTitle = QGuiApplication::applicationDisplayName();
    }
    Desktop::instance().message(shownTitle, text);
}

int AskYesNo(const QString &title, const QString &text)
{
    return Desktop::instance().confirm(title, text);
}
