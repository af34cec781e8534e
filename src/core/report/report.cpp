#include "core/report/report.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/db/query.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/report/dataset.h"
#include "core/report/designer.h"
#include "core/report/numberformat.h"
#include "core/report/preview.h"
#include "core/report/render.h"
#include "core/wait.h"

#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace report {

namespace {

// Stands for the page count until the last page is known.
const QString kTotalPagesMark = QStringLiteral("\x01TP\x01");

} // namespace

// Lays the bands out on pages and resolves the texts of their objects. Each page is
// handed on as soon as it is complete, so a long report never holds more than one.
class Engine {
public:
    // Which pages keep their objects: every page, none (a count of the pages), or the
    // one of that index. The bands have fixed heights, so the pages break at the same
    // rows whichever are kept, and a page not kept costs no text filled in.
    static constexpr int AllPages = -2;
    static constexpr int NoPage = -1;

    // Takes each kept page, in order; false stops the layout.
    using Sink = std::function<bool(RenderedPage &)>;

    // total: the number of pages when it is known beforehand; then each kept page is
    // handed on when it is complete, otherwise all are held to the end, which alone
    // knows the number that [TotalPages] shows.
    Engine(const Report &report, int keep, Sink sink, int total = 0)
        : m_r(report), m_l(report.m_layout), m_keep(keep), m_sink(std::move(sink)), m_total(total)
    {
    }

    // The number of pages laid out; false from the sink stops it short.
    int run()
    {
        const Page &page = m_l.page;
        m_roll = page.size == PaperSize::Roll;
        const QSizeF paper = page.paperSize();
        m_contentHeight = paper.height() - page.marginTop - page.marginBottom;
        for (const Band &b : m_l.bands)
            if (b.kind == BandKind::PageFooter)
                m_footerHeight += b.height;

        newPage();
        const Band *columnHeader = nullptr;
        for (const Band &band : m_l.bands) {
            if (m_stopped)
                break;
            switch (band.kind) {
            case BandKind::PageHeader:
            case BandKind::PageFooter:
                break;
            case BandKind::ColumnHeader:
                columnHeader = &band;
                ensureRoom(band.height, nullptr);
                place(band, nullptr, -1, 0);
                break;
            case BandKind::MasterData:
                masterData(band, columnHeader);
                break;
            case BandKind::ReportTitle:
            case BandKind::Summary:
                ensureRoom(band.height, nullptr);
                place(band, nullptr, -1, 0);
                break;
            }
        }
        if (m_stopped)
            return m_index + 1;
        finishPage();
        // A roll is one page as long as what was printed on it.
        if (m_roll)
            m_page.size =
                QSizeF(page.rollWidth, page.marginTop + m_y + m_footerHeight + page.marginBottom);
        handOn();

        const QString total = QString::number(m_index + 1);
        for (RenderedPage &p : m_held) {
            fillTotal(p, total);
            if (!m_sink(p))
                break;
        }
        return m_index + 1;
    }

private:
    static void fillTotal(RenderedPage &page, const QString &total)
    {
        for (PlacedObject &o : page.objects)
            o.object.text.replace(kTotalPagesMark, total);
    }

    void handOn()
    {
        if (!keeping() || m_stopped)
            return;
        if (m_total <= 0) {
            m_held.append(std::move(m_page));
            return;
        }
        fillTotal(m_page, QString::number(m_total));
        m_stopped = !m_sink(m_page);
    }

private:
    const Dataset *dataset(const QString &name) const
    {
        const auto it = m_r.m_datasets.constFind(name.toLower());
        return it == m_r.m_datasets.cend() ? nullptr : it->get();
    }

    void newPage()
    {
        ++m_index;
        m_page = RenderedPage();
        m_page.paper = m_l.page.size;
        m_page.orientation = m_l.page.orientation;
        m_page.size = m_l.page.paperSize();
        m_page.fontFamily = m_l.fontFamily;
        m_page.fontSize = m_l.fontSize;
        m_y = 0;
        for (const Band &b : m_l.bands)
            if (b.kind == BandKind::PageHeader)
                place(b, nullptr, -1, 0);
    }

    void finishPage()
    {
        double y = m_roll ? m_y : m_contentHeight - m_footerHeight;
        for (const Band &b : m_l.bands)
            if (b.kind == BandKind::PageFooter) {
                const double saved = m_y;
                m_y = y;
                place(b, nullptr, -1, 0);
                y += b.height;
                m_y = saved;
            }
    }

