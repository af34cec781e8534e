#pragma once

#include "core/report/layout.h"

#include <QImage>
#include <QList>
#include <QPair>
#include <QSizeF>

#include <memory>

class QPagedPaintDevice;
class QPainter;

namespace report {

// One object as it lands on a page: its text resolved, its place absolute.
struct PlacedObject {
    Object object; // text already filled in
    QRectF rect;   // mm from the paper's top-left corner
    QImage picture;
    QList<QPair<QString, double>> chartPoints;
};

struct RenderedPage {
    PaperSize paper = PaperSize::A4;
    Orientation orientation = Orientation::Portrait;
    QSizeF size; // mm
    QString fontFamily;
    double fontSize = 10;
    QList<PlacedObject> objects;
};

// Paints one page onto a painter whose device is `pixelsPerMm` pixels to the
// millimetre; fonts keep their point sizes through the device's resolution.
void paintPage(QPainter &painter, const RenderedPage &page, double pixelsPerMm);

// Paints pages onto a printer or a PDF writer one at a time, as they are laid out,
// so a document of thousands of pages holds one; the first page sets the paper.
class PagePainter {
public:
    explicit PagePainter(QPagedPaintDevice &device);
    ~PagePainter();
    PagePainter(const PagePainter &) = delete;
    PagePainter &operator=(const PagePainter &) = delete;

    // False when the device refused the page; the document is then left unfinished.
    bool paint(const RenderedPage &page);
    // Ends the document; false when no page was painted or one failed.
    bool finish();
    // Ends without a document: a printer drops the job, a writer's file is its
    // owner's to discard.
    void abandon();

private:
    QPagedPaintDevice &m_device;
    std::unique_ptr<QPainter> m_painter;
    double m_pixelsPerMm = 0;
    int m_pages = 0;
    bool m_failed = false;
};

// Draws a chart object with its points into the rectangle (device pixels).
// The slices a pie draws: the points as they come, except that two or more points
// below 2 % of the total are drawn as one slice "Other" holding their sum, last.
QList<QPair<QString, double>> pieSlices(const QList<QPair<QString, double>> &points);

void paintChart(QPainter &painter, const QRectF &target, const Object &chart,
                const QList<QPair<QString, double>> &points, const QString &fontFamily);

} // namespace report
