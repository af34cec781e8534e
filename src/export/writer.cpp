#include "export/writer.h"

#include "core/clock.h"
#include "core/db/query.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/FarsiDate.h"
#include "core/wait.h"

#include <QAbstractProxyModel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTime>

#include <xlsxwriter.h>

#include <cmath>

namespace {

enum class Align { General, Left, Centre, Right };

struct CellStyle {
    QString font; // empty: the workbook's default font
    double size = 0;
    bool bold = false;
    Align align = Align::General;
    bool middle = false; // vertically centred
    bool left = false;
    bool right = false;
    bool bottom = false;
    bool fill = false;
    QString numberFormat;

    QString key() const
    {
        return QStringLiteral("%1|%2|%3|%4|%5|%6%7%8|%9|%10")
            .arg(font)
            .arg(size)
            .arg(int(bold))
            .arg(int(align))
            .arg(int(middle))
            .arg(int(left))
            .arg(int(right))
            .arg(int(bottom))
            .arg(int(fill))
            .arg(numberFormat);
    }
    bool isDefault() const { return key() == CellStyle().key(); }
};

// The faces of the sheet, shared by every list.
CellStyle businessNameStyle()
{
    return {.font = QStringLiteral("B Titr"), .size = 14, .align = Align::Centre};
}
CellStyle titleStyle()
{
    return {.font = QStringLiteral("B Titr"),
            .size = 12,
            .bold = true,
            .align = Align::Right,
            .middle = true};
}
CellStyle labelStyle()
{
    return {.font = QStringLiteral("B yekan"), .size = 9, .align = Align::Left};
}
CellStyle dateStyle(ExportDescription::DateAlignment alignment)
{
    CellStyle s = labelStyle();
    if (alignment == ExportDescription::DateAlignment::Centre)
        s.align = Align::Centre;
    return s;
}
CellStyle headerStyle()
{
    return {.font = QStringLiteral("B Nazanin"),
            .size = 11,
            .bold = true,
            .align = Align::Centre,
            .fill = true};
}
CellStyle dataStyle()
{
    return {.font = QStringLiteral("B Nazanin"), .size = 12, .align = Align::Centre};
}

constexpr lxw_color_t headerFill = 0xD8D8D8;

// The time of day in the user's regional long format, without the time zone that
// Qt's long format carries and a clock on the wall does not.
QString timeText(const QTime &time)
{
    const QLocale locale = QLocale::system();
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s*\\(?\\bt+\\b\\)?")));
    return locale.toString(time, format.trimmed());
}

// The column of a field, found by its name.
int fieldColumn(const QAbstractItemModel &model, const QString &field)
{
    if (const auto *sql = qobject_cast<const QSqlQueryModel *>(&model))
        return sql->record().indexOf(field);
    // A sorting or filtering proxy keeps its source's columns and their names.
    const auto *proxy = qobject_cast<const QAbstractProxyModel *>(&model);
    if (proxy && proxy->sourceModel() &&
        proxy->sourceModel()->columnCount() == model.columnCount())
        return fieldColumn(*proxy->sourceModel(), field);
    for (int c = 0; c < model.columnCount(); ++c)
        if (model.headerData(c, Qt::Horizontal).toString().compare(field, Qt::CaseInsensitive) ==
            0)
            return c;
    return -1;
}

// One workbook being built in a scratch file: the sheet, the cell formats (one per
// distinct style) and the first error met on the way.
class Book {
public:
    explicit Book(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        m_book = workbook_new(name.constData());
        if (!m_book)
            m_error = LXW_ERROR_MEMORY_MALLOC_FAILED;
    }
    ~Book()
    {
        if (m_book)
            workbook_close(m_book);
    }
    Book(const Book &) = delete;
    Book &operator=(const Book &) = delete;

    bool addSheet(const QString &name)
    {
        if (!m_book)
            return false;
        const QByteArray utf8 = name.toUtf8();
        note(workbook_validate_sheet_name(m_book, utf8.constData()));
        if (m_error == LXW_NO_ERROR)
            m_sheet = workbook_add_worksheet(m_book, utf8.constData());
        if (!m_sheet)
            note(LXW_ERROR_PARAMETER_VALIDATION);
        return m_sheet != nullptr;
    }

    void write(int row, int column, const QVariant &value, const CellStyle &style)
    {
        write(row, column, value, format(style));
    }

    void write(int row, int column, const QVariant &value, lxw_format *f)
    {
        const auto r = lxw_row_t(row);
        const auto c = lxw_col_t(column);
        if (isNumericValue(value) && !value.isNull() && std::isfinite(value.toDouble())) {
            note(worksheet_write_number(m_sheet, r, c, value.toDouble(), f));
            return;
        }
        const QString text = value.isNull() ? QString() : value.toString();
        if (text.isEmpty()) {
            if (f)
                note(worksheet_write_blank(m_sheet, r, c, f));
            return;
        }
        note(worksheet_write_string(m_sheet, r, c, text.toUtf8().constData(), f));
    }

