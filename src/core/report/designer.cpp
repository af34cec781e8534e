/*
 * Lets the user edit a copy of a report's layout on a graphics scene, with property boxes beside
 * it. The pair m_band and m_object names the selection, and m_layout is the single source from
 * which both the scene and the boxes are filled. Mouse changes come from the scene items through
 * itemSelected and objectGeometryChanged, box changes go through apply, and keys and buttons call
 * the command methods. Filling the scene or the boxes fires the same signals as the user does, so
 * m_updating is raised meanwhile and the handlers return early. Redrawing destroys every item, so
 * code running inside an item's own event must not redraw directly. The report receives the edited
 * copy in save, and for a short time in preview.
 */
#include "core/report/designer.h"

#include "core/desktop.h"
#include "core/report/report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyleOptionGraphicsItem>
#include <QVBoxLayout>

namespace report {

namespace {

// Layout values are millimetres and scene values are pixels, so a 40 mm wide object is drawn 160
// pixels wide. Every conversion in either direction has to use this factor.
constexpr double kScale = 4;  // canvas pixels to the millimetre
constexpr double kStrip = 18; // height of a band's caption strip, pixels
constexpr double kGap = 4;    // between bands, pixels
constexpr double kHandle = 7; // the resize corner, pixels

// Builds the label used both on the canvas strip and beside the height box. A band bound to a
// dataset gets " : " and the dataset's name appended, which tells apart several bands of the same
// kind.
QString bandCaption(const Band &b)
{
    QString caption;
    switch (b.kind) {
    case BandKind::ReportTitle:
        caption = QStringLiteral("عنوان گزارش");
        break;
    case BandKind::PageHeader:
        caption = QStringLiteral("سرصفحه");
        break;
    case BandKind::ColumnHeader:
        caption = QStringLiteral("عنوان ستون ها");
        break;
    case BandKind::MasterData:
        caption = QStringLiteral("رديف هاي اطلاعات");
        break;
    case BandKind::Summary:
        caption = QStringLiteral("جمع پاياني");
        break;
    case BandKind::PageFooter:
        caption = QStringLiteral("پاصفحه");
        break;
    }
    if (!b.dataset.isEmpty())
        caption += QStringLiteral(" : ") + b.dataset;
    return caption;
}

} // namespace

// One object on the canvas. It moves with the mouse inside its band, resizes
// from its lower-right corner handle, and tells the designer what changed.
class ObjectItem final : public QGraphicsRectItem {
public:
    // The object is copied into the item, so painting never reaches into the layout's lists. The
    // band and object indexes are what ties the item back to the layout, and they hold until the
    // next redraw.
    ObjectItem(ReportDesigner *designer, int band, int object, const Object &o,
               const QRectF &bandArea, const QString &family, double size)
        : m_designer(designer), m_band(band), m_object(object), m_o(o), m_area(bandArea),
          m_family(family), m_size(size)
    {
        // At least 2 pixels each way, so that a line of zero height still has an area to paint and
        // to click.
        setRect(0, 0, qMax(o.rect.width() * kScale, 2.0), qMax(o.rect.height() * kScale, 2.0));
        setPos(bandArea.left() + o.rect.x() * kScale, bandArea.top() + o.rect.y() * kScale);
        // The flags come after setPos on purpose: without ItemSendsGeometryChanges the first
        // placement does not pass through itemChange, so it is neither clamped nor reported as a
        // move.
        setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
        // Graphics items get no hover events by default, and hoverMoveEvent needs them to switch
        // the cursor.
        setAcceptHoverEvents(true);
        setToolTip(o.name);
    }

