/*
 * Shows a report page by page in a dialog and sends it to a printer or a PDF file. The constructor
 * builds the controls and ties buttons and shortcuts to the same few methods. showPage and setZoom
 * only update m_page and m_zoom and leave the drawing to refresh, which paints the current page
 * into an image sized by the zoom. Printing and export are handed to the report itself, so the
 * zoom does not affect them.
 */
#include "core/report/preview.h"

#include "core/desktop.h"
#include "core/look.h"
#include "core/report/render.h"
#include "core/report/report.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace report {

namespace {

// The resolution at zoom 1, whatever the real screen has.
constexpr double kScreenDpi = 96;

QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Push buttons in a dialog are auto-default, so Enter in the copies box could otherwise press
    // one of them, such as print.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The page count is asked for once, here; pageCount() gives that number from then on.
ReportPreview::ReportPreview(const Report &report, QWidget *parent)
    : QDialog(parent), m_report(report), m_pageCount(report.pageCount())
{
    setObjectName(QStringLiteral("frm_preview"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(QStringLiteral("پيش نمايش چاپ"));

    auto *bar = new QHBoxLayout;
    m_printer = new QComboBox(this);
    m_printer->setObjectName(QStringLiteral("cmb_printer"));
    // The desktop's default printer first and chosen: a report never goes to a till's
    // slip printer unless the user picks it.
    const QString usual = QPrinterInfo::defaultPrinterName();
    // The caption is not a printer's name, so the name travels as item data. This entry carries an
    // empty one, and printPages passes on the data, never the caption.
    m_printer->addItem(usual.isEmpty() ? QStringLiteral("چاپگر پيش فرض")
                                       : QStringLiteral("چاپگر پيش فرض (%1)").arg(usual),
                       QString());
    for (const QString &name : Desktop::instance().printerNames())
        m_printer->addItem(name, name);
    m_printer->setCurrentIndex(0);
    m_copies = new QSpinBox(this);
    m_copies->setObjectName(QStringLiteral("ed_copies"));
    m_copies->setRange(1, 99);
    auto *print = button(QStringLiteral("چاپ  Ctrl+P"), QStringLiteral("btn_print"), this);
    auto *pdf = button(QStringLiteral("ذخيره PDF  Ctrl+S"), QStringLiteral("btn_pdf"), this);
    auto *previous = button(QStringLiteral("صفحه قبل"), QStringLiteral("btn_prior"), this);
    auto *next = button(QStringLiteral("صفحه بعد"), QStringLiteral("btn_next"), this);
    auto *zoomIn = button(QStringLiteral("+"), QStringLiteral("btn_zoom_in"), this);
    auto *zoomOut = button(QStringLiteral("-"), QStringLiteral("btn_zoom_out"), this);
    auto *close = button(QStringLiteral("بستن"), QStringLiteral("btn_Close"), this);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lbl_page"));
    bar->addWidget(new QLabel(QStringLiteral("چاپگر :"), this));
    bar->addWidget(m_printer, 1);
    bar->addWidget(new QLabel(QStringLiteral("تعداد :"), this));
    bar->addWidget(m_copies);
    bar->addWidget(print);
    bar->addWidget(pdf);
    bar->addSpacing(12);
    bar->addWidget(previous);
    bar->addWidget(m_pageLabel);
    bar->addWidget(next);
    bar->addWidget(zoomOut);
    bar->addWidget(zoomIn);
    bar->addStretch();
    bar->addWidget(close);

    // Needs no parent here, because setWidget below makes the scroll area its owner.
    m_view = new QLabel;
    m_view->setObjectName(QStringLiteral("img_page"));
    m_view->setAlignment(Qt::AlignCenter);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(m_view);
    // Lets the label fill the view when the page is smaller, so that its centred alignment takes
    // effect.
    scroll->setWidgetResizable(true);
    scroll->setBackgroundRole(QPalette::Dark);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll, 1);

    connect(print, &QPushButton::clicked, this, &ReportPreview::printPages);
    connect(pdf, &QPushButton::clicked, this, &ReportPreview::savePdf);
    // The buttons and shortcuts need no bounds test, since showPage ignores an index outside the
    // report.
    connect(previous, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(zoomIn, &QPushButton::clicked, this, [this] { setZoom(m_zoom * 1.25); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { setZoom(m_zoom / 1.25); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The shortcuts are children of the dialog and are deleted with it.
    auto key = [this](const QKeySequence &k, auto slot) {
        connect(new QShortcut(k, this), &QShortcut::activated, this, slot);
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { printPages(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { savePdf(); });
    key(QKeySequence(Qt::Key_PageDown), [this] { showPage(m_page + 1); });
    key(QKeySequence(Qt::Key_PageUp), [this] { showPage(m_page - 1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { setZoom(m_zoom * 1.25); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { setZoom(m_zoom / 1.25); });
    // Has to run before the sizing below: the label's size hint comes from the pixmap drawn here.
    refresh();

    // As large as the bar and the whole page want, and no larger than the screen: the
    // page scrolls where the screen is too small for it.
    const QMargins margins = layout->contentsMargins();
    // Room for a scroll bar and for the frame on both sides, so the page fits without scrolling
    // when the window gets the size it wants.
    const int scrolling =
        style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * scroll->frameWidth();
    const QSize page = m_view->sizeHint();
    const QSize wanted(std::max(bar->sizeHint().width(), page.width() + scrolling) +
                           margins.left() + margins.right(),
                       bar->sizeHint().height() + layout->spacing() + page.height() + scrolling +
                           margins.top() + margins.bottom());
    // Width and height are limited separately, so a page too tall for the screen does not narrow
    // the window.
    resize(wanted.boundedTo(screenRoom(this)));
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::pageCount() const
{
    return m_pageCount;
}

// The index counts from 0, while the label shows it plus one. In a report without pages no index
// is in range, so nothing changes.
void ReportPreview::showPage(int index)
{
    if (index < 0 || index >= pageCount())
        return;
    m_page = index;
    refresh();
}

// Keeps the zoom between 25% and 400%: a step in from 3.5 would give 4.375 and stops at 4.
void ReportPreview::setZoom(double zoom)
{
    m_zoom = qBound(0.25, zoom, 4.0);
    refresh();
}

void ReportPreview::refresh()
{
    m_pageLabel->setText(QStringLiteral("صفحه %1 از %2").arg(m_page + 1).arg(pageCount()));
    // Without pages there is no page 0 to ask the report for, so this returns before the request
    // below.
    if (m_pageCount == 0) {
        m_view->clear();
        return;
    }
    // Only a change of page asks the report again; a zoom paints the kept m_shown at its new size.
    if (m_shownIndex != m_page) {
        m_shown = m_report.page(m_page);
        m_shownIndex = m_page;
    }
    const RenderedPage &page = m_shown;
    const double dpi = kScreenDpi * m_zoom;
    // Page sizes are millimetres, 25.4 to the inch: A4 at zoom 1 is 210 / 25.4 * 96 = 793.7, so
    // 794 pixels wide, and 1123 high.
    const QSize size(qRound(page.size.width() / 25.4 * dpi),
                     qRound(page.size.height() / 25.4 * dpi));
    QImage image(size, QImage::Format_RGB32);
    // The image's resolution sets the fonts' point sizes, as a printer's does.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // The pixels of a new QImage are uninitialised; this white is the paper.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, dpi / 25.4);
    // The painter must let go of the image before it is turned into a pixmap.
    painter.end();
    m_view->setPixmap(QPixmap::fromImage(image));
}

// cancelled() is asked only after print() has failed, to tell a stop by the user from a failure
// worth a message.
bool ReportPreview::printPages()
{
    if (m_report.print(m_printer->currentData().toString(), m_copies->value()))
        return true;
    // A print the user stopped needs no word about the printer.
    if (m_report.cancelled())
        return false;
    ShowMsg(QStringLiteral("پيام"), QStringLiteral("چاپ انجام نشد؛ چاپگر را بررسي کنيد"));
    return false;
}

// Returns false without a message when no path is chosen. The extension is compared without regard
// to case: "slip.PDF" is kept, while "slip.v2" becomes "slip.v2.pdf".
bool ReportPreview::savePdf()
{
    QString path = Desktop::instance().saveFileName(QStringLiteral("ذخيره PDF"), QString(),
                                                    QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return false;
    // A name typed without its extension still makes a file that opens as a PDF.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    if (m_report.exportPdf(path))
        return true;
    if (m_report.cancelled())
        return false;
    ShowMsg(QStringLiteral("پيام"), QStringLiteral("فايل PDF ساخته نشد"));
    return false;
}

} // namespace report
