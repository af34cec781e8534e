/*
 * Prints the food menu on A4 or A5 paper in one of four designs. Showing the form loads the dishes
 * into the grid; printing reads the radio buttons, has menuLayout draw the chosen page in code,
 * and joins it to the grid's model under the name frxDB_report. That name ties the row band, its
 * field expressions and the model together. Designs 1 and 4 also get a hook that recolours each
 * row as it is printed.
 */
#include "reports/rp_menu_list.h"

#include "core/db/errors.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/form_registry.h"
#include "core/report/layout.h"
#include "core/report/report.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "reports/register.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The designs' two colours: white and a light blue (the stored colour $F0A968 is
// blue, green, red).
const QColor kBlue(0x68, 0xa9, 0xf0);
const QColor kWhite(Qt::white);

// The name matters as well as the look: the row hook in menuReport finds its shape by name.
report::Object filledShape(const QString &name, const QRectF &rect, report::FillStyle style,
                           const QColor &start, const QColor &end)
{
    report::Object o = report::shapeObject(name, rect);
    o.fill = {style, start, end};
    return o;
}

report::Object roundFrame(const QString &name, const QRectF &rect)
{
    report::Object o = report::framed(report::shapeObject(name, rect));
    o.shape = report::ShapeKind::RoundRectangle;
    // darker(140) divides the colour's brightness by 1.4, so the blue's 240 becomes about 171 and
    // the frame stands out from the lighter fills.
    o.frameColor = kBlue.darker(140);
    o.frameWidth = 0.5;
    return o;
}

} // namespace