    int band() const { return m_band; }
    int object() const { return m_object; }

protected:
    // Paints in layers: fill, dotted outline, frame or line, caption, then the selection mark on
    // top. The dotted outline is a design aid that keeps objects without frame or text visible.
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QRectF r = rect();
        // A fill style other than Solid is shown as a flat, slightly darkened start colour, an
        // approximation that is enough for placing objects.
        if (m_o.fill.style != FillStyle::None)
            p->fillRect(r, m_o.fill.style == FillStyle::Solid ? m_o.fill.start
                                                              : m_o.fill.start.darker(105));
        QPen dashed(QColor(150, 150, 150), 0, Qt::DotLine);
        p->setPen(dashed);
        p->drawRect(r);
        QPen solid(m_o.frameColor, 1.5);
        p->setPen(solid);
        // A line object runs from the top left to the bottom right corner of its rectangle, so a
        // flat rectangle gives a nearly horizontal line. Its frame bits are not looked at.
        if (m_o.kind == ObjectKind::Line) {
            p->drawLine(r.topLeft(), r.bottomRight());
        } else {
            if (m_o.frame & FrameLeft)
                p->drawLine(r.topLeft(), r.bottomLeft());
            if (m_o.frame & FrameTop)
                p->drawLine(r.topLeft(), r.topRight());
            if (m_o.frame & FrameRight)
                p->drawLine(r.topRight(), r.bottomRight());
            if (m_o.frame & FrameBottom)
                p->drawLine(r.bottomLeft(), r.bottomRight());
        }
        // Pictures and charts have their name painted as a placeholder instead of their content.
        QString caption = m_o.text;
        if (m_o.kind == ObjectKind::Picture)
            caption = QStringLiteral("[تصوير] ") + m_o.name;
        else if (m_o.kind == ObjectKind::Chart)
            caption = QStringLiteral("[نمودار] ") + m_o.name;
        if (!caption.isEmpty()) {
            // An empty family or a size of zero or less means the object inherits the layout's
            // default. For example, 12 points become 12 * 4 * 25.4 / 96 = 12.7, which is about
            // 16.9 pixels, or 4.23 mm at canvas scale.
            QFont font(m_o.fontFamily.isEmpty() ? m_family : m_o.fontFamily);
            // Points to canvas pixels at the screen's 96 dots to the inch.
            font.setPointSizeF(
                qMax(1.0, (m_o.fontSize > 0 ? m_o.fontSize : m_size) * kScale * 25.4 / 96));
            font.setBold(m_o.bold);
            p->setFont(font);
            // A hidden object is still drawn, with grey text, so that it can be selected and made
            // visible again.
            p->setPen(m_o.visible ? m_o.color : QColor(170, 170, 170));
            // AlignAbsolute stops Qt from mirroring left and right for right-to-left text; the
            // stored side is the side on the paper.
            QTextOption option(m_o.align | Qt::AlignAbsolute);
            option.setTextDirection(caption.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
            option.setWrapMode(m_o.wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
            p->drawText(r, caption, option);
        }
        if (isSelected()) {
            p->setPen(QPen(QColor(0, 90, 200), 2));
            p->drawRect(r);
            p->fillRect(QRectF(r.right() - kHandle, r.bottom() - kHandle, kHandle, kHandle),
                        QColor(0, 90, 200));
        }
    }

    // Called by Qt before and after a change. The value returned for ItemPositionChange replaces
    // the proposed position, which is how a drag is held inside the band.
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override
    {
        if (change == ItemPositionChange) {
            // Objects stay inside their band.
            QPointF p = value.toPointF();
            // With a band from 0 to 760 and an object 160 wide, x may run from 0 to 600. The inner
            // qMax serves objects wider than the band: the upper limit would fall below the lower
            // one, so they are pinned to the left edge instead.
            p.setX(qBound(m_area.left(), p.x(),
                          qMax(m_area.left(), m_area.right() - rect().width())));
            p.setY(qBound(m_area.top(), p.y(),
                          qMax(m_area.top(), m_area.bottom() - rect().height())));
            return p;
        }
        // A move is reported at each step of the drag, so the geometry boxes follow the mouse.
        if (change == ItemPositionHasChanged && !m_resizing)
            report();
        // Only becoming selected is passed on. Losing the selection is handled by the scene's
        // selectionChanged connection in the designer.
        if (change == ItemSelectedHasChanged && value.toBool())
            m_designer->itemSelected(m_band, m_object);
        return QGraphicsRectItem::itemChange(change, value);
    }

    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override
    {
        setCursor(onHandle(event->pos()) ? Qt::SizeFDiagCursor : Qt::SizeAllCursor);
        QGraphicsRectItem::hoverMoveEvent(event);
    }

    // Decides for the whole drag whether it moves or resizes. The base call then does the
    // selecting, which leads to itemSelected.
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        m_resizing = onHandle(event->pos());
        // The corner keeps its distance to the pointer while it is dragged.
        m_grab = rect().bottomRight() - event->pos();
        QGraphicsRectItem::mousePressEvent(event);
    }

    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override
    {
        if (!m_resizing) {
            QGraphicsRectItem::mouseMoveEvent(event);
            return;
        }
        // The item's rectangle starts at its own origin, so the corner's local position is
        // directly the new width and height. The layout is not told until the button is released.
        const QPointF p = event->pos() + m_grab;
        setRect(0, 0, qMax(p.x(), 2.0), qMax(p.y(), 2.0));
    }

    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override
    {
        // The base class finishes its own mouse handling before the new size is reported.
        QGraphicsRectItem::mouseReleaseEvent(event);
        if (m_resizing) {
            m_resizing = false;
            report();
        }
    }

private:
    bool onHandle(const QPointF &p) const
    {
        const QRectF r = rect();
        return p.x() >= r.right() - kHandle && p.y() >= r.bottom() - kHandle;
    }