    void merge(int row, int column, int lastRow, int lastColumn)
    {
        note(worksheet_merge_range(m_sheet, lxw_row_t(row), lxw_col_t(column), lxw_row_t(lastRow),
                                   lxw_col_t(lastColumn), "", nullptr));
    }

    void setWidth(int column, double width)
    {
        note(worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr));
    }

    // Writes the file; the error of the whole build.
    lxw_error close()
    {
        if (m_book)
            note(workbook_close(m_book));
        m_book = nullptr;
        return m_error;
    }

    lxw_error error() const { return m_error; }

    // The format of a style, made once per distinct style; none for the default.
    lxw_format *format(const CellStyle &style)
    {
        if (style.isDefault())
            return nullptr;
        const QString key = style.key();
        if (lxw_format *known = m_formats.value(key))
            return known;
        lxw_format *f = workbook_add_format(m_book);
        if (!style.font.isEmpty())
            format_set_font_name(f, style.font.toUtf8().constData());
        if (style.size > 0)
            format_set_font_size(f, style.size);
        if (style.bold)
            format_set_bold(f);
        switch (style.align) {
        case Align::Left:
            format_set_align(f, LXW_ALIGN_LEFT);
            break;
        case Align::Centre:
            format_set_align(f, LXW_ALIGN_CENTER);
            break;
        case Align::Right:
            format_set_align(f, LXW_ALIGN_RIGHT);
            break;
        case Align::General:
            break;
        }
        if (style.middle)
            format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        if (style.left)
            format_set_left(f, LXW_BORDER_THIN);
        if (style.right)
            format_set_right(f, LXW_BORDER_THIN);
        if (style.bottom)
            format_set_bottom(f, LXW_BORDER_THIN);
        if (style.fill) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, headerFill);
        }
        if (!style.numberFormat.isEmpty())
            format_set_num_format(f, style.numberFormat.toUtf8().constData());
        m_formats.insert(key, f);
        return f;
    }

private:
    void note(lxw_error error)
    {
        if (m_error == LXW_NO_ERROR)
            m_error = error;
    }

    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    QHash<QString, lxw_format *> m_formats;
    lxw_error m_error = LXW_NO_ERROR;
};

// Rows 1 to 4: the business name, the title with the date and time, the headers.
void writeHead(Book &book, const ExportDescription &d, const QString &businessName)
{
    const int last = int(d.columns.size()) - 1;
    const bool labels = d.dateLabels && d.columns.size() >= 3;

    book.merge(0, 0, 0, last);
    for (int c = 0; c <= last; ++c) {
        CellStyle s = businessNameStyle();
        s.bottom = true;
        book.write(0, c, c == 0 ? businessName : QString(), s);
    }

    book.merge(1, 0, 2, 0);
    CellStyle title = titleStyle();
    title.left = true;
    book.write(1, 0, d.title, title);
    title.bottom = true;
    book.write(2, 0, QString(), title);
    for (int c = 1; c < last; ++c)
        book.write(2, c, QString(), {.bottom = true});

    // Without labels the date and time take the labels' face.
    CellStyle value = labels ? dateStyle(d.dateAlignment) : labelStyle();
    value.right = true;
    const QDateTime now = currentDateTime();
    book.write(1, last, JalaliToday(), value);
    value.bottom = true;
    book.write(2, last, timeText(now.time()), value);
    if (labels) {
        CellStyle label = labelStyle();
        book.write(1, last - 1, QStringLiteral("تاريخ :"), label);
        label.bottom = true;
        book.write(2, last - 1, QStringLiteral("ساعت :"), label);
    }

    for (int c = 0; c <= last; ++c) {
        CellStyle s = headerStyle();
        s.left = c == 0;
        s.right = true;
        s.bottom = true;
        book.write(3, c, d.columns.at(c).header, s);
    }
}

QString folderReason(const QString &fileName)
{
    const QFileInfo folder(QFileInfo(fileName).absolutePath());
    if (!folder.isDir())
        return QStringLiteral("پوشه «%1» وجود ندارد.")
            .arg(QDir::toNativeSeparators(folder.filePath()));
    return {};
}

// Puts the built workbook under its final name: written beside it under a scratch
// name and renamed over it only when complete, so an old file is never left half
// overwritten and a failed save leaves nothing behind.
QString saveOver(const QString &built, const QString &fileName)
{
    QFile in(built);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly)) {
        const QString reason = folderReason(fileName);
        return reason.isEmpty() ? out.errorString() : reason;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty())
            return in.errorString();
        if (out.write(chunk) != chunk.size()) {
            const QString reason = out.errorString();
            out.cancelWriting();
            return reason;
        }
    }
    if (!out.commit())
        return out.errorString();
    // A list holds the business's figures: its owner's only, like the databases and
    // backups (set after the commit, which may carry an old file's permissions over).
    QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return {};
}

