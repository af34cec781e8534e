/*
 * Runs the shared screen for taking back a cheque operation: a derived form supplies the query,
 * the undo and the print layout, and this code supplies the order around them. A search goes
 * through runSearch(), and openRows() and clearRows() keep grid and total in step. The undo takes
 * the cheque number from the selected row, asks, calls the derived undo() inside guardedRun() and
 * then reads the list again. The report gets its layout on first use and keeps it until
 * resetPrint().
 */
#include "treasury/cheque_reversal_form.h"

#include "core/desktop.h"
#include "core/dm.h"
#include "core/FarsiDate.h"
#include "core/form_commands.h"
#include "core/report/report.h"
#include "core/shortcut.h"
#include "core/widgets/edits.h"
#include "treasury/money_list.h"
#include "treasury/money_store.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ChequeReversalForm::ChequeReversalForm(ChequeReversalKind kind, QWidget *parent)
    : Tfr_TemplateBig(parent), m_kind(std::move(kind)),
      m_report(std::make_unique<report::Report>())
{
    setTitle(m_kind.title);

    m_top = new QHBoxLayout;
    // The stretch comes first so that addToTop() can insert controls before it, while the buttons
    // added below stay after it.
    m_top->addStretch(1);
    if (m_kind.searchPanel) {
        sp_search = new QToolButton(this);
        sp_search->setObjectName(u"sp_search"_s);
        sp_search->setText(u"جستجو  F3"_s.trimmed());
        sp_search->setToolTip(u"جستجو  F3"_s);
        m_top->addWidget(sp_search);
    }
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setText(u"..."_s);
    SpeedButton1->setToolTip(u"ابزار"_s);
    m_top->addWidget(SpeedButton1);
    setSettingButton(SpeedButton1);
    bodyLayout()->addLayout(m_top);

    // Called before the grid is added, since widgets join bodyLayout() in order and the panel
    // belongs above the rows.
    if (m_kind.searchPanel)
        buildSearchPanel();

    DBGrid1 = new StripedGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setColumns(m_kind.columns);
    bodyLayout()->addWidget(DBGrid1, 1);

    auto *total = new QHBoxLayout;
    auto *caption = new QLabel(m_kind.totalCaption, this);
    ed_kol = new QLineEdit(u"0"_s, this);
    ed_kol->setObjectName(u"ed_kol"_s);
    ed_kol->setReadOnly(true);
    ed_kol->setLayoutDirection(Qt::LeftToRight);
    ed_kol->setMinimumWidth(150);
    caption->setBuddy(ed_kol);
    total->addWidget(caption);
    total->addWidget(ed_kol);
    buttonLayout()->insertLayout(0, total);
    buttonLayout()->insertStretch(1);

    // The commands must exist before the buttons, which are handed their actions.
    act_ok = addCommand(u"act_ok"_s, Qt::Key_F2, &ChequeReversalForm::btn_editClick);
    act_print = addCommand(u"act_print"_s, QKeySequence(Qt::CTRL | Qt::Key_P),
                           &ChequeReversalForm::btn_printClick);
    btn_edit = addButton(u"btn_edit"_s, m_kind.okCaption, act_ok);
    btn_print = addButton(u"btn_print"_s, u"چاپ Ctrl+P"_s, act_print);

    // The pop-up offers the print design and the help-page list; nothing is exported.
    N2->setVisible(false);
    N2->setEnabled(false);
    N5->setText(u"راهنماي کليدهاي ميانبر"_s);
    N5->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
}

// Defined here, where report.h is included: the header only forward-declares report::Report, and
// unique_ptr needs the complete type to delete it.
ChequeReversalForm::~ChequeReversalForm() = default;

// The counter is the next free index before the stretch: the first control goes in at 0, the
// second at 1, so they keep the order of the calls.
void ChequeReversalForm::addToTop(QWidget *control)
{
    m_top->insertWidget(m_topControls++, control);
}