    // Turns the item's pixel geometry back into millimetres relative to its band, the reverse of
    // the constructor.
    void report()
    {
        const QRectF mm((pos().x() - m_area.left()) / kScale, (pos().y() - m_area.top()) / kScale,
                        rect().width() / kScale, rect().height() / kScale);
        // Tenths of a millimetre match the one decimal of the property boxes: 163 pixels are 40.75
        // mm and are stored as 40.8.
        auto round = [](double v) { return std::round(v * 10) / 10; };
        m_designer->objectGeometryChanged(
            m_band, m_object,
            QRectF(round(mm.x()), round(mm.y()), round(mm.width()), round(mm.height())));
    }

    ReportDesigner *m_designer;
    int m_band;
    int m_object;
    // A snapshot taken when the canvas was drawn; a property change reaches it through a redraw
    // that creates a new item.
    Object m_o;
    // The band's area in scene pixels, both the origin for the object's coordinates and the limit
    // for moving it.
    QRectF m_area;
    QString m_family;
    double m_size;
    bool m_resizing = false;
    // Offset from the pointer to the lower-right corner at the press. Without it the corner would
    // jump to the pointer when a resize begins.
    QPointF m_grab;
};

namespace {

// A band's caption strip: clicking it selects the band.
class BandStrip final : public QGraphicsRectItem {
public:
    // The caption is a child item, so it is deleted together with the strip. It is placed against
    // the right edge by its measured width, as suits right-to-left text.
    BandStrip(ReportDesigner *designer, int band, const QRectF &r, const QString &caption)
        : QGraphicsRectItem(r), m_designer(designer), m_band(band)
    {
        setBrush(QColor(225, 232, 245));
        setPen(Qt::NoPen);
        auto *text = new QGraphicsSimpleTextItem(caption, this);
        text->setPos(r.right() - text->boundingRect().width() - 4, r.top() + 1);
    }

protected:
    // The designer and the band index are captured by value because the strip may be gone when the
    // queued call runs. Naming the designer as context also drops the call if the designer is
    // destroyed first.
    void mousePressEvent(QGraphicsSceneMouseEvent *) override
    {
        // Selecting draws the canvas anew, this strip included: not inside its own
        // event.
        QMetaObject::invokeMethod(
            m_designer, [d = m_designer, b = m_band] { d->selectBand(b); }, Qt::QueuedConnection);
    }

private:
    ReportDesigner *m_designer;
    int m_band;
};

QDoubleSpinBox *spin(QWidget *parent, const QString &name, double low, double high, double step)
{
    auto *s = new QDoubleSpinBox(parent);
    s->setObjectName(name);
    s->setRange(low, high);
    s->setSingleStep(step);
    s->setDecimals(1);
    return s;
}

} // namespace

// Works on its own copy of the layout, so closing without saving leaves the report as it was. The
// widgets are built first, then connected, and filled by rebuild at the end.
ReportDesigner::ReportDesigner(Report &report, QWidget *parent)
    : QDialog(parent), m_report(report), m_layout(report.layout())
{
    setObjectName(QStringLiteral("frm_designer"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(QStringLiteral("طراحي چاپ"));
    resize(1100, 760);

    m_scene = new QGraphicsScene(this);
    m_view = new QGraphicsView(m_scene, this);
    m_view->setObjectName(QStringLiteral("canvas"));
    m_view->setLayoutDirection(Qt::LeftToRight); // the paper is drawn as it prints
    m_view->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_view->setBackgroundBrush(QColor(200, 200, 200));
    // The filter sees key presses before the view does; otherwise the view would use the arrow
    // keys for scrolling.
    m_view->installEventFilter(this);
    // A click on empty canvas clears the object selection but keeps the band, so its height stays
    // editable. The m_updating test matters because clearing the scene during a redraw also
    // empties the selection.
    connect(m_scene, &QGraphicsScene::selectionChanged, this, [this] {
        if (!m_updating && m_scene->selectedItems().isEmpty() && m_object >= 0) {
            m_object = -1;
            showProperties();
        }
    });

    auto *panel = new QWidget(this);
    auto *panelLayout = new QVBoxLayout(panel);
    auto *form = new QFormLayout;
    panelLayout->addLayout(form);
    panelLayout->addStretch();
    m_name = new QLabel(panel);
    m_name->setObjectName(QStringLiteral("lbl_name"));
    m_text = new QPlainTextEdit(panel);
    m_text->setObjectName(QStringLiteral("ed_text"));
    m_text->setTabChangesFocus(true);
    m_text->setMaximumHeight(90);
    m_font = new QFontComboBox(panel);
    m_font->setObjectName(QStringLiteral("cmb_font"));
    m_size = spin(panel, QStringLiteral("ed_size"), 4, 72, 1);
    m_bold = new QCheckBox(QStringLiteral("درشت"), panel);
    m_bold->setObjectName(QStringLiteral("chb_bold"));
    m_align = new QComboBox(panel);
    m_align->setObjectName(QStringLiteral("cmb_align"));
    m_align->addItem(QStringLiteral("راست"), int(Qt::AlignRight));
    m_align->addItem(QStringLiteral("وسط"), int(Qt::AlignHCenter));
    m_align->addItem(QStringLiteral("چپ"), int(Qt::AlignLeft));
    auto *frames = new QHBoxLayout;
    // The order right, top, left, bottom is shared by the names here and by the arrays of frame
    // bits further down and in showProperties. All of them must change together.
    const QString sideNames[4] = {QStringLiteral("راست"), QStringLiteral("بالا"),
                                  QStringLiteral("چپ"), QStringLiteral("پايين")};
    const char *sideObjects[4] = {"chb_frame_right", "chb_frame_top", "chb_frame_left",
                                  "chb_frame_bottom"};
    for (int i = 0; i < 4; ++i) {
        m_frame[i] = new QCheckBox(sideNames[i], panel);
        m_frame[i]->setObjectName(QLatin1String(sideObjects[i]));
        frames->addWidget(m_frame[i]);
    }
    m_visible = new QCheckBox(QStringLiteral("نمايش داده شود"), panel);
    m_visible->setObjectName(QStringLiteral("chb_visible"));
    const char *geometryNames[4] = {"ed_left", "ed_top", "ed_width", "ed_height"};
    // Indexes 0 and 1 are left and top and may be 0; indexes 2 and 3 are width and height and
    // start at 1 mm.
    for (int i = 0; i < 4; ++i)
        m_geometry[i] = spin(panel, QLatin1String(geometryNames[i]), i < 2 ? 0 : 1, 1000, 1);
    m_bandName = new QLabel(panel);
    m_bandName->setObjectName(QStringLiteral("lbl_band"));
    m_bandHeight = spin(panel, QStringLiteral("ed_band_height"), 0, 1000, 1);

    form->addRow(QStringLiteral("نام :"), m_name);
    form->addRow(QStringLiteral("متن :"), m_text);
    form->addRow(QStringLiteral("قلم :"), m_font);
    form->addRow(QStringLiteral("اندازه :"), m_size);
    form->addRow(QString(), m_bold);
    form->addRow(QStringLiteral("تراز :"), m_align);
    form->addRow(QStringLiteral("کادر :"), frames);
    form->addRow(QString(), m_visible);
    form->addRow(QStringLiteral("از چپ (ميليمتر) :"), m_geometry[0]);
    form->addRow(QStringLiteral("از بالا :"), m_geometry[1]);
    form->addRow(QStringLiteral("عرض :"), m_geometry[2]);
    form->addRow(QStringLiteral("ارتفاع :"), m_geometry[3]);
    form->addRow(QStringLiteral("نوار :"), m_bandName);
    form->addRow(QStringLiteral("ارتفاع نوار :"), m_bandHeight);

    auto button = [this](const QString &text, const QString &name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        // Buttons in a dialog are auto-default, so Enter in a property box could otherwise press
        // one of them.
        b->setAutoDefault(false);
        return b;
    };
    auto *add = button(QStringLiteral("متن جديد  Ins"), QStringLiteral("btn_add"));
    auto *del = button(QStringLiteral("حذف  Del"), QStringLiteral("btn_del"));
    auto *show = button(QStringLiteral("پيش نمايش  Ctrl+P"), QStringLiteral("btn_preview"));
    auto *saveButton = button(QStringLiteral("ذخيره  Ctrl+S"), QStringLiteral("btn_save"));
    auto *close = button(QStringLiteral("انصراف"), QStringLiteral("btn_Close"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {add, del, show, saveButton})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);

    auto *middle = new QHBoxLayout;
    middle->addWidget(panel);
    middle->addWidget(m_view, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &ReportDesigner::addText);
    connect(del, &QPushButton::clicked, this, &ReportDesigner::deleteSelected);
    connect(show, &QPushButton::clicked, this, &ReportDesigner::preview);
    connect(saveButton, &QPushButton::clicked, this, &ReportDesigner::save);
    connect(close, &QPushButton::clicked, this, &ReportDesigner::reject);
    // These shortcuts work anywhere in the dialog. Delete and the arrows are left to canvasKey,
    // because in the text box they must edit the text.
    auto key = [this](const QKeySequence &k, auto slot) {
        connect(new QShortcut(k, this), &QShortcut::activated, this, slot);
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { save(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { preview(); });
    key(QKeySequence(Qt::Key_F6), [this] { selectNext(1); });
    key(QKeySequence(Qt::SHIFT | Qt::Key_F6), [this] { selectNext(-1); });
    key(QKeySequence(Qt::Key_Insert), [this] { addText(); });

    connect(m_text, &QPlainTextEdit::textChanged, this,
            [this] { apply([this](Object &o) { o.text = m_text->toPlainText(); }); });
    connect(m_font, &QFontComboBox::currentFontChanged, this,
            [this](const QFont &f) { apply([&f](Object &o) { o.fontFamily = f.family(); }); });
    connect(m_size, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { apply([v](Object &o) { o.fontSize = v; }); });
    connect(m_bold, &QCheckBox::toggled, this,
            [this](bool on) { apply([on](Object &o) { o.bold = on; }); });
    connect(m_align, &QComboBox::currentIndexChanged, this, [this] {
        const auto h = Qt::Alignment(m_align->currentData().toInt());
        // Replaces just the horizontal part: an object aligned bottom and right becomes bottom and
        // centred when the centre is chosen.
        apply([h](Object &o) { o.align = (o.align & Qt::AlignVertical_Mask) | h; });
    });
    const int sides[4] = {FrameRight, FrameTop, FrameLeft, FrameBottom};
    for (int i = 0; i < 4; ++i)
        connect(m_frame[i], &QCheckBox::toggled, this, [this, side = sides[i]](bool on) {
            apply([side, on](Object &o) { o.frame = on ? o.frame | side : o.frame & ~side; });
        });
    connect(m_visible, &QCheckBox::toggled, this,
            [this](bool on) { apply([on](Object &o) { o.visible = on; }); });
    for (int i = 0; i < 4; ++i)
        connect(m_geometry[i], &QDoubleSpinBox::valueChanged, this, [this, i](double v) {
            // moveLeft and moveTop keep the size, while setWidth and setHeight keep the upper-left
            // corner, so each box changes one value.
            apply([i, v](Object &o) {
                if (i == 0)
                    o.rect.moveLeft(v);
                else if (i == 1)
                    o.rect.moveTop(v);
                else if (i == 2)
                    o.rect.setWidth(v);
                else
                    o.rect.setHeight(v);
            });
        });
    // Does not go through apply, which needs a selected object; a band's height can be edited
    // without one. A new height also shifts the bands below, so the whole canvas is drawn again.
    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (m_updating || m_band < 0 || m_band >= m_layout.bands.size())
            return;
        m_layout.bands[m_band].height = v;
        setModified();
        rebuild();
    });

    if (!m_layout.bands.isEmpty())
        m_band = 0;
    // Needed even though selectNext rebuilds too, because selectNext returns early when the layout
    // has no objects.
    rebuild();
    selectNext(1);
    m_view->setFocus();
}

ReportDesigner::~ReportDesigner()
{
    // The items tell the designer about their selection while they are destroyed;
    // they go now, while the designer can still hear it and ignore it.
    m_updating = true;
    m_scene->clear();
}

// The printable width in millimetres, which is the width of every band: paper 210 wide with
// margins of 10 on both sides gives 190, or 760 pixels on the canvas.
double ReportDesigner::pageWidth() const
{
    const Page &p = m_layout.page;
    return p.paperSize().width() - p.marginLeft - p.marginRight;
}

// Returns a pointer into the layout's own list, or null when nothing valid is selected. It must
// not be kept across adding or removing objects.
Object *ReportDesigner::current()
{
    if (m_band < 0 || m_band >= m_layout.bands.size())
        return nullptr;
    QList<Object> &objects = m_layout.bands[m_band].objects;
    return m_object >= 0 && m_object < objects.size() ? &objects[m_object] : nullptr;
}

void ReportDesigner::rebuild()
{
    drawCanvas();
    showProperties();
}

// Draws all bands from top to bottom from m_layout and replaces every item, so pointers to earlier
// items are invalid afterwards. The selection survives because it is held as indexes and set again
// on the new item.
void ReportDesigner::drawCanvas()
{
    // Both clearing the scene and selecting the new item call back into the designer; the flag
    // makes those calls do nothing.
    m_updating = true;
    m_scene->clear();
    const double width = pageWidth() * kScale;
    double y = 0;
    for (int b = 0; b < m_layout.bands.size(); ++b) {
        const Band &band = m_layout.bands.at(b);
        // Each band takes its strip, its area and a gap. A 10 mm band starting at 0 uses 18 + 40 +
        // 4 pixels, so the next strip begins at 62.
        m_scene->addItem(new BandStrip(this, b, QRectF(0, y, width, kStrip), bandCaption(band)));
        y += kStrip;
        const QRectF area(0, y, width, band.height * kScale);
        m_scene->addRect(area, QPen(QColor(120, 120, 120), 0),
                         b == m_band ? QColor(255, 255, 240) : QColor(Qt::white));
        for (int i = 0; i < band.objects.size(); ++i) {
            auto *item = new ObjectItem(this, b, i, band.objects.at(i), area, m_layout.fontFamily,
                                        m_layout.fontSize);
            m_scene->addItem(item);
            if (b == m_band && i == m_object)
                item->setSelected(true);
        }
        y += area.height() + kGap;
    }
    m_scene->setSceneRect(QRectF(-10, -10, width + 20, y + 20));
    m_updating = false;
}

// Fills the boxes from the selection. Every setter here may emit the signal that edits the layout,
// so without m_updating merely showing an object would change it and mark the layout modified.
void ReportDesigner::showProperties()
{
    m_updating = true;
    const Object *o = current();
    QWidget *objectFields[] = {m_text,        m_font,       m_size,        m_bold,
                               m_align,       m_frame[0],   m_frame[1],    m_frame[2],
                               m_frame[3],    m_visible,    m_geometry[0], m_geometry[1],
                               m_geometry[2], m_geometry[3]};
    for (QWidget *w : objectFields)
        w->setEnabled(o != nullptr);
    const bool isText = o && o->kind == ObjectKind::Text;
    // Runs after the general loop and narrows it: pictures, lines and charts keep frame,
    // visibility and geometry enabled but not the text settings.
    for (QWidget *w : {static_cast<QWidget *>(m_text), static_cast<QWidget *>(m_font),
                       static_cast<QWidget *>(m_size), static_cast<QWidget *>(m_bold),
                       static_cast<QWidget *>(m_align)})
        w->setEnabled(isText);
    m_name->setText(o ? o->name : QString());
    m_text->setPlainText(isText ? o->text : QString());
    // Inherited font and size are displayed as the layout's defaults without being written to the
    // object, so it goes on following them until the user picks its own.
    m_font->setCurrentFont(
        QFont(o && !o->fontFamily.isEmpty() ? o->fontFamily : m_layout.fontFamily));
    m_size->setValue(o && o->fontSize > 0 ? o->fontSize : m_layout.fontSize);
    m_bold->setChecked(o && o->bold);
    const Qt::Alignment h = o ? o->align & Qt::AlignHorizontal_Mask : Qt::AlignRight;
    // findData gives -1 for an alignment not offered in the list, such as justified; the first
    // entry, right, is then shown and the stored value stays.
    m_align->setCurrentIndex(qMax(0, m_align->findData(int(h))));
    const int sides[4] = {FrameRight, FrameTop, FrameLeft, FrameBottom};
    for (int i = 0; i < 4; ++i)
        m_frame[i]->setChecked(o && (o->frame & sides[i]));
    m_visible->setChecked(!o || o->visible);
    if (o) {
        m_geometry[0]->setValue(o->rect.x());
        m_geometry[1]->setValue(o->rect.y());
        m_geometry[2]->setValue(o->rect.width());
        m_geometry[3]->setValue(o->rect.height());
    }
    const bool hasBand = m_band >= 0 && m_band < m_layout.bands.size();
    m_bandHeight->setEnabled(hasBand);
    m_bandName->setText(hasBand ? bandCaption(m_layout.bands.at(m_band)) : QString());
    m_bandHeight->setValue(hasBand ? m_layout.bands.at(m_band).height : 0);
    m_updating = false;
}

// The common path for edits from the property boxes: ignored while the boxes are being filled or
// when no object is selected, otherwise applied to the layout, marked as modified and drawn.
void ReportDesigner::apply(const std::function<void(Object &)> &change)
{
    if (m_updating)
        return;
    Object *o = current();
    if (!o)
        return;
    change(*o);
    setModified();
    // Only the canvas is drawn anew: the property box being edited keeps its
    // text, its cursor and the keyboard.
    drawCanvas();
}

void ReportDesigner::setModified()
{
    m_modified = true;
}

// Searches the bands in order and takes the first match. When nothing matches, the current
// selection is left alone.
bool ReportDesigner::selectObject(const QString &name)
{
    for (int b = 0; b < m_layout.bands.size(); ++b)
        for (int i = 0; i < m_layout.bands.at(b).objects.size(); ++i)
            if (m_layout.bands.at(b).objects.at(i).name.compare(name, Qt::CaseInsensitive) == 0) {
                m_band = b;
                m_object = i;
                rebuild();
                return true;
            }
    return false;
}

QString ReportDesigner::selectedObject() const
{
    if (m_band < 0 || m_band >= m_layout.bands.size())
        return {};
    const QList<Object> &objects = m_layout.bands.at(m_band).objects;
    return m_object >= 0 && m_object < objects.size() ? objects.at(m_object).name : QString();
}

void ReportDesigner::selectBand(int band)
{
    if (band < 0 || band >= m_layout.bands.size())
        return;
    m_band = band;
    m_object = -1;
    rebuild();
}

// Runs inside the clicked item's own event, both for mouse clicks and for selections made by Qt.
void ReportDesigner::itemSelected(int band, int object)
{
    if (m_updating || (band == m_band && object == m_object))
        return;
    m_band = band;
    m_object = object;
    // Not rebuilt here: the item under the mouse must survive its own click.
    m_updating = true;
    // Leaves exactly one item selected, even after a Ctrl+click that would extend the selection.
    // The dynamic_cast skips strips, captions and band backgrounds, and m_updating keeps
    // setSelected from coming back here.
    for (QGraphicsItem *item : m_scene->items())
        if (auto *obj = dynamic_cast<ObjectItem *>(item))
            obj->setSelected(obj->band() == band && obj->object() == object);
    m_updating = false;
    showProperties();
}

// Stores the new rectangle and refreshes the boxes, but does not redraw: the item that calls this
// is still handling the mouse and already shows the new geometry.
void ReportDesigner::objectGeometryChanged(int band, int object, const QRectF &rect)
{
    if (m_updating || band < 0 || band >= m_layout.bands.size() ||
        object >= m_layout.bands.at(band).objects.size())
        return;
    m_layout.bands[band].objects[object].rect = rect;
    m_band = band;
    m_object = object;
    setModified();
    showProperties();
}

void ReportDesigner::addText()
{
    if (m_band < 0 || m_band >= m_layout.bands.size())
        return;
    Band &band = m_layout.bands[m_band];
    // Looks for the lowest free number: if Memo_new1 and Memo_new2 exist, the new object becomes
    // Memo_new3.
    int n = 1;
    while (m_layout.object(QStringLiteral("Memo_new%1").arg(n)))
        ++n;
    Object o;
    o.name = QStringLiteral("Memo_new%1").arg(n);
    o.text = QStringLiteral("متن");
    // Placed at the right edge of the band. With a 190 mm page the box is 40 wide at x = 150; its
    // height is 6, or 4 in a 4 mm band, and at least 1 when the band has no height.
    const double w = qMin(40.0, pageWidth());
    o.rect = QRectF(pageWidth() - w, 0, w, qMin(6.0, qMax(band.height, 1.0)));
    band.objects.append(o);
    m_object = int(band.objects.size()) - 1;
    setModified();
    rebuild();
    // Focus with everything selected lets the user type over the placeholder text at once.
    m_text->setFocus();
    m_text->selectAll();
}

void ReportDesigner::deleteSelected()
{
    if (!current())
        return;
    m_layout.bands[m_band].objects.removeAt(m_object);
    // Without this the index would point to the object that moved up into the removed one's place.
    m_object = -1;
    setModified();
    rebuild();
}

void ReportDesigner::moveSelected(double dx, double dy)
{
    Object *o = current();
    if (!o)
        return;
    const double height = m_layout.bands.at(m_band).height;
    QRectF r = o->rect.translated(dx, dy);
    // Limits the move to the band: an object 6 high in a 20 mm band can have its top at 14 at
    // most. The inner qMax puts an object larger than the band at 0.
    r.moveLeft(qBound(0.0, r.left(), qMax(0.0, pageWidth() - r.width())));
    r.moveTop(qBound(0.0, r.top(), qMax(0.0, height - r.height())));
    o->rect = r;
    setModified();
    rebuild();
}

void ReportDesigner::resizeSelected(double dw, double dh)
{
    Object *o = current();
    if (!o)
        return;
    o->rect.setWidth(qMax(1.0, o->rect.width() + dw));
    // The height may go down to 0, unlike the width, so a line can be made perfectly flat.
    o->rect.setHeight(qMax(0.0, o->rect.height() + dh));
    setModified();
    rebuild();
}

// Walks through the objects of all bands as one ring, in band order and then list order, so it can
// change the selected band.
void ReportDesigner::selectNext(int step)
{
    QList<QPair<int, int>> all;
    for (int b = 0; b < m_layout.bands.size(); ++b)
        for (int i = 0; i < m_layout.bands.at(b).objects.size(); ++i)
            all.append({b, i});
    if (all.isEmpty())
        return;
    qsizetype at = all.indexOf(qMakePair(m_band, m_object));
    // With no object selected, a forward step takes the first and a backward step the last. Adding
    // the size before the modulo keeps the index from going negative: among 5 objects, stepping -1
    // from 0 gives (0 - 1 + 5) % 5 = 4.
    at = at < 0 ? (step > 0 ? 0 : all.size() - 1) : (at + step + all.size()) % all.size();
    m_band = all.at(at).first;
    m_object = all.at(at).second;
    rebuild();
}

// The file is written first. If that fails, the report keeps its old layout and the changes still
// count as unsaved, which reject relies on to keep the dialog open.
bool ReportDesigner::save()
{
    const QString source = m_report.source();
    // A built-in layout (a resource) is kept in the form's copy only.
    if (!source.isEmpty() && !source.startsWith(u':')) {
        QString error;
        if (!m_layout.save(source, &error)) {
            ShowMsg(QStringLiteral("خطا"), QStringLiteral("فايل چاپ ذخيره نشد") + u'\n' + error);
            return false;
        }
    }
    m_report.setLayout(m_layout);
    m_modified = false;
    return true;
}

// Lends the working layout to the report for the preview and then puts the previous one back, so
// previewing does not count as saving and m_modified is untouched.
void ReportDesigner::preview()
{
    const Layout saved = m_report.layout();
    m_report.setLayout(m_layout);
    m_report.preview(this);
    m_report.setLayout(saved);
}

bool ReportDesigner::eventFilter(QObject *watched, QEvent *event)
{
    // Arrows move and Shift+arrows resize the selected object while the canvas
    // has the keyboard; in the property boxes they keep their own meaning.
    if (watched == m_view && event->type() == QEvent::KeyPress &&
        canvasKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Returns true when the key was used, which stops the view from seeing it. With no object selected
// the arrows go on to the view.
bool ReportDesigner::canvasKey(QKeyEvent *event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (current()) {
        double dx = 0, dy = 0;
        switch (event->key()) {
        case Qt::Key_Left:
            dx = -1;
            break;
        case Qt::Key_Right:
            dx = 1;
            break;
        case Qt::Key_Up:
            dy = -1;
            break;
        case Qt::Key_Down:
            dy = 1;
            break;
        case Qt::Key_Delete:
            deleteSelected();
            return true;
        default:
            break;
        }
        // One press is one millimetre: Right calls moveSelected(1, 0), and Shift+Right calls
        // resizeSelected(1, 0), which widens the object.
        if (dx != 0 || dy != 0) {
            if (shift)
                resizeSelected(dx, dy);
            else
                moveSelected(dx, dy);
            return true;
        }
    }
    return false;
}

// Esc and the window's close button also end up here through QDialog, so the question about
// unsaved changes covers them too.
void ReportDesigner::reject()
{
    if (m_modified) {
        const int answer = AskYesNo(QStringLiteral("پيام"), QStringLiteral("تغييرات ذخيره شود؟"));
        // The dialog stays open on Cancel, and on Yes when saving failed, so the edits are not
        // lost. Any other answer closes it and drops the working copy.
        if (answer == Desktop::Cancel || (answer == Desktop::Yes && !save()))
            return;
    }
    QDialog::reject();
}

} // namespace report
