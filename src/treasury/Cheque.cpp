/*
 * Keeps the cheque books of one bank account and prints them, either for that account or for all
 * accounts together. setAccount must come first: it replaces the store, and the list query, saving
 * and deleting all go through that store. Picking a row fills the boxes and remembers its number
 * in m_picked, which later edits and deletes act on. The printout for one account uses the
 * inherited list report, while the one for all accounts has its own report, built on first use.
 */
#include "treasury/Cheque.h"

#include "core/db/query.h"
#include "core/db/row_change.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/FarsiDate.h"
#include "core/report/report.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "core/widgets/stripedgrid.h"
#include "treasury/list_print.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Both printouts use these columns, so a change here shows in each of them.
const QList<ListPrintColumn> &bookColumns()
{
    static const QList<ListPrintColumn> columns{{u"از شماره"_s, u"ChequeS03"_s, 32},
                                                {u"تا شماره"_s, u"ChequeS04"_s, 32},
                                                {u"تعداد برگه"_s, u"ChequeS05"_s, 22},
                                                {u"سريال دسته چک"_s, u"ChequeS07"_s, 40},
                                                {u"تاريخ دريافت"_s, u"ChequeS08"_s, 28}};
    return columns;
}

} // namespace

// The store for account 0 only keeps m_store from being null until setAccount puts the real one in
// its place.
Tfr_Cheque::Tfr_Cheque(QWidget *parent)
    : RegisterForm(105, Prints::Yes, parent), m_store(std::make_unique<ChequeBookStore>(0))
{
    setObjectName(u"fr_Cheque"_s);
    setTitle(u"تعريف دسته چک              "_s);
    N2->setVisible(false);
    N5->setText(u"راهنماي کليد هاي ميانبر"_s);
    N5->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
    act_print_all = new QAction(u"چاپ  دسته چک ها"_s, this);
    act_print_all->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    act_design_all = new QAction(u"طراحي چاپ  دسته چک ها"_s, this);
    act_design_all->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A));
    // Adding the action to the form as well as the menu lets its shortcut work while the menu is
    // closed.
    for (QAction *entry : {act_print_all, act_design_all}) {
        addAction(entry);
        menu_Setting->insertAction(N4, entry);
    }
    connect(act_print_all, &QAction::triggered, this, &Tfr_Cheque::printAll);
    connect(act_design_all, &QAction::triggered, this, &Tfr_Cheque::designAll);

    FieldGrid rows(bodyLayout());
    lbl_name = new QLabel(this);
    lbl_name->setObjectName(u"lbl_name"_s);
    rows.add(u"نام حساب بانکي :"_s, lbl_name);
    lbl_code = new QLabel(this);
    lbl_code->setObjectName(u"lbl_code"_s);
    // Never shown: the label only carries the account code as text for the heading that print()
    // writes.
    lbl_code->hide();
    ed_num1 = rows.number(u"از شماره :"_s, u"ed_num1"_s);
    ed_num1->setMaxLength(15);
    cmb_count = new QComboBox(this);
    cmb_count->setObjectName(u"cmb_count"_s);
    // The count is also stored as the item's data, an int, which loadRow searches for and saveRow
    // reads back.
    for (int leaves : ChequeBookStore::leafCounts())
        cmb_count->addItem(QString::number(leaves), leaves);
    rows.add(u"تعداد برگه :"_s, cmb_count);
    ed_num2 = rows.edit(u"تا شماره :"_s, u"ed_num2"_s);
    ed_num2->setReadOnly(true);
    ed_serial = rows.edit(u"شماره سريال :"_s, u"ed_serial"_s, 50);
    keepLatinDigits(ed_serial);
    ed_date = rows.date(u"تاريخ دريافت :"_s, u"ed_date"_s);
    ed_exp = rows.edit(u"توضيحات :"_s, u"ed_exp"_s, 250);

    DBGrid1->setColumns({{u"ChequeS03"_s, u"از شماره "_s, 100, StripedGrid::Number},
                         {u"ChequeS04"_s, u"تا شماره"_s, 100, StripedGrid::Number},
                         {u"ChequeS05"_s, u"تعداد برگه"_s, 70, StripedGrid::Number},
                         {u"ChequeS07"_s, u"سريال"_s, 100}});
    bodyLayout()->addWidget(DBGrid1, 1);

    // Neither signal fires when loadRow fills the boxes, so a loaded book shows its stored last
    // number, not a newly computed one.
    connect(ed_num1, &QLineEdit::editingFinished, this, &Tfr_Cheque::showLastNumber);
    connect(cmb_count, &QComboBox::activated, this, &Tfr_Cheque::showLastNumber);
}

