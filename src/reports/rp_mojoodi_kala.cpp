/*
 * Shows raw-material stock by filling a scratch table and listing it, so the grid, print and sheet
 * read finished rows. The description passed to the frame holds the fixed query of that table and
 * the two lookup boxes. Opening the form empties the table. A search then passes both choices to
 * fillStockReport and opens the same query again. The constructor adapts the shared frame by
 * hiding the period bar and wiring the combos to their check boxes.
 */
#include "reports/rp_mojoodi_kala.h"

#include "core/db/transaction.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/form_registry.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "reports/register.h"
#include "reports/report_scratch.h"
#include "reports/stock_store.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

const QString stockRows = u"SELECT TRep00, TRep01, TRep02, TRep03, TRep04, TRep05, TRep06, TRep07"
                          " FROM "_s +
                          reportScratch::remainKala;
// The fill does not write TRep00 itself; it inserts the materials in the order of their codes.
const QString stockOrder = u" ORDER BY TRep00"_s;

} // namespace

ReportDescription Tfr_rp_mojoodi_kala::describe()
{
    using F = SearchFilter;
    ReportDescription d;
    d.formName = u"fr_rp_mojoodi_kala"_s;
    d.title = u"گزارش موجودي کالا ها"_s;
    d.menuCode = 152;
    d.helpCaption = u"راهنماي کليد هاي ميانبر"_s;
    d.rows = stockRows;
    d.orderBy = stockOrder;
    // The boxes' conditions are the stock statement's own (reports/stock_store.h).
    d.filters = {
        {F::Lookup,
         u"Kala01"_s,
         u"chb_kala"_s,
         u"نام کالا :"_s,
         {u"ed_kalaID"_s, u"cmb_kala"_s},
         {},
         ReportLookup::Material},
        {F::Lookup,
         u"Anbar01"_s,
         u"chb_anbar"_s,
         u"نام انبار :"_s,
         {u"ed_AnbarID"_s, u"cmb_anbar"_s},
         {},
         ReportLookup::Warehouse},
    };
    // TRep03 is worked out by the fill as opening plus bought minus consumed: 10 + 5 - 3 shows 12.
    // The four quantities must keep the order of the INSERT in fillStockReport: TRep03 to TRep06.
    d.columns = {
        {u"TRep01"_s, u"نام کالا"_s, 200, false, {}, 40},
        {u"TRep02"_s, u"نام انبار"_s, 150, false, {}, 30},
        {u"TRep07"_s, u"نام واحد"_s, 90, false, {}, 18, u"واحد"_s},
        {u"TRep03"_s, u"مانده"_s, 100, StripedGrid::Quantity, {}, 20},
        {u"TRep04"_s, u"موجودي اوليه"_s, 100, StripedGrid::Quantity, {}, 24},
        {u"TRep05"_s, u"مقدار خريد"_s, 100, StripedGrid::Quantity, {}, 24},
        {u"TRep06"_s, u"مقدار فروش"_s, 100, StripedGrid::Quantity, {}, 22},
    };
    d.print = {u".:: گزارش موجودي مواد اوليه"_s, false, {}, false};
    // No column is totalled: each row is in its own material's unit, so a sum would mix units.
    d.sheet = {.title = u"موجودي مواد اوليه"_s,
               .sheetName = u"گزارش موجودي اوليه"_s,
               .columns = {{u"TRep01"_s, u"نام کالا"_s, 20},
                           {u"TRep02"_s, u"نام انبار"_s, 20},
                           {u"TRep07"_s, u"واحد"_s, 20},
                           {u"TRep03"_s, u"مانده"_s, 20},
                           {u"TRep04"_s, u"موجودي اوليه"_s, 20},
                           {u"TRep05"_s, u"مقدار خريد"_s, 20},
                           {u"TRep06"_s, u"مقدار فروش"_s, 20}}};
    d.fileStem = u"Mojoodi"_s;
    // Until a search runs, the grid shows the table that FormShow emptied.
    d.searchAtOpening = false;
    return d;
}