// Builds the page for one paper size and a model from 1 to 4. Background shapes are added to a
// band before its texts, so that the texts come on top of the fills.
report::Layout Tfr_rp_menu_list::menuLayout(bool a5, int model)
{
    using namespace report;
    Layout layout;
    layout.page.size = a5 ? PaperSize::A5 : PaperSize::A4;
    layout.title = u"frx_report_%1_model%2"_s.arg(a5 ? u"A5"_s : u"A4"_s).arg(model);
    const double w = a5 ? 128 : 190; // the printable width
    // On A4 k is 1; on A5 it is 128 / 190, about 0.67, so a 30 wide column becomes about 20.
    const double k = w / 190;        // A5 scales A4's places down
    // The three columns, right to left: code, name, price.
    const QRectF code(w - 30 * k, 0, 30 * k, 0);
    // On A4 the price takes 0 to 50, the name 50 to 160 and the code 160 to 190. The three widths
    // add up to w on either paper, so a change to one must be made up in another.
    const QRectF name(50 * k, 0, w - 80 * k, 0);
    const QRectF price(0, 0, 50 * k, 0);
    // The column rectangles have no height of their own; this gives them the top and height of the
    // band part being drawn.
    auto at = [](const QRectF &column, double top, double height) {
        return QRectF(column.left(), top, column.width(), height);
    };

    // Only A5 model 1 takes its texts from the settings row.
    const bool fromSettings = a5 && model == 1;
    // The bracketed texts are expressions filled in at print time from the settings row, which
    // menuReport attaches with useSettingsRow.
    const QString titleText = fromSettings ? u"[frxDB_Tanzimat.Tanz52]"_s : u"Food Menu"_s;
    const QString unitText = fromSettings ? u"[frxDB_Tanzimat.Tanz53]"_s : u"(ريال)"_s;
    const QString codeCaption = fromSettings ? u"[frxDB_Tanzimat.Tanz54]"_s : u"کد غذا"_s;
    const QString nameCaption = fromSettings ? u"[frxDB_Tanzimat.Tanz55]"_s : u"نام غذا"_s;
    const QString priceCaption = fromSettings ? u"[frxDB_Tanzimat.Tanz56]"_s : u"قيمت "_s;

    Band header;
    header.kind = BandKind::PageHeader;
    // On A4 this is 36, while the captions end at 30, which leaves a gap of 6 before the first
    // dish.
    header.height = 34 * k + 2;
    // Three fifths of the width with a fifth left on each side, so the title stays centred on both
    // papers.
    const QRectF titleBox(w * 0.2, 1, w * 0.6, 16 * k);
    // Starts below the title box, which on A4 ends at 17 while the captions start at 20.
    const QRectF captionBox(0, 20 * k, w, 10 * k);
    switch (model) {
    case 1:
        header.objects += filledShape(u"Shape_title"_s, titleBox, FillStyle::Rectangular, kBlue,
                                      kWhite);
        header.objects += filledShape(u"Shape_captions"_s, captionBox, FillStyle::Elliptic,
                                      kWhite, kBlue);
        break;
    case 4:
        header.objects += filledShape(u"Shape_title"_s, titleBox, FillStyle::Rectangular, kWhite,
                                      kBlue);
        header.objects += filledShape(u"Shape_captions"_s, captionBox, FillStyle::Vertical, kBlue,
                                      kWhite);
        break;
    // Models 2 and 3 share this header and differ only in their rows.
    default:
        header.objects += roundFrame(u"Shape_title"_s, titleBox);
        header.objects += roundFrame(u"Shape_captions"_s, captionBox);
        break;
    }
    Object title = centredText(u"Memo_title"_s, titleBox, titleText, true);
    // Set by hand because k scales places and sizes of boxes, not fonts.
    title.fontSize = a5 ? 14 : 18;
    header.objects += title;
    header.objects += centredText(u"Memo_code_caption"_s, at(code, captionBox.top(), 10 * k),
                                  codeCaption, true);
    header.objects += centredText(u"Memo_name_caption"_s, at(name, captionBox.top(), 10 * k),
                                  nameCaption, true);
    // The price caption with the currency unit beside it.
    header.objects += textObject(u"Memo_price_caption"_s,
                                 QRectF(price.width() * 0.45, captionBox.top(),
                                        price.width() * 0.55, 10 * k),
                                 priceCaption, true, Qt::AlignRight | Qt::AlignVCenter);
    // The unit has the left 45 percent of the price column and the caption the other 55: on A4
    // they meet at 22.5.
    header.objects += textObject(u"Memo_unit"_s,
                                 QRectF(0, captionBox.top(), price.width() * 0.45, 10 * k),
                                 unitText, false, Qt::AlignLeft | Qt::AlignVCenter);

    Band row;
    row.kind = BandKind::MasterData;
    row.dataset = u"frxDB_report"_s;
    const double h = 9 * k + 1;
    // One more than the shapes' height, which keeps a thin gap between rows: on A4 the shapes are
    // 10 high in a band of 11.
    row.height = h + 1;
    switch (model) {
    case 1:
        row.objects += filledShape(u"Gradient_code"_s, at(code, 0, h), FillStyle::Horizontal,
                                   kBlue, kWhite);
        // One shape lies under both name and price. Its colours here are only a start, as the row
        // hook sets them for each line; renaming it would stop that.
        row.objects += filledShape(u"Gradient_m"_s, QRectF(0, 0, code.left(), h),
                                   FillStyle::Horizontal, kWhite, kBlue);
        break;
    case 2:
        // Model 2 frames the whole row, model 3 each cell.
        row.objects += roundFrame(u"Shape_row"_s, QRectF(0, 0, w, h));
        break;
    case 3:
        // Each frame is drawn in by 0.5 on both sides, so neighbouring cells stand 1 apart instead
        // of sharing an edge.
        row.objects += roundFrame(u"Shape_code"_s, at(code, 0, h).adjusted(0.5, 0, -0.5, 0));
        row.objects += roundFrame(u"Shape_name"_s, at(name, 0, h).adjusted(0.5, 0, -0.5, 0));
        row.objects += roundFrame(u"Shape_price"_s, at(price, 0, h).adjusted(0.5, 0, -0.5, 0));
        break;
    case 4:
        row.objects += filledShape(u"Gradient_code"_s, at(code, 0, h), FillStyle::Vertical, kBlue,
                                   kWhite);
        row.objects += filledShape(u"Gradient_m"_s, QRectF(0, 0, code.left(), h),
                                   FillStyle::HorizontalCentre, kWhite, kBlue);
        break;
    }
    // A row has room for one line: a long name or number is printed smaller.
    Object itemCode = centredText(u"Memo_code"_s, at(code, 0, h), u"[frxDB_report.FoodM01]"_s);
    Object itemName = centredText(u"Memo_name"_s, at(name, 0, h), u"[frxDB_report.FoodM02]"_s);
    Object amount = centredText(u"Memo_price"_s, at(price, 0, h), u"[frxDB_report.FoodM04]"_s);
    amount.format = u"%2.0n"_s;
    // The objects are copied into the band, so shrinkToFit has to be set before the copy.
    for (Object *o : {&itemCode, &itemName, &amount}) {
        o->shrinkToFit = true;
        row.objects += *o;
    }

    layout.bands = {header, row};
    return layout;
}