// Defined here because the header only declares report::Report, and destroying m_all needs the
// complete type.
Tfr_Cheque::~Tfr_Cheque() = default;

void Tfr_Cheque::setAccount(int code, const QString &name)
{
    lbl_code->setText(QString::number(code));
    lbl_name->setText(name);
    m_store = std::make_unique<ChequeBookStore>(code);
}

void Tfr_Cheque::showLastNumber()
{
    // With either value absent there is nothing to compute, and ed_num2 keeps what it showed.
    if (ed_num1->text().isEmpty() || cmb_count->currentIndex() < 0)
        return;
    ed_num2->setText(QString::number(
        ChequeBookStore::lastNumber(ed_num1->number(), cmb_count->currentData().toInt())));
}

void Tfr_Cheque::openList()
{
    DBGrid1->open(Tfr_dm::instance().connection(),
                  u"SELECT * FROM BChequeSerial WHERE ChequeS02 = :p1 ORDER BY ChequeS01"_s,
                  {{"p1", m_store->bankAccount()}});
}

void Tfr_Cheque::clearBoxes()
{
    // 0 means that no book is loaded.
    m_picked = 0;
    ed_num1->clear();
    ed_num2->clear();
    ed_serial->clear();
    ed_exp->clear();
    ed_date->setDate(JalaliToday());
    cmb_count->setCurrentIndex(-1);
    ed_num1->setFocus();
}

void Tfr_Cheque::loadRow(const QSqlRecord &row)
{
    m_picked = row.value(u"ChequeS01"_s).toInt();
    ed_num1->setText(row.value(u"ChequeS03"_s).toString());
    ed_num2->setText(row.value(u"ChequeS04"_s).toString());
    ed_serial->setText(row.value(u"ChequeS07"_s).toString());
    ed_exp->setText(row.value(u"ChequeS06"_s).toString());
    ed_date->setDate(row.value(u"ChequeS08"_s).toString());
    // A count outside the list leaves the choice as it was.
    if (const int index = cmb_count->findData(row.value(u"ChequeS05"_s).toInt()); index >= 0)
        cmb_count->setCurrentIndex(index);
}

Refusable Tfr_Cheque::saveRow()
{
    ChequeBook book;
    if (!ed_num1->text().isEmpty())
        book.first = ed_num1->number();
    if (cmb_count->currentIndex() >= 0)
        book.leaves = cmb_count->currentData().toInt();
    book.serial = ed_serial->text();
    book.date = ed_date->date();
    book.description = ed_exp->text();
    // Saving may start before ed_num1 has reported the end of editing, so the last number is
    // brought up to date here. It is for display: the book handed to the store carries only the
    // first number and the count.
    showLastNumber();
    return m_store->save(book, inserting() ? std::nullopt : std::optional<int>(m_picked));
}

QString Tfr_Cheque::rowName() const
{
    return lbl_name->text();
}

QString Tfr_Cheque::rowPlace() const
{
    return place() + u"\\"_s + lbl_name->text();
}