Tfr_rp_mojoodi_kala::Tfr_rp_mojoodi_kala(QWidget *parent) : ReportFrame(describe(), parent)
{
    // The stock is worked out over every date: the period bar is not shown.
    const QList<QWidget *> periodBar{ed_az, ed_ta, cmb_kind_date, sp_all_date};
    // Labels are matched by their buddy, so the captions go together with the period fields they
    // belong to.
    for (QLabel *label : findChildren<QLabel *>())
        if (periodBar.contains(label->buddy()))
            label->hide();
    for (QWidget *w : periodBar + QList<QWidget *>{sp_search, SpeedButton2})
        w->hide();

    // A choice made in a combo ticks its box; so does a material chosen in its boxes
    // when the focus leaves one of them, as Tab from a code typed in the code box does.
    for (const QString &check : {u"chb_kala"_s, u"chb_anbar"_s}) {
        QCheckBox *box = filters()->check(check);
        // Index 1 is the combo and index 0 the code box, in the order describe() lists them.
        // QComboBox::activated comes only from a user's choice, so a value set by code leaves the
        // box unticked.
        CodeCombo *combo = filters()->box<CodeCombo>(check, 1);
        connect(combo, &QComboBox::activated, box, [box, combo] {
            if (combo->hasChoice())
                box->setChecked(true);
        });
    }
    // The check box is the context of the connection below, which therefore ends with it although
    // qApp lives on.
    QCheckBox *material = filters()->check(u"chb_kala"_s);
    QWidget *code = filters()->boxes(u"chb_kala"_s).value(0);
    CodeCombo *cmb_kala = filters()->box<CodeCombo>(u"chb_kala"_s, 1);
    // Not when the focus goes to the check box itself, whose click then decides.
    connect(qApp, &QApplication::focusChanged, material, [=](QWidget *old, QWidget *now) {
        // old is null when no widget of the application had the focus. A child of the combo, such
        // as a line edit, counts as the combo.
        const bool left = old && (old == code || old == cmb_kala || cmb_kala->isAncestorOf(old));
        if (left && now != material && cmb_kala->hasChoice())
            material->setChecked(true);
    });

    // The search runs from its button only: Ctrl+S is not this report's key.
    act_search->setShortcut(QKeySequence());
    btn_search->setText(u"جستجو"_s);
}

void Tfr_rp_mojoodi_kala::FormShow()
{
    // The base runs first, so that the panel is visible whatever it did with it.
    ReportFrame::FormShow();
    pnl_search->setVisible(true);
    // The grid opens on the connection's own empty table.
    guardedRun(objectName(), [this] {
        Transaction transaction(Tfr_dm::instance().connection());
        reportScratch::empty(Tfr_dm::instance().connection(), reportScratch::remainKala);
        transaction.commit();
        openList(stockRows + stockOrder);
    });
}

// The ready-made conditions are left out because they name Kala01 and Anbar01, which stockRows
// does not select. The choices reach the fill instead, and the list opens unfiltered.
void Tfr_rp_mojoodi_kala::runSearch(const ListQuery &where)
{
    Q_UNUSED(where);
    SearchPanel *panel = filters();
    const bool materialTicked = panel->check(u"chb_kala"_s)->isChecked();
    CodeCombo *cmb_kala = panel->box<CodeCombo>(u"chb_kala"_s, 1);
    CodeCombo *cmb_anbar = panel->box<CodeCombo>(u"chb_anbar"_s, 1);
    fillStockReport(Tfr_dm::instance().connection(),
                    {materialTicked, cmb_kala->code(), panel->check(u"chb_anbar"_s)->isChecked(),
                     cmb_anbar->code()});
    openList(stockRows + stockOrder);
    // The check follows the fill and the opening of the list, so the message appears over the new
    // result and the focus ends in the combo.
    if (materialTicked && !cmb_kala->hasChoice()) {
        ShowMsg(u"پيام"_s, u"لطفا نام کالا را انتخاب نمائيد"_s);
        cmb_kala->setFocus();
    }
}

void registerStockReport()
{
    FormRegistration(u"Tfr_rp_mojoodi_kala"_s, modalForm<Tfr_rp_mojoodi_kala>());
}