void ChequeReversalForm::buildSearchPanel()
{
    pnl_search = new QFrame(this);
    pnl_search->setObjectName(u"pnl_search"_s);
    pnl_search->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(pnl_search);
    m_filters = new SearchPanel(
        {moneyFilters::chequeDates(),
         {SearchFilter::Text, u"BMali.Mali19"_s, u"chb_hesab"_s, u"شماره حساب :"_s,
          {u"ed_hesab"_s}},
         {SearchFilter::Digits, u"BMali.Mali08"_s, u"chb_num"_s, u"شماره چک :"_s,
          {u"ed_num"_s}},
         moneyFilters::amounts()},
        {}, pnl_search);
    grid->addWidget(m_filters, 0, 0, 2, 4);
    // Boxes are found by their check box's name and their position in the filter. The static_casts
    // below are unchecked, so changing a filter's kind or the order of its boxes means changing
    // the matching cast too.
    const auto box = [this](const QString &check, int i) {
        return m_filters->boxes(check).value(i);
    };
    chb_date_check = m_filters->check(u"chb_date_check"_s);
    ed_date_check1 = static_cast<DateEdit *>(box(u"chb_date_check"_s, 0));
    ed_date_check2 = static_cast<DateEdit *>(box(u"chb_date_check"_s, 1));
    chb_hesab = m_filters->check(u"chb_hesab"_s);
    ed_hesab = static_cast<QLineEdit *>(box(u"chb_hesab"_s, 0));
    chb_num = m_filters->check(u"chb_num"_s);
    ed_num = static_cast<DigitEdit *>(box(u"chb_num"_s, 0));
    chb_price = m_filters->check(u"chb_price"_s);
    ed_price1 = static_cast<AmountEdit *>(box(u"chb_price"_s, 0));
    ed_price2 = static_cast<AmountEdit *>(box(u"chb_price"_s, 1));

    btn_search = new QPushButton(u"جستجو   Ctrl+S  "_s, pnl_search);
    btn_search->setObjectName(u"btn_search"_s);
    SpeedButton2 = new QToolButton(pnl_search);
    SpeedButton2->setObjectName(u"SpeedButton2"_s);
    SpeedButton2->setText(u"×"_s);
    grid->addWidget(btn_search, 2, 2);
    grid->addWidget(SpeedButton2, 2, 3, Qt::AlignLeft);
    bodyLayout()->addWidget(pnl_search);
    reserveWidthFor(pnl_search);

    act_search = addCommand(u"act_search"_s, QKeySequence(Qt::CTRL | Qt::Key_S),
                            &ChequeReversalForm::btn_searchClick);
    connect(btn_search, &QPushButton::clicked, act_search, &QAction::trigger);
    QAction *show = addCommand(u"act_show_search"_s, Qt::Key_F3,
                               [this] { pnl_search->setVisible(!pnl_search->isVisible()); });
    connect(sp_search, &QToolButton::clicked, show, &QAction::trigger);
    connect(SpeedButton2, &QToolButton::clicked, pnl_search, &QWidget::hide);
}

void ChequeReversalForm::FormShow()
{
    if (pnl_search)
        pnl_search->hide();
    // Without the insert right act_ok stays disabled, which btn_editClick() tests as well.
    enableByRights(m_kind.menuCode, {.insert = act_ok});
    Tfr_TemplateBig::FormShow();
}

// The query is taken by value, so the panel's conditions are added to this call's own copy. The
// first row is selected so that an undo has a current record to read.
void ChequeReversalForm::openRows(MaliListQuery query)
{
    if (m_filters)
        m_filters->addConditions(query.conditions());
    DBGrid1->open(Tfr_dm::instance().connection(), query.sql(), query.params());
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, 0));
    computeTotal();
}

void ChequeReversalForm::clearRows()
{
    DBGrid1->close();
    computeTotal();
}