// A book goes without an audit row, and only while none of its cheques was paid.
bool Tfr_Cheque::removePicked()
{
    if (DBGrid1->rowCount() == 0)
        return false;
    bool issued = false;
    // This early check spares the user a question whose answer could not be carried out. If the
    // check itself fails, nothing is deleted.
    if (!guardedRun(objectName(), [&] { issued = m_store->hasIssuedCheque(m_picked); }))
        return false;
    if (issued) {
        ShowMsg(u"پيام"_s, u"اجازه حذف اين دسته چک را نداريد"_s);
        return false;
    }
    const auto remove = [this](const QSqlDatabase &) {
        // Checked again under the write lock: another station may have paid a cheque
        // of the book while the question was open.
        if (m_store->hasIssuedCheque(m_picked))
            throw RowGone(RowGone::Delete, {}, u"اجازه حذف اين دسته چک را نداريد"_s);
        return m_store->remove(m_picked);
    };
    // Any result other than Deleted, such as a declined question, is reported as false.
    return guardedDelete({.formName = objectName(),
                          .code = m_picked,
                          .remove = remove,
                          .question = u"آيا دسته چک انتخاب شده حذف شود؟؟"_s,
                          .questionTitle = u"آخطار حذف"_s}) == DeleteResult::Deleted;
}

report::Layout Tfr_Cheque::printLayout() const
{
    report::Layout layout = listPrintLayout(u".:: ليست دسته چک ها"_s, bookColumns());
    // The account above the books.
    report::Object account;
    // print() fills this object by its name, so the two strings must match.
    account.name = u"Memo_name"_s;
    account.rect = {60, 15, 130, 6};
    account.bold = true;
    layout.bands.first().objects << account;
    return layout;
}

void Tfr_Cheque::print()
{
    // The audit entry is written before the preview opens, so it records the request, whether or
    // not paper follows.
    audit(u"چاپ انتخابي /"_s + lbl_name->text());
    report::Report &r = listReport();
    r.setText(u"Memo_name"_s, u"کد حساب بانکي : "_s + lbl_code->text() +
                                  u"    نام حساب بانکي : "_s + lbl_name->text());
    r.preview(this);
}

void Tfr_Cheque::printDesign()
{
    audit(u"طراحي چاپ انتخابي /"_s + lbl_name->text());
    listReport().design(this);
}

report::Report &Tfr_Cheque::allBooks()
{
    if (!m_all) {
        m_all = std::make_unique<report::Report>(objectName());
        QList<ListPrintColumn> columns{{u"کد حساب بانکي"_s, u"ChequeS02"_s, 20},
                                       {u"نام حساب بانکي"_s, u"BAcc12"_s, 50}};
        columns += bookColumns();
        // The widths add up to 20 + 50 + 154 = 224 and are scaled to fit 178; a column of 32
        // becomes about 25. The list is a local copy, so the widths in bookColumns() stay as they
        // are.
        for (ListPrintColumn &c : columns)
            c.width = c.width * 178 / 224; // the two account columns share the width
        m_all->setLayout(listPrintLayout(u".:: ليست دسته چک ها"_s, columns));
    }
    // The report is kept between calls, so the settings and the date are renewed each time.
    m_all->useSettingsRow();
    m_all->setText(u"Memo_date"_s, JalaliToday());
    return *m_all;
}

void Tfr_Cheque::printAll()
{
    QSqlQueryModel books;
    const bool read = guardedRun(objectName(), [&] {
        books.setQuery(sqlExec(u"SELECT s.*, a.BAcc12 FROM BChequeSerial s"
                               " LEFT OUTER JOIN BBankAccount a ON a.BAcc01 = s.ChequeS02"
                               " ORDER BY s.ChequeS02, s.ChequeS01"_s));
        // The model may load its rows in blocks, and rowCount counts only those already fetched.
        // Without this loop a long list could print cut short.
        while (books.canFetchMore())
            books.fetchMore();
    });
    if (!read)
        return;
    if (books.rowCount() == 0) {
        ShowMsg(u"پيام"_s, u"اطلاعاتي براي چاپ وجود ندارد"_s);
        return;
    }
    audit(u"چاپ دسته چک ها"_s);
    report::Report &r = allBooks();
    r.setModel(u"frxDB_report"_s, &books);
    r.preview(this);
}

void Tfr_Cheque::designAll()
{
    audit(u"طراحي چاپ دسته چک ها"_s);
    allBooks().design(this);
}