void tellFailure(const QString &fileName, const QString &reason)
{
    Desktop::instance().error(QStringLiteral("فايل «%1» ذخيره نشد.\n%2")
                                  .arg(QDir::toNativeSeparators(fileName), reason));
}

// Builds the workbook and saves it; the reason of a failure, or an empty text. A
// cancel from the wait form stops it between two rows with nothing saved.
QString buildSheet(const ExportDescription &description, QAbstractItemModel &model,
                   const QList<int> &source, const QString &fileName, const QStringList &totals,
                   const QString &businessName, bool &cancelled)
{
    const auto &columns = description.columns;
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return scratch.errorString();
    const QString built = scratch.filePath(QStringLiteral("book.xlsx"));
    Book book(built);
    if (!book.addSheet(description.sheetName))
        return QString::fromUtf8(lxw_strerror(book.error()));
    writeHead(book, description, businessName);

    // A lazily filled model is read to its end first, so a sorting proxy above it
    // does not reorder rows under the loop.
    while (model.canFetchMore(QModelIndex()))
        model.fetchMore(QModelIndex());
    const int rows = model.rowCount();
    WaitForm progress(QStringLiteral("رديف %v از %m"), rows);
    const int last = int(columns.size()) - 1;
    // Each column's data cells share one format, and another on the last row.
    QList<lxw_format *> inner;
    QList<lxw_format *> closing;
    for (int c = 0; c <= last; ++c) {
        CellStyle s = dataStyle();
        s.numberFormat = columns.at(c).numberFormat;
        s.left = c == 0;
        s.right = true;
        inner.append(book.format(s));
        s.bottom = true;
        closing.append(book.format(s));
    }
    int sheetRow = 3;
    for (int r = 0; r < rows; ++r) {
        ++sheetRow;
        const QList<lxw_format *> &formats = r == rows - 1 ? closing : inner;
        for (int c = 0; c <= last; ++c) {
            const ExportColumn &column = columns.at(c);
            QVariant value = model.data(model.index(r, source.at(c)), Qt::EditRole);
            // An exported coded cell counts a missing value as 0.
            if (!column.words.isEmpty())
                value = column.words.value(value.toInt());
            book.write(sheetRow, c, value, formats.at(c));
        }
        if (!progress.advance(r + 1)) {
            cancelled = true;
            return {};
        }
    }

    if (!description.totalColumns.isEmpty()) {
        ++sheetRow;
        CellStyle s = dataStyle();
        s.left = s.right = s.bottom = true;
        for (qsizetype i = 0; i < description.totalColumns.size() && i < totals.size(); ++i)
            book.write(sheetRow, description.totalColumns.at(i) - 'A', totals.at(i), s);
    }

    for (int c = 0; c <= last; ++c)
        book.setWidth(c, columns.at(c).width);

    // The library writes the whole file at its close, which takes a second for a year's
    // list: done aside, so the wait form still answers; a cancel meanwhile saves nothing.
    lxw_error closed = LXW_NO_ERROR;
    progress.runAside([&book, &closed] { closed = book.close(); });
    if (progress.cancelled()) {
        cancelled = true;
        return {};
    }
    if (closed != LXW_NO_ERROR)
        return QString::fromUtf8(lxw_strerror(closed));
    return saveOver(built, fileName);
}

} // namespace

bool writeSheet(const ExportDescription &description, QAbstractItemModel &model,
                const QString &fileName, const QStringList &totals, const QString &businessName)
{
    Q_ASSERT(description.columns.size() >= 2 && description.columns.size() <= 24);
    Q_ASSERT(totals.size() == description.totalColumns.size());

    QList<int> source;
    for (const ExportColumn &column : description.columns) {
        source.append(fieldColumn(model, column.field));
        if (source.last() < 0) {
            tellFailure(fileName,
                        QStringLiteral("ستون %1 در اطلاعات ليست نيست.").arg(column.field));
            return false;
        }
    }

    // Told once the wait form is gone, so the message is not hidden behind it.
    bool cancelled = false;
    const QString failure =
        buildSheet(description, model, source, fileName, totals, businessName, cancelled);
    if (cancelled)
        return false;
    if (!failure.isEmpty()) {
        tellFailure(fileName, failure);
        return false;
    }
    return true;
}

bool exportSheet(const ExportDescription &description, QAbstractItemModel &model,
                 const QString &fileName, const QStringList &totals)
{
    return writeSheet(description, model, fileName, totals,
                      Tfr_dm::instance().setting(QStringLiteral("Tanz02")).toString());
}