Tfr_rp_menu_list::Tfr_rp_menu_list(QWidget *parent) : Tfr_TemplateSmall(parent)
{
    setObjectName(u"fr_rp_menu_list"_s);
    setTitle(u"ليست منو غذا"_s);
    // No print design and no export.
    for (QAction *entry : {N1, N2, N4})
        entry->setVisible(false);

    // The form is the parent and deletes the grid; menuReport later prints from this grid's model.
    DBGrid1 = new StripedGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setColumns({{u"FoodM01"_s, u"کد غذا"_s, 80, StripedGrid::Number},
                         {u"FoodM02"_s, u"نام غذا"_s, 200},
                         {u"FoodM04"_s, u"قيمت فروش"_s, 110, StripedGrid::Amount}});
    bodyLayout()->addWidget(DBGrid1, 1);

    auto *choices = new QHBoxLayout;
    auto *paper = new QGroupBox(u"سايز برگه"_s, this);
    auto *paperLayout = new QVBoxLayout(paper);
    // Qt makes radio buttons with the same parent exclude one another, so paper and model need a
    // group box each to be chosen independently.
    rb_A4 = namedWidget<QRadioButton>(paper, u"rb_A4"_s);
    rb_A4->setText(u"A4  "_s);
    rb_A5 = namedWidget<QRadioButton>(paper, u"rb_A5"_s);
    rb_A5->setText(u"A5"_s);
    // One button of each group is checked from the start, so a print always has a paper and a
    // model.
    rb_A4->setChecked(true);
    paperLayout->addWidget(rb_A4);
    paperLayout->addWidget(rb_A5);
    auto *model = new QGroupBox(u"مدل چاپ"_s, this);
    auto *modelLayout = new QGridLayout(model);
    const QString captions[] = {u"مدل 1"_s, u"مدل 2"_s, u"مدل 3"_s, u"مدل 4"_s};
    // The addresses of the members let the loop create the four buttons and store each in its own
    // field.
    QRadioButton **models[] = {&rb_model1, &rb_model2, &rb_model3, &rb_model4};
    for (int i = 0; i < 4; ++i) {
        *models[i] = namedWidget<QRadioButton>(model, u"rb_model%1"_s.arg(i + 1));
        (*models[i])->setText(captions[i]);
        // Two to a row: model 3, with i = 2, goes to row 1, column 0.
        modelLayout->addWidget(*models[i], i / 2, i % 2);
    }
    rb_model1->setChecked(true);
    choices->addWidget(paper);
    choices->addWidget(model);
    bodyLayout()->addLayout(choices);

    QAction *print = addCommand(u"act_print"_s, QKeySequence(Qt::CTRL | Qt::Key_P),
                                &Tfr_rp_menu_list::btn_printClick);
    btn_print = addButton(u"btn_print"_s, u"چاپ   Ctrl+P"_s, print);
}

Tfr_rp_menu_list::~Tfr_rp_menu_list() = default;

void Tfr_rp_menu_list::FormShow()
{
    // The outer join keeps dishes whose group is missing. The rows are loaded before the base
    // class shows the form.
    guardedRun(objectName(), [&] {
        DBGrid1->open(Tfr_dm::instance().connection(),
                      u"select * from BFoodMenu left outer join BFoodGroup "
                      "on BFoodGroup.FoodG01=BFoodMenu.FoodM03 order by FoodM01"_s);
    });
    Tfr_TemplateSmall::FormShow();
}

// Puts the report together from the current choices, so each print follows the buttons as they
// stand; the caller owns the result.
std::unique_ptr<report::Report> Tfr_rp_menu_list::menuReport() const
{
    // Model 4 is what remains when none of the first three is checked.
    const int model = rb_model1->isChecked()   ? 1
                      : rb_model2->isChecked() ? 2
                      : rb_model3->isChecked() ? 3
                                               : 4;
    auto report = std::make_unique<report::Report>(objectName());
    report->setLayout(menuLayout(rb_A5->isChecked(), model));
    // The name must equal the row band's dataset and the prefix in its [frxDB_report...] texts, or
    // the rows would find no data.
    report->setModel(u"frxDB_report"_s, DBGrid1->model());
    report->useSettingsRow();
    // Only these two models have a Gradient_m shape to recolour.
    if (model == 1 || model == 4) {
        // The row band's gradient runs one way on odd rows and the other on even ones.
        report->setRowHook([](report::Object &o, int line) {
            // The hook is given objects of the row one at a time, and the others keep their look.
            if (o.name.compare(u"Gradient_m"_s, Qt::CaseInsensitive) != 0)
                return;
            const bool odd = line % 2 == 1;
            o.fill.start = odd ? kWhite : kBlue;
            o.fill.end = odd ? kBlue : kWhite;
        });
    }
    return report;
}

void Tfr_rp_menu_list::btn_printClick()
{
    // The report is a temporary that is destroyed when this statement ends, so preview has to
    // finish with it before returning.
    menuReport()->preview(this);
}

// The menu list can be opened by name only once this has been called.
void registerMenuListForm()
{
    FormRegistration(u"Tfr_rp_menu_list"_s, modalForm<Tfr_rp_menu_list>());
}