    // Starts a new page when the band does not fit on this one (never on a roll,
    // nor on an empty page, which would only repeat the overflow).
    bool ensureRoom(double height, const Band *columnHeader)
    {
        if (m_roll || m_y + height <= m_contentHeight - m_footerHeight + 1e-6 ||
            m_y <= headerHeight() + 1e-6)
            return false;
        finishPage();
        handOn();
        newPage();
        if (columnHeader)
            place(*columnHeader, nullptr, -1, 0);
        return true;
    }

    double headerHeight() const
    {
        double h = 0;
        for (const Band &b : m_l.bands)
            if (b.kind == BandKind::PageHeader)
                h += b.height;
        return h;
    }

    void masterData(const Band &band, const Band *columnHeader)
    {
        const Dataset *rows = dataset(band.dataset);
        if (!rows) {
            m_r.problem(QStringLiteral("Report dataset not found: %1").arg(band.dataset));
            return;
        }
        for (int row = 0; row < rows->rowCount() && !m_stopped; ++row) {
            ensureRoom(band.height, columnHeader);
            place(band, rows, row, row + 1);
        }
    }

    bool keeping() const { return m_keep == AllPages || m_keep == m_index; }

    void place(const Band &band, const Dataset *rows, int row, int line)
    {
        if (!keeping()) {
            m_y += band.height;
            return;
        }
        const double left = m_l.page.marginLeft;
        const double top = m_l.page.marginTop + m_y;
        for (const Object &source : band.objects) {
            Object o = source;
            if (line > 0 && m_r.m_rowHook)
                m_r.m_rowHook(o, line);
            const QString key = o.name.toLower();
            if (const auto v = m_r.m_visible.constFind(key); v != m_r.m_visible.cend())
                o.visible = *v;
            if (!o.visible)
                continue;
            PlacedObject placed;
            placed.rect = o.rect.translated(left, top);
            if (o.kind == ObjectKind::Text) {
                const auto t = m_r.m_texts.constFind(key);
                o.text = t != m_r.m_texts.cend() ? *t : resolve(o, rows, row, line);
            } else if (o.kind == ObjectKind::Picture) {
                placed.picture = picture(o.picture, rows, row);
            } else if (o.kind == ObjectKind::Chart) {
                placed.chartPoints = chartPoints(o);
            }
            placed.object = o;
            m_page.objects.append(placed);
        }
        m_y += band.height;
    }

    QString resolve(const Object &o, const Dataset *rows, int row, int line) const
    {
        const QString &t = o.text;
        QString out;
        qsizetype i = 0;
        while (i < t.size()) {
            const qsizetype open = t.indexOf(u'[', i);
            const qsizetype close = open < 0 ? -1 : t.indexOf(u']', open);
            if (open < 0 || close < 0) {
                out += t.mid(i);
                break;
            }
            out += t.mid(i, open - i);
            out += expression(t.mid(open + 1, close - open - 1).trimmed(), o, rows, row, line);
            i = close + 1;
        }
        return out;
    }

    QString shown(const QVariant &v, const Object &o) const
    {
        if (!o.format.isEmpty()) {
            bool ok = isNumericValue(v);
            double d = v.toDouble();
            if (!ok && v.typeId() == QMetaType::QString)
                d = v.toString().trimmed().toDouble(&ok);
            if (ok)
                return formatNumber(d, o.format);
        }
        if (v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble(), 'g', 15);
        return v.toString();
    }

    // A field of a named dataset ("ds.field") or of the band's dataset ("field").
    bool field(const QString &name, const Dataset *rows, int row, QVariant &out,
               const Dataset **owner = nullptr) const
    {
        const qsizetype dot = name.indexOf(u'.');
        if (dot > 0) {
            if (const Dataset *d = dataset(name.left(dot))) {
                const QString f = name.mid(dot + 1);
                if (!d->hasField(f))
                    return false;
                // The band's own rows give the current row, any other its first.
                const int r = d == rows ? row : 0;
                out = d->rowCount() > r ? d->value(r, f) : QVariant();
                if (owner)
                    *owner = d;
                return true;
            }
            return false;
        }
        if (rows && rows->hasField(name)) {
            out = row >= 0 && row < rows->rowCount() ? rows->value(row, name) : QVariant();
            if (owner)
                *owner = rows;
            return true;
        }
        return false;
    }

