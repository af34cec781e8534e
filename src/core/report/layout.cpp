/*
 * Turns a print layout into JSON text and back, and offers small builders for objects made in
 * code. Writing runs from toBytes through toJson to objectJson, and save puts the bytes on disk;
 * reading runs from load through fromBytes and fromJson to objectFrom. The writer leaves out some
 * values that equal the struct defaults and the reader puts them back, so both halves and the
 * defaults in the header must change together. Reading stops at the first problem, and the
 * caller's layout is replaced only once the whole text has been accepted.
 */
#include "core/report/layout.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace report {

namespace {

// Compared exactly, case included, before fromJson looks at anything else.
const QString kFormat = QStringLiteral("narvek-layout");
// The highest version fromJson accepts, and the one toJson stamps on its output.
constexpr int kVersion = 1;

// One table per enum so that reading and writing never disagree on a word.
template <typename E, std::size_t N> using Names = std::array<std::pair<E, const char *>, N>;

// An enumerator needs a row in its table. Without one, nameOf gives an empty word, toJson writes
// it, and fromJson refuses the saved text because valueOf finds no match.
constexpr Names<PaperSize, 3> paperNames{
    {{PaperSize::A4, "A4"}, {PaperSize::A5, "A5"}, {PaperSize::Roll, "roll"}}};
// These words are stored in layout files: changing one makes files saved with the old word
// unreadable.
constexpr Names<BandKind, 6> bandNames{{{BandKind::ReportTitle, "reportTitle"},
                                        {BandKind::PageHeader, "pageHeader"},
                                        {BandKind::ColumnHeader, "columnHeader"},
                                        {BandKind::MasterData, "masterData"},
                                        {BandKind::Summary, "summary"},
                                        {BandKind::PageFooter, "pageFooter"}}};
constexpr Names<ObjectKind, 5> objectNames{{{ObjectKind::Text, "text"},
                                            {ObjectKind::Line, "line"},
                                            {ObjectKind::Shape, "shape"},
                                            {ObjectKind::Picture, "picture"},
                                            {ObjectKind::Chart, "chart"}}};
constexpr Names<FillStyle, 7> fillNames{{{FillStyle::None, "none"},
                                         {FillStyle::Solid, "solid"},
                                         {FillStyle::Horizontal, "horizontal"},
                                         {FillStyle::Vertical, "vertical"},
                                         {FillStyle::HorizontalCentre, "horizontalCentre"},
                                         {FillStyle::Elliptic, "elliptic"},
                                         {FillStyle::Rectangular, "rectangular"}}};
constexpr Names<ShapeKind, 3> shapeNames{{{ShapeKind::Rectangle, "rectangle"},
                                          {ShapeKind::RoundRectangle, "roundRectangle"},
                                          {ShapeKind::Ellipse, "ellipse"}}};
constexpr Names<ChartKind, 4> chartNames{{{ChartKind::Bar, "bar"},
                                          {ChartKind::Line, "line"},
                                          {ChartKind::Area, "area"},
                                          {ChartKind::Pie, "pie"}}};

template <typename E, std::size_t N> QString nameOf(const Names<E, N> &names, E value)
{
    for (const auto &[v, name] : names)
        if (v == value)
            return QLatin1String(name);
    return {};
}

// True when the key is missing, which leaves out as the caller set it, or when a row matches
// without regard to case: "a4" gives PaperSize::A4. A null or a number fails like an unknown word,
// since toString() makes it an empty text that no row carries. A caller that requires the key must
// test for it as well.
template <typename E, std::size_t N>
bool valueOf(const Names<E, N> &names, const QJsonValue &json, E &out)
{
    if (json.isUndefined())
        return true; // keep the default
    const QString text = json.toString();
    for (const auto &[v, name] : names)
        if (text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            out = v;
            return true;
        }
    return false;
}

// One word per axis, horizontal first: AlignCenter becomes "center middle". Right and middle are
// the fallbacks when no other flag of that axis is set.
QString alignName(Qt::Alignment a)
{
    const QString h = a & Qt::AlignLeft      ? QStringLiteral("left")
                      : a & Qt::AlignHCenter ? QStringLiteral("center")
                                             : QStringLiteral("right");
    const QString v = a & Qt::AlignTop      ? QStringLiteral("top")
                      : a & Qt::AlignBottom ? QStringLiteral("bottom")
                                            : QStringLiteral("middle");
    return h + u' ' + v;
}

// Looks for the words anywhere in the text, so their order does not matter, but they must be lower
// case. An axis without a known word falls to right or middle: "top" alone gives right and top.
Qt::Alignment alignFrom(const QString &text)
{
    Qt::Alignment a;
    a |= text.contains(QLatin1String("left"))     ? Qt::AlignLeft
         : text.contains(QLatin1String("center")) ? Qt::AlignHCenter
                                                  : Qt::AlignRight;
    a |= text.contains(QLatin1String("top"))      ? Qt::AlignTop
         : text.contains(QLatin1String("bottom")) ? Qt::AlignBottom
                                                  : Qt::AlignVCenter;
    return a;
}

// FrameLeft | FrameBottom (1 + 8 = 9) becomes "lb", FrameAll becomes "ltrb", and 0 an empty text.
QString frameName(int frame)
{
    QString s;
    if (frame & FrameLeft)
        s += u'l';
    if (frame & FrameTop)
        s += u't';
    if (frame & FrameRight)
        s += u'r';
    if (frame & FrameBottom)
        s += u'b';
    return s;
}

// Takes the letters in any order and ignores repeats: "bl" gives 8 | 1 = 9. A missing key reads as
// an empty text and so gives 0, no frame.
int frameFrom(const QString &text)
{
    int f = 0;
    if (text.contains(u'l'))
        f |= FrameLeft;
    if (text.contains(u't'))
        f |= FrameTop;
    if (text.contains(u'r'))
        f |= FrameRight;
    if (text.contains(u'b'))
        f |= FrameBottom;
    return f;
}

// The order x, y, width, height is fixed, because readRect takes the numbers by position.
QJsonArray rectJson(const QRectF &r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

QJsonObject objectJson(const Object &o)
{
    QJsonObject j;
    j[u"type"] = nameOf(objectNames, o.kind);
    if (!o.name.isEmpty())
        j[u"name"] = o.name;
    j[u"rect"] = rectJson(o.rect);
    // Flags are written only when they differ from what objectFrom assumes for a missing key:
    // visible and wrap true, bold and shrink false. Changing a default on one side alone would
    // alter layouts when they are next loaded.
    if (!o.visible)
        j[u"visible"] = false;
    if (o.kind == ObjectKind::Text) {
        j[u"text"] = o.text;
        if (!o.format.isEmpty())
            j[u"format"] = o.format;
        if (!o.fontFamily.isEmpty())
            j[u"font"] = o.fontFamily;
        // 0 stands for the layout's own size and is left out; objectFrom reads the missing key
        // back as 0.
        if (o.fontSize > 0)
            j[u"size"] = o.fontSize;
        if (o.bold)
            j[u"bold"] = true;
        j[u"align"] = alignName(o.align);
        if (!o.wordWrap)
            j[u"wrap"] = false;
        if (o.shrinkToFit)
            j[u"shrink"] = true;
        if (o.color != QColor(Qt::black))
            j[u"color"] = o.color.name();
    }
    // Lines and shapes save their width and colour even with no side flagged, or these would be
    // lost. For the other kinds, both go unsaved while no side is drawn.
    if (o.frame != 0 || o.kind == ObjectKind::Line || o.kind == ObjectKind::Shape) {
        j[u"frame"] = frameName(o.frame);
        j[u"frameWidth"] = o.frameWidth;
        j[u"frameColor"] = o.frameColor.name();
    }
    // The colours of a fill with style None are dropped, and come back as the default white.
    if (o.fill.style != FillStyle::None) {
        j[u"fill"] = QJsonObject{{u"style"_s, nameOf(fillNames, o.fill.style)},
                                 {u"start"_s, o.fill.start.name()},
                                 {u"end"_s, o.fill.end.name()}};
    }
    if (o.kind == ObjectKind::Shape)
        j[u"shape"] = nameOf(shapeNames, o.shape);
    if (o.kind == ObjectKind::Picture)
        j[u"picture"] = o.picture;
    if (o.kind == ObjectKind::Chart) {
        j[u"dataset"] = o.dataset;
        j[u"category"] = o.categoryField;
        j[u"value"] = o.valueField;
        j[u"chart"] = nameOf(chartNames, o.chart);
        j[u"threeD"] = o.threeD;
    }
    return j;
}

// A missing colour keeps the caller's value. One that is present must parse, so a null or a
// misspelt name is refused and out stays unchanged.
bool readColor(const QJsonValue &v, QColor &out)
{
    if (v.isUndefined())
        return true;
    const QColor c = QColor::fromString(v.toString());
    if (!c.isValid())
        return false;
    out = c;
    return true;
}

// Unlike a colour, the rectangle is required: a missing key reads as an empty array and fails the
// count. [0, 0, 50, 0] passes, as a level line has no height, while a negative width or height is
// refused.
bool readRect(const QJsonValue &v, QRectF &out)
{
    const QJsonArray a = v.toArray();
    if (a.size() != 4)
        return false;
    for (const QJsonValue &n : a)
        if (!n.isDouble())
            return false;
    out = QRectF(a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble());
    return out.width() >= 0 && out.height() >= 0;
}

// Reads the keys whatever the object's kind. Members are overwritten along the way, so after a
// failure o is half filled and must be dropped, as fromJson does.
bool objectFrom(const QJsonObject &j, Object &o, QString *error)
{
    // Takes the name from the JSON rather than from o, because the type check can fail before
    // o.name is set.
    auto fail = [&](const QString &what) {
        if (error)
            *error = QStringLiteral("object \"%1\": %2").arg(j[u"name"].toString(), what);
        return false;
    };
    // valueOf accepts a missing key, which would silently make the object a Text, so absence is
    // tested separately.
    if (!valueOf(objectNames, j[u"type"], o.kind) || j[u"type"].isUndefined())
        return fail(QStringLiteral("unknown type"));
    o.name = j[u"name"].toString();
    if (!readRect(j[u"rect"], o.rect))
        return fail(QStringLiteral("bad rectangle"));
    o.visible = j[u"visible"].toBool(true);
    o.text = j[u"text"].toString();
    o.format = j[u"format"].toString();
    o.fontFamily = j[u"font"].toString();
    o.fontSize = j[u"size"].toDouble(0);
    o.bold = j[u"bold"].toBool(false);
    // Without the key the struct's default stays. alignFrom would turn an empty text into right
    // and middle, which equals that default only as long as neither changes.
    if (j.contains(u"align"))
        o.align = alignFrom(j[u"align"].toString());
    o.wordWrap = j[u"wrap"].toBool(true);
    o.shrinkToFit = j[u"shrink"].toBool(false);
    if (!readColor(j[u"color"], o.color) || !readColor(j[u"frameColor"], o.frameColor))
        return fail(QStringLiteral("bad colour"));
    o.frame = frameFrom(j[u"frame"].toString());
    // The width falls back to the struct's 0.3 mm, so a file may name the sides alone.
    o.frameWidth = j[u"frameWidth"].toDouble(o.frameWidth);
    // Style and colours may each be missing: a fill holding only the style "solid" is solid white.
    if (j.contains(u"fill")) {
        const QJsonObject f = j[u"fill"].toObject();
        if (!valueOf(fillNames, f[u"style"], o.fill.style) ||
            !readColor(f[u"start"], o.fill.start) || !readColor(f[u"end"], o.fill.end))
            return fail(QStringLiteral("bad fill"));
    }
    if (!valueOf(shapeNames, j[u"shape"], o.shape))
        return fail(QStringLiteral("unknown shape"));
    o.picture = j[u"picture"].toString();
    o.dataset = j[u"dataset"].toString();
    o.categoryField = j[u"category"].toString();
    o.valueField = j[u"value"].toString();
    if (!valueOf(chartNames, j[u"chart"], o.chart))
        return fail(QStringLiteral("unknown chart"));
    o.threeD = j[u"threeD"].toBool(true);
    return true;
}

} // namespace

// The sizes below are portrait; landscape swaps them, so A5 goes from 148 x 210 to 210 x 148. A
// roll returns before that step, as a swap would turn its width into its height.
QSizeF Page::paperSize() const
{
    QSizeF s;
    switch (size) {
    case PaperSize::A4:
        s = QSizeF(210, 297);
        break;
    case PaperSize::A5:
        s = QSizeF(148, 210);
        break;
    case PaperSize::Roll:
        return QSizeF(rollWidth, 0);
    }
    return orientation == Orientation::Landscape ? s.transposed() : s;
}

// Goes through the bands in list order, so the first of two objects with the same name wins. The
// pointer leads into the band's own list: do not keep it while bands or objects are added or
// removed.
Object *Layout::object(const QString &name)
{
    for (Band &band : bands)
        for (Object &o : band.objects)
            if (o.name.compare(name, Qt::CaseInsensitive) == 0)
                return &o;
    return nullptr;
}

// Shares the search above, so both overloads match names alike; the result is const again.
const Object *Layout::object(const QString &name) const
{
    return const_cast<Layout *>(this)->object(name);
}

QJsonObject Layout::toJson() const
{
    // Margins go left, top, right, bottom, and fromJson reads them back by position.
    QJsonObject pageJson{
        {u"size"_s, nameOf(paperNames, this->page.size)},
        {u"orientation"_s,
         this->page.orientation == Orientation::Landscape ? u"landscape"_s : u"portrait"_s},
        {u"margins"_s, QJsonArray{this->page.marginLeft, this->page.marginTop,
                                  this->page.marginRight, this->page.marginBottom}}};
    // On A4 and A5 a changed roll width is not saved, and reads back as the default 80.
    if (this->page.size == PaperSize::Roll)
        pageJson[u"rollWidth"] = this->page.rollWidth;
    QJsonArray bandArray;
    for (const Band &b : bands) {
        QJsonArray objects;
        for (const Object &o : b.objects)
            objects.append(objectJson(o));
        QJsonObject band{{u"type"_s, nameOf(bandNames, b.kind)},
                         {u"height"_s, b.height},
                         {u"objects"_s, objects}};
        if (!b.dataset.isEmpty())
            band[u"dataset"] = b.dataset;
        bandArray.append(band);
    }
    return {{u"format"_s, kFormat}, {u"version"_s, kVersion}, {u"title"_s, title},
            {u"page"_s, pageJson},  {u"font"_s, fontFamily},  {u"fontSize"_s, fontSize},
            {u"bands"_s, bandArray}};
}

// Lenient where a default exists, strict elsewhere: a missing title, font or margin list is filled
// in, but an unknown paper size or band type, or a band without a height, refuses the whole
// layout. The error pointer may be null.
bool Layout::fromJson(const QJsonObject &json, Layout &out, QString *error)
{
    auto fail = [&](const QString &what) {
        if (error)
            *error = what;
        return false;
    };
    if (json[u"format"].toString() != kFormat)
        return fail(QStringLiteral("not a layout file"));
    // A missing version reads as 0 and is let through.
    if (json[u"version"].toInt() > kVersion)
        return fail(QStringLiteral("layout of a newer version"));
    Layout l;
    l.title = json[u"title"].toString();
    const QJsonObject page = json[u"page"].toObject();
    if (!valueOf(paperNames, page[u"size"], l.page.size))
        return fail(QStringLiteral("unknown paper size"));
    // Only the exact lower-case word turns the page; anything else, a missing key included, is
    // portrait.
    l.page.orientation = page[u"orientation"].toString() == QLatin1String("landscape")
                             ? Orientation::Landscape
                             : Orientation::Portrait;
    l.page.rollWidth = page[u"rollWidth"].toDouble(l.page.rollWidth);
    const QJsonArray margins = page[u"margins"].toArray();
    // A list of another length is ignored as a whole and the 10 mm margins stay. Within a list of
    // four, an entry that is not a number becomes 0.
    if (margins.size() == 4) {
        l.page.marginLeft = margins[0].toDouble();
        l.page.marginTop = margins[1].toDouble();
        l.page.marginRight = margins[2].toDouble();
        l.page.marginBottom = margins[3].toDouble();
    }
    // Applies to A4 and A5 too; a missing key passes, as the width is then still 80.
    if (l.page.rollWidth <= 0)
        return fail(QStringLiteral("bad roll width"));
    l.fontFamily = json[u"font"].toString(l.fontFamily);
    l.fontSize = json[u"fontSize"].toDouble(l.fontSize);
    for (const QJsonValue &bv : json[u"bands"].toArray()) {
        const QJsonObject bj = bv.toObject();
        Band b;
        if (bj[u"type"].isUndefined() || !valueOf(bandNames, bj[u"type"], b.kind))
            return fail(QStringLiteral("unknown band type"));
        // -1 stands for a missing or non-numeric height, so the test below catches it together
        // with negative ones. A height of 0 is allowed.
        b.height = bj[u"height"].toDouble(-1);
        if (b.height < 0)
            return fail(QStringLiteral("bad band height"));
        b.dataset = bj[u"dataset"].toString();
        for (const QJsonValue &ov : bj[u"objects"].toArray()) {
            Object o;
            // The reason, with the object's name, is already in error, so fail() must not replace
            // it here.
            if (!objectFrom(ov.toObject(), o, error))
                return false;
            b.objects.append(o);
        }
        l.bands.append(b);
    }
    out = std::move(l);
    return true;
}

QByteArray Layout::toBytes() const
{
    return QJsonDocument(toJson()).toJson(QJsonDocument::Indented);
}

bool Layout::fromBytes(const QByteArray &bytes, Layout &out, QString *error)
{
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    // A failed parse gives a null document, which is not an object either, so one test stops both
    // broken text and JSON with an array at its top.
    if (!doc.isObject()) {
        if (error)
            *error = parse.errorString();
        return false;
    }
    return fromJson(doc.object(), out, error);
}

bool Layout::load(const QString &path, Layout &out, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return fromBytes(file.readAll(), out, error);
}

bool Layout::save(const QString &path, QString *error) const
{
    QSaveFile file(path);
    // The steps run in this order and stop at the first failure. QSaveFile writes to a temporary
    // file, and path is replaced only by commit(), which also fails after an earlier write error.
    if (!file.open(QIODevice::WriteOnly) || file.write(toBytes()) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// Gives the word used in layout files, such as "masterData", not a caption for the user.
QString bandKindName(BandKind kind)
{
    return nameOf(bandNames, kind);
}

Object textObject(const QString &name, const QRectF &rect, const QString &text, bool bold,
                  Qt::Alignment align)
{
    // The kind is not set, because a fresh Object is already a Text.
    Object o;
    o.name = name;
    o.rect = rect;
    o.text = text;
    o.bold = bold;
    o.align = align;
    return o;
}

Object centredText(const QString &name, const QRectF &rect, const QString &text, bool bold)
{
    return textObject(name, rect, text, bold, Qt::AlignCenter);
}

// Works on its own copy and returns it, so calls can be nested: framed(asAmount(textObject(...)))
// gives an amount in a box.
Object framed(Object o)
{
    o.frame = FrameAll;
    return o;
}

// Replaces any format the object had. By the rules of formatNumber, 1234567.6 shows as 1,234,568.
Object asAmount(Object o)
{
    o.format = QStringLiteral("%2.0n");
    return o;
}

Object shapeObject(const QString &name, const QRectF &rect)
{
    Object o;
    o.kind = ObjectKind::Shape;
    o.name = name;
    o.rect = rect;
    return o;
}

// The frame flags stay 0; objectJson still saves the width and colour, going by the kind.
Object lineObject(const QString &name, const QRectF &rect)
{
    Object o;
    o.kind = ObjectKind::Line;
    o.name = name;
    o.rect = rect;
    return o;
}

} // namespace report
