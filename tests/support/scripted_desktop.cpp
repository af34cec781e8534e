/*
 * Records what the program shows, asks, opens, starts or prints before it answers. Confirms and
 * the three choosers take their answers from queues the test has filled and throw when none is
 * left, while the other calls return results set beforehand. Ownership goes to the installed
 * desktop, and the test reads the records through a plain reference.
 */
#include "scripted_desktop.h"

#include <QPdfWriter>

#include <stdexcept>

ScriptedDesktop &ScriptedDesktop::install()
{
    auto scripted = std::make_unique<ScriptedDesktop>();
    // Taken before the move leaves `scripted` empty; the object itself stays where it is on the
    // heap.
    ScriptedDesktop &ref = *scripted;
    Desktop::install(std::move(scripted));
    return ref;
}

void ScriptedDesktop::message(const QString &title, const QString &text)
{
    shown.append({QStringLiteral("message"), title, text});
}

int ScriptedDesktop::confirm(const QString &title, const QString &text)
{
    // Recorded before the check, so a dialog that throws still leaves its entry.
    shown.append({QStringLiteral("confirm"), title, text});
    if (m_confirms.isEmpty())
        throw std::logic_error("unexpected confirm dialog: " + text.toStdString());
    return m_confirms.dequeue();
}

void ScriptedDesktop::error(const QString &text)
{
    shown.append({QStringLiteral("error"), QString(), text});
}

QString ScriptedDesktop::nextPath(const QString &kind, const QString &caption)
{
    shown.append({kind, caption, QString()});
    if (m_paths.isEmpty())
        throw std::logic_error("unexpected " + kind.toStdString() + " chooser");
    return m_paths.dequeue();
}

QString ScriptedDesktop::openFileName(const QString &caption, const QString &, const QString &)
{
    return nextPath(QStringLiteral("open"), caption);
}

QString ScriptedDesktop::saveFileName(const QString &caption, const QString &, const QString &)
{
    return nextPath(QStringLiteral("save"), caption);
}

QString ScriptedDesktop::existingFolder(const QString &caption, const QString &)
{
    return nextPath(QStringLiteral("folder"), caption);
}

bool ScriptedDesktop::openWithDesktop(const QString &path)
{
    opened.append(path);
    return m_openResult;
}

bool ScriptedDesktop::startProgram(const QString &program, const QStringList &arguments)
{
    started.append(QStringList{program} + arguments);
    return m_startResult;
}

bool ScriptedDesktop::print(const PrintJob &job)
{
    printed.append(job);
    if (!m_printFolder.isEmpty() && job.render) {
        // The job is already in the list, so the first one has size 1 and becomes job1.pdf.
        QPdfWriter pdf(m_printFolder + QStringLiteral("/job%1.pdf").arg(printed.size()));
        if (!job.render(pdf))
            return false;
    }
    return m_printResult;
}

QStringList ScriptedDesktop::takeMessages()
{
    QStringList texts;
    for (const Shown &s : std::as_const(shown))
        if (s.kind == QLatin1String("message") || s.kind == QLatin1String("error"))
            texts.append(s.text);
    // Drops the confirms and choosers too, though their texts are not returned.
    shown.clear();
    return texts;
}