    QString expression(const QString &e, const Object &o, const Dataset *rows, int row,
                       int line) const
    {
        const QString lower = e.toLower();
        if (lower == QLatin1String("date"))
            return JalaliToday();
        if (lower == QLatin1String("time"))
            return currentDateTime().time().toString(QStringLiteral("HH:mm"));
        if (lower == QLatin1String("page"))
            return QString::number(m_index + 1);
        if (lower == QLatin1String("totalpages"))
            return kTotalPagesMark;
        if (lower == QLatin1String("line"))
            return line > 0 ? QString::number(line) : QString();
        if (lower.startsWith(QLatin1String("sum(")) && lower.endsWith(u')'))
            return shown(sum(e.mid(4, e.size() - 5).trimmed(), rows), o);
        if (const auto v = m_r.m_variables.constFind(lower); v != m_r.m_variables.cend())
            return shown(*v, o);
        QVariant value;
        if (field(e, rows, row, value))
            return shown(value, o);
        m_r.problem(QStringLiteral("Unknown name [%1] in object %2").arg(e, o.name));
        return {};
    }

    QVariant sum(const QString &name, const Dataset *rows) const
    {
        const Dataset *d = rows;
        QString f = name;
        if (const qsizetype dot = name.indexOf(u'.'); dot > 0) {
            d = dataset(name.left(dot));
            f = name.mid(dot + 1);
        } else if (!d) {
            // In a summary band the sum is over the rows of the last master band.
            for (const Band &b : m_l.bands)
                if (b.kind == BandKind::MasterData && dataset(b.dataset))
                    d = dataset(b.dataset);
        }
        if (!d || !d->hasField(f)) {
            m_r.problem(QStringLiteral("Unknown sum field %1").arg(name));
            return {};
        }
        double total = 0;
        for (int r = 0; r < d->rowCount(); ++r)
            total += d->number(r, f).toDouble();
        return total;
    }

    QImage picture(const QString &source, const Dataset *rows, int row) const
    {
        if (source.isEmpty())
            return {};
        QImage image;
        if (source.startsWith(u'[') && source.endsWith(u']')) {
            QVariant blob;
            if (field(source.mid(1, source.size() - 2), rows, row, blob)) {
                // A field without a picture (no logo chosen) leaves the place empty.
                if (blob.toByteArray().isEmpty())
                    return {};
                image.loadFromData(blob.toByteArray());
            }
        } else {
            image.load(source);
        }
        if (image.isNull())
            m_r.problem(QStringLiteral("Picture not readable: %1").arg(source));
        return image;
    }

    QList<QPair<QString, double>> chartPoints(const Object &o) const
    {
        QList<QPair<QString, double>> points;
        const Dataset *d = dataset(o.dataset);
        if (!d) {
            m_r.problem(QStringLiteral("Report dataset not found: %1").arg(o.dataset));
            return points;
        }
        for (int r = 0; r < d->rowCount(); ++r)
            points.append(
                {d->value(r, o.categoryField).toString(), d->number(r, o.valueField).toDouble()});
        return points;
    }

    const Report &m_r;
    const Layout &m_l;
    const int m_keep;
    const Sink m_sink;
    const int m_total;
    RenderedPage m_page;        // the page being laid out
    int m_index = -1;           // its index
    QList<RenderedPage> m_held; // kept pages waiting for the number of pages
    bool m_stopped = false;
    bool m_roll = false;
    double m_contentHeight = 0;
    double m_footerHeight = 0;
    double m_y = 0;
};

Report::Report(QString owner) : m_owner(std::move(owner)) {}

Report::~Report() = default;

void Report::problem(const QString &text) const
{
    // A fault of the layout shows on every page it touches; log it once.
    if (m_problems.contains(text))
        return;
    m_problems.append(text);
    Tfr_dm::instance().Log(m_owner, text);
}

bool Report::load(const QString &path)
{
    m_source = path;
    QString error;
    Layout loaded;
    if (!Layout::load(path, loaded, &error)) {
        m_layout = Layout();
        problem(QStringLiteral("Report layout %1 cannot be read: %2").arg(path, error));
        return false;
    }
    m_layout = loaded;
    return true;
}

void Report::setDataset(const QString &name, std::shared_ptr<Dataset> dataset)
{
    m_datasets.insert(name.toLower(), std::move(dataset));
}

void Report::setModel(const QString &name, const QAbstractItemModel *model)
{
    setDataset(name, std::make_shared<ModelDataset>(model));
}

void Report::setRow(const QString &name, const QSqlRecord &record)
{
    setDataset(name, std::make_shared<RowDataset>(record));
}

