#pragma once

// Reading a written PDF back the way a person would read the paper: its text
// through pdftotext (normalised: presentation forms folded, direction marks
// dropped), its page count and page size through pdfinfo.

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QtDebug>
#include <QTemporaryDir>

namespace pdf {

// NARVEK_KEEP_PDF=1 keeps a test's written files for a look at the pages.
inline void keepWhenAsked(QTemporaryDir &dir)
{
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("NARVEK_KEEP_PDF"));
    if (!dir.autoRemove())
        qInfo() << "PDF files in" << dir.path();
}

inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Text read from a PDF, normalised as a person reads it: presentation forms folded,
// direction marks dropped.
inline QString readable(const QString &text)
{
    static const QRegularExpression marks(
        QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    return text.normalized(QString::NormalizationForm_KC).remove(marks);
}

// The text of one page (1-based) or of all pages (0).
inline QString text(const QString &path, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    args << path << QStringLiteral("-");
    return readable(run(QStringLiteral("pdftotext"), args));
}

// One word as pdftotext places it: its page (1-based) and its box in points from the
// page's top-left corner.
struct Word {
    int page = 0;
    QString text;
    QRectF box;
};

inline QList<Word> wordBoxes(const QString &path)
{
    const QString html =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> words;
    int page = 0;
    for (const auto &m : tag.globalMatch(html)) {
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.append({page, readable(text),
                      QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// The words of the text, split at blanks and line ends.
inline QStringList words(const QString &path, int page = 0)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text(path, page).split(blanks, Qt::SkipEmptyParts);
}

inline QString info(const QString &path, const QString &key)
{
    const QString out = run(QStringLiteral("pdfinfo"), {path});
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(key),
                                  QRegularExpression::MultilineOption);
    return line.match(out).captured(1).trimmed();
}

inline int pages(const QString &path)
{
    return info(path, QStringLiteral("Pages")).toInt();
}

// Points, as pdfinfo reports "Page size: 595.28 x 841.89 pts".
inline QSizeF pageSize(const QString &path)
{
    static const QRegularExpression size(QStringLiteral("([\\d.]+) x ([\\d.]+) pts"));
    const auto m = size.match(info(path, QStringLiteral("Page size")));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

} // namespace pdf
