#pragma once

#include "core/desktop.h"

#include <QList>
#include <QQueue>
#include <QString>

// The test stand-in for the desktop seam. It records everything the program
// shows or asks, answers questions from queues the test fills beforehand, and
// throws when the program asks something the test did not expect, so a test
// never waits on a window.
class ScriptedDesktop final : public Desktop {
public:
    struct Shown {
        QString kind; // "message", "confirm", "error", "open", "save", "folder"
        QString title;
        QString text;
        bool operator==(const Shown &) const = default;
    };

    // Installs a fresh scripted desktop and returns it; it stays installed until the
    // next call (each test's init() calls this).
    static ScriptedDesktop &install();

    void message(const QString &title, const QString &text) override;
    int confirm(const QString &title, const QString &text) override;
    void error(const QString &text) override;
    QString openFileName(const QString &caption, const QString &folder,
                         const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &folder,
                         const QString &filter) override;
    QString existingFolder(const QString &caption, const QString &folder) override;
    bool openWithDesktop(const QString &path) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
    bool print(const PrintJob &job) override;
    QStringList printerNames() override { return printers; }

    // Answers, taken in order.
    void answerConfirm(int answer) { m_confirms.enqueue(answer); }
    void answerPath(const QString &path) { m_paths.enqueue(path); }
    void setDesktopResults(bool open, bool start, bool print)
    {
        m_openResult = open;
        m_startResult = start;
        m_printResult = print;
    }
    // When set, print jobs are also rendered to PDF files in this folder
    // (job1.pdf, job2.pdf, ...), so a test can read what would have been printed.
    void setPrintFolder(const QString &folder) { m_printFolder = folder; }

    // What was shown, in order.
    QList<Shown> shown;
    // The texts of the message boxes (ShowMsg) and error boxes, in order; taking
    // them clears the record.
    QStringList takeMessages();
    QStringList opened;
    QList<QStringList> started;
    QList<PrintJob> printed;
    // The machine's printers as the program is told them; none unless a test sets some.
    QStringList printers;

private:
    QQueue<int> m_confirms;
    QQueue<QString> m_paths;
    bool m_openResult = true;
    bool m_startResult = true;
    bool m_printResult = true;
    QString m_printFolder;
    QString nextPath(const QString &kind, const QString &caption);
};