// Adds up Mali05 over the rows in the grid rather than asking the database, so rows of 1000 and
// 2500 give 3500 and an empty grid gives 0.
void ChequeReversalForm::computeTotal()
{
    double sum = 0;
    for (int row = 0; row < DBGrid1->rowCount(); ++row)
        sum += DBGrid1->value(row, u"Mali05"_s).toDouble();
    ed_kol->setText(formatAmount(sum));
}

void ChequeReversalForm::audit(const QString &place, const QString &action) const
{
    Tfr_dm &dm = Tfr_dm::instance();
    dm.InOutUser(dm.UserCode, place, action);
}

// Tests the action itself because this method is public and can be called without going through
// it. With auditFirst the entry is written once the user agrees, so it stands even if the undo is
// then refused or fails; otherwise it is written only after a finished undo.
void ChequeReversalForm::btn_editClick()
{
    if (!act_ok->isEnabled() || DBGrid1->rowCount() == 0)
        return;
    const double cheque = DBGrid1->currentRecord().value(u"Mali01"_s).toDouble();
    if (AskYesNo(m_kind.askTitle, m_kind.askText) != Desktop::Yes)
        return;
    // Format 'f' with no decimals keeps the number whole; the default format would turn 1234567
    // into 1.23457e+06.
    const QString place =
        title().trimmed() + m_kind.auditSeparator + QString::number(cheque, 'f', 0);
    if (m_kind.auditFirst)
        audit(place, m_kind.auditAction);
    ChequeResult result;
    // The result comes out through the captured variable, as guardedRun() only tells whether the
    // call went through. On failure the method ends here and the list is not read again.
    if (!guardedRun(objectName(), [&] {
            ChequeCycle cycle(Tfr_dm::instance().connection());
            result = undo(cycle, cheque);
        }))
        return;
    if (result.done()) {
        if (!m_kind.auditFirst)
            audit(place, m_kind.auditAction);
        ShowMsg(m_kind.doneTitle, u"عمليات با موفقيت انجام شد"_s);
    } else {
        // Another station moved the cheque on since the list was read.
        ShowMsg(result.refusal->title, result.refusal->text);
    }
    // Reached after a refusal too, since the row shown is then out of date. It has its own
    // guardedRun(), so a failed read is handled apart from an undo already made.
    guardedRun(objectName(), [this] { runSearch(); });
}

void ChequeReversalForm::btn_searchClick()
{
    guardedRun(objectName(), [this] { runSearch(); });
}

report::Layout ChequeReversalForm::columnsPrint(const QString &printTitle,
                                                const QList<ListPrintColumn> &columns) const
{
    return listPrintLayout(printTitle, columns, {u"مجموع :"_s, u"Mali05"_s});
}

// A new report has no bands, which makes the next listReport() ask printLayout() again.
void ChequeReversalForm::resetPrint()
{
    m_report = std::make_unique<report::Report>();
}

// Layout and model are set once per report, while the settings, today's date and the derived
// form's extras are refreshed on each call. The reference returned is valid until resetPrint()
// replaces the report.
report::Report &ChequeReversalForm::listReport()
{
    report::Report &r = *m_report;
    if (r.layout().bands.isEmpty()) {
        r.setLayout(printLayout());
        r.setModel(u"frxDB_report"_s, DBGrid1->model());
    }
    r.useSettingsRow();
    r.setText(u"Memo_date"_s, JalaliToday());
    preparePrint(r);
    return r;
}

void ChequeReversalForm::btn_printClick()
{
    // Written before the preview opens, so the entry records the request, whether or not anything
    // is printed.
    audit(title().trimmed(), u"چاپ"_s);
    listReport().preview(this);
}

void ChequeReversalForm::printDesign()
{
    listReport().design(this);
    audit(title().trimmed(), u"طراحي چاپ"_s);
}

void ChequeReversalForm::showHelp()
{
    Tfr_shortcut::showFor(this, m_kind.menuCode);
}
