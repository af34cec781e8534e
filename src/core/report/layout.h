#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

class QJsonObject;

// A print layout: paper, bands and the named objects on them. Forms carry their
// layouts as resources, the POS slips live as files beside the program; both are
// the same JSON text read and written here. All lengths are millimetres, object
// positions are relative to the top-left corner of their band inside the margins.
namespace report {

enum class PaperSize { A4, A5, Roll };
enum class Orientation { Portrait, Landscape };

struct Page {
    PaperSize size = PaperSize::A4;
    Orientation orientation = Orientation::Portrait;
    double rollWidth = 80; // only for roll paper, whose length grows with the content
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;

    // The paper in millimetres; a roll's length is the content's, so it is 0 here.
    QSizeF paperSize() const;
};

enum class BandKind { ReportTitle, PageHeader, ColumnHeader, MasterData, Summary, PageFooter };

enum class ObjectKind { Text, Line, Shape, Picture, Chart };

enum class FillStyle {
    None,
    Solid,
    Horizontal,
    Vertical,
    HorizontalCentre,
    Elliptic,
    Rectangular
};

enum class ShapeKind { Rectangle, RoundRectangle, Ellipse };

enum class ChartKind { Bar, Line, Area, Pie };

// Which sides of an object's rectangle carry a frame line.
enum FrameSide { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

struct Fill {
    FillStyle style = FillStyle::None;
    QColor start = Qt::white; // the solid colour, or where a gradient begins
    QColor end = Qt::white;   // where a gradient ends (the centre of the elliptic
                              // and rectangular ones)
};

struct Object {
    ObjectKind kind = ObjectKind::Text;
    QString name;
    QRectF rect; // mm, in the band
    bool visible = true;

    // Text: a template in which [field], [dataset.field], [variable], [Date],
    // [Time], [Page], [TotalPages], [Line] and [Sum(dataset.field)] are replaced,
    // numbers shown through `format` ("%2.0n").
    QString text;
    QString format;
    QString fontFamily;  // empty: the layout's font
    double fontSize = 0; // points; 0: the layout's size
    bool bold = false;
    Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter; // absolute sides
    // No text is cut by its box: one too wide for it wraps at its blanks (where it
    // wraps and the lines fit) or is made smaller; a figure is never wrapped.
    bool wordWrap = true;
    // One line, never wrapped, whose font is made smaller when it must, to fit the
    // box's width: for a column of names of any length in a row of fixed height.
    bool shrinkToFit = false;
    QColor color = Qt::black;

    int frame = 0;           // FrameSide flags
    double frameWidth = 0.3; // mm
    QColor frameColor = Qt::black;
    Fill fill;
    ShapeKind shape = ShapeKind::Rectangle;

    // Picture: a file path, a resource path (":/..."), or a blob field "[dataset.field]".
    QString picture;

    // Chart: one series at a time over a dataset's rows.
    QString dataset;
    QString categoryField;
    QString valueField;
    ChartKind chart = ChartKind::Bar;
    bool threeD = true;
};

struct Band {
    BandKind kind = BandKind::MasterData;
    double height = 10; // mm
    QString dataset;    // master data: the dataset whose rows repeat the band
    QList<Object> objects;
};

struct Layout {
    QString title;
    Page page;
    QString fontFamily = QStringLiteral("Noto Sans Arabic");
    double fontSize = 10;
    QList<Band> bands;

    // The object of that name, without regard to case; null when there is none.
    Object *object(const QString &name);
    const Object *object(const QString &name) const;

    QJsonObject toJson() const;
    // False with a reason when the text is not a layout.
    static bool fromJson(const QJsonObject &json, Layout &out, QString *error);

    QByteArray toBytes() const;
    static bool fromBytes(const QByteArray &bytes, Layout &out, QString *error);

    // A file or a resource (":/..."); false with a reason when it cannot be read.
    static bool load(const QString &path, Layout &out, QString *error);
    // Written whole or not at all.
    bool save(const QString &path, QString *error) const;
};

QString bandKindName(BandKind kind);

// The objects of layouts made in code; whatever a builder does not take keeps the
// defaults above.
Object textObject(const QString &name, const QRectF &rect, const QString &text, bool bold = false,
                  Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter);
// A text centred both ways in its rectangle.
Object centredText(const QString &name, const QRectF &rect, const QString &text, bool bold = false);
// The object with a frame on all four sides.
Object framed(Object o);
// The object showing its value as an amount: whole rials in groups of three.
Object asAmount(Object o);
// A rectangle, which shows only through the frame and fill its caller gives it.
Object shapeObject(const QString &name, const QRectF &rect);
// A line from the rectangle's top-left corner to its bottom-right one.
Object lineObject(const QString &name, const QRectF &rect);

} // namespace report