bool Report::useSettingsRow()
{
    QSqlQuery q(Tfr_dm::instance().connection());
    if (!q.exec(QStringLiteral("SELECT * FROM BTanzimat")) || !q.next()) {
        problem(QStringLiteral("Settings row not readable: %1").arg(q.lastError().text()));
        setRow(QStringLiteral("frxDB_Tanzimat"), QSqlRecord());
        return false;
    }
    setRow(QStringLiteral("frxDB_Tanzimat"), q.record());
    return true;
}

void Report::setVariable(const QString &name, const QVariant &value)
{
    m_variables.insert(name.toLower(), value);
}

Object *Report::findObject(const QString &name)
{
    Object *o = m_layout.object(name);
    if (!o)
        problem(QStringLiteral("Report object not found: %1").arg(name));
    return o;
}

bool Report::setText(const QString &object, const QString &text)
{
    const Object *o = findObject(object);
    if (!o)
        return false;
    m_texts.insert(object.toLower(), text);
    m_textNames.insert(object.toLower(), o->name);
    return true;
}

bool Report::setVisible(const QString &object, bool visible)
{
    if (!findObject(object))
        return false;
    m_visible.insert(object.toLower(), visible);
    return true;
}

QMap<QString, QString> Report::filledTexts() const
{
    QMap<QString, QString> texts;
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
        texts.insert(m_textNames.value(it.key()), it.value());
    return texts;
}

QList<RenderedPage> Report::pages() const
{
    QList<RenderedPage> pages;
    Engine(*this, Engine::AllPages, [&](RenderedPage &p) {
        pages.append(std::move(p));
        return true;
    }).run();
    return pages;
}

int Report::pageCount() const
{
    return Engine(*this, Engine::NoPage, [](RenderedPage &) { return true; }).run();
}

RenderedPage Report::page(int index) const
{
    RenderedPage page;
    if (index >= 0)
        Engine(*this, index, [&](RenderedPage &p) {
            page = std::move(p);
            return false;
        }).run();
    return page;
}

bool Report::render(QPagedPaintDevice &device, const std::function<bool()> &thenAside) const
{
    m_cancelled = false;
    const int total = pageCount();
    PagePainter painter(device);
    // A slip or a one-page document is done before a wait form could be read.
    std::optional<WaitForm> wait;
    if (total > 1)
        wait.emplace(QStringLiteral("صفحه %v از %m"), total);
    int done = 0;
    const auto paintOne = [&](RenderedPage &page) {
        if (!painter.paint(page))
            return false;
        ++done;
        if (wait && !wait->advance(done)) {
            m_cancelled = true;
            return false;
        }
        return true;
    };
    Engine(*this, Engine::AllPages, paintOne, total).run();
    if (m_cancelled || done < total) {
        painter.abandon();
        return false;
    }
    if (!painter.finish())
        return false;
    if (!thenAside)
        return true;
    bool written = false;
    if (wait)
        wait->runAside([&] { written = thenAside(); });
    else
        written = thenAside();
    return written;
}

bool Report::exportPdf(const QString &path) const
{
    // Written under a scratch name beside the file and renamed over it only when
    // complete: a cancelled or failed PDF leaves the old file, or none.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        // Its owner's only before a page is written, like the databases and backups.
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    QPdfWriter pdf(&file);
    pdf.setCreator(QStringLiteral("Narvek"));
    pdf.setTitle(m_layout.title);
    // The file's flush to disk, tens of milliseconds for a year's pages, goes aside.
    bool committed = false;
    if (!render(pdf, [&] { return committed = file.commit(); })) {
        if (!committed)
            file.cancelWriting();
        return false;
    }
    // The rename may carry an old file's permissions over.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool Report::print(const QString &printer, int copies) const
{
    PrintJob job;
    job.layout = m_source.isEmpty() ? m_layout.title : QFileInfo(m_source).fileName();
    job.printer = printer;
    job.copies = copies;
    job.texts = filledTexts();
    // The pages are laid out one at a time as the printer takes them, from what the
    // program filled at this call; the job draws nothing once the call is over.
    const auto report = std::make_shared<const Report *>(this);
    job.render = [report](QPagedPaintDevice &device) {
        return *report && (*report)->render(device);
    };
    m_cancelled = false;
    const bool printed = Desktop::instance().print(job);
    *report = nullptr;
    return printed;
}

void Report::preview(QWidget *parent) const
{
    ReportPreview window(*this, parent);
    window.exec();
}

void Report::design(QWidget *parent)
{
    ReportDesigner designer(*this, parent);
    designer.exec();
}

} // namespace report
