/*
 * Prints and previews sales invoices, as narrow slips or as a full page. Lines come from the
 * user's scratch lines, while the header and customer rows are read from the database and the
 * shown amounts come from the caller's InvoiceOnScreen. Both report builders share fillDatasets
 * and then set texts by object name. printPosSlips checks for lines, refills the kitchen ticket,
 * and then builds and prints slip by slip; database work in the print and preview functions runs
 * under guardedRun, which turns a failure into an outcome.
 */
#include "sales/invoice_print.h"

#include "core/amounts.h"
#include "core/dates.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/kind_words.h"
#include "core/kinds.h"
#include "core/report/dataset.h"
#include "core/report/poslayouts.h"
#include "core/report/report.h"
#include "sales/scratch_lines.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Rows read once for a print, with a fixed set of fields whether there are rows or not.
class RowsDataset final : public report::Dataset {
public:
    // Field names are lowered here and on each lookup, but the keys of the rows are not, so
    // callers must pass them in lower case. The fields are kept apart from the rows so that an
    // empty dataset still knows its columns.
    RowsDataset(const QStringList &fields, QList<QVariantMap> rows) : m_rows(std::move(rows))
    {
        for (const QString &f : fields)
            m_fields.append(f.toLower());
    }
    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, const QString &field) const override
    {
        // The row must be below rowCount(); a field the row lacks gives an invalid QVariant.
        return m_rows.at(row).value(field.toLower());
    }
    bool hasField(const QString &field) const override
    {
        return m_fields.contains(field.toLower());
    }

private:
    QStringList m_fields;
    QList<QVariantMap> m_rows;
};

QSqlDatabase database()
{
    return Tfr_dm::instance().connection();
}

// The user's lines with their line totals (frxDB_temp).
std::shared_ptr<report::Dataset> linesDataset(const QList<ScratchLine> &lines)
{
    QList<QVariantMap> rows;
    for (const ScratchLine &l : lines)
        rows.append({{u"dtfact06"_s, l.item},
                     {u"dtfact07"_s, l.quantity},
                     {u"dtfact09"_s, l.price},
                     {u"dtfact10"_s, l.name},
                     {u"dtfact11"_s, l.kitchen.value_or(false)},
                     {u"price_total"_s, l.quantity * l.price}});
    // These names must match the keys above apart from case. Price_Total is computed, not stored:
    // quantity 3 at 50000 gives 150000.
    return std::make_shared<RowsDataset>(QStringList{u"DTFact06"_s, u"DTFact07"_s, u"DTFact09"_s,
                                                     u"DTFact10"_s, u"DTFact11"_s,
                                                     u"Price_Total"_s},
                                         rows);
}

// The user's kitchen ticket (qry_temp_print).
std::shared_ptr<report::Dataset> kitchenDataset(const QList<KitchenLine> &lines)
{
    QList<QVariantMap> rows;
    for (const KitchenLine &l : lines)
        rows.append({{u"dtfact07"_s, l.quantity}, {u"dtfact10"_s, l.name}});
    return std::make_shared<RowsDataset>(QStringList{u"DTFact07"_s, u"DTFact10"_s}, rows);
}

// The first row of a statement, or its columns with no values when it finds none, so
// a layout naming them prints them empty (an invoice not saved yet has no header).
QSqlRecord rowOrColumns(const QString &sql, const SqlParams &params)
{
    QSqlQuery q = sqlExec(database(), sql, params);
    if (q.next())
        return q.record();
    // The record of a query without a row still describes its columns; clearing the values leaves
    // them null.
    QSqlRecord columns = q.record();
    columns.clearValues();
    return columns;
}

QSqlRecord headerRow(qint64 number)
{
    // The kind is fixed to Sale, because numbers repeat between kinds and the number alone could
    // find another kind's invoice.
    return rowOrColumns(u"SELECT * FROM BSarFact WHERE SFact01 = :p1 AND SFact02 = :p2"_s,
                        {{"p1", number}, {"p2", kindCode(InvoiceKind::Sale)}});
}

QSqlRecord partyRow(const QVariant &party)
{
    // A null party is looked up as -1; when no customer has that code, the texts taken from the
    // row come out empty.
    return rowOrColumns(u"SELECT * FROM BCustomer WHERE Cust01 = :p1"_s,
                        {{"p1", party.isNull() ? QVariant(-1.0) : party}});
}

// An amount in words as a whole number of rials; a fraction is rounded to the rial.
QString inWords(double amount)
{
    return NumberToPersianWords(wholeRials(amount));
}

// A number as a plain text, without grouping and without a needless fraction.
QString plainNumber(double value)
{
    // 12000 prints as 12000, 12.5 as 12.50.
    return QString::number(value, 'f', value == std::floor(value) ? 0 : 2);
}

QString shownName(const InvoiceOnScreen &invoice)
{
    // A subName that is present wins over the party's name, even when its text is empty.
    return invoice.subName ? *invoice.subName : invoice.partyName;
}

// The datasets every print of the invoice has.
void fillDatasets(report::Report &r, const InvoiceOnScreen &invoice,
                  const QList<ScratchLine> &lines, const QSqlRecord &party)
{
    r.setDataset(u"frxDB_temp"_s, linesDataset(lines));
    r.useSettingsRow();
    r.setRow(u"frxDB_sar_fact"_s, headerRow(invoice.number));
    r.setRow(u"frxDBDataset1"_s, party);
}

// Fills by slip, each step adding to the one before: the kitchen gets number, date, names, address
// and remarks, the copy also the guests, and the bill also the amounts and the cashier. Move a
// text across one of the early returns and it appears on, or vanishes from, other slips.
void fillPosTexts(report::Report &r, PosSlip slip, const InvoiceOnScreen &invoice,
                  const QSqlRecord &party)
{
    r.setText(u"Memo_number"_s, QString::number(invoice.number));
    // The day of printing, also on a reprint of an older invoice.
    r.setText(u"Memo_date"_s, JalaliToday());
    r.setText(u"Memo_Name"_s, shownName(invoice));
    r.setText(u"Memo_miz"_s, invoice.table);
    r.setText(u"Memo_CustAddress"_s, party.value(u"Cust09"_s).toString());
    r.setText(u"Memo_CustTel"_s, party.value(u"Cust04"_s).toString());
    r.setText(u"Memo_CustMobile"_s, party.value(u"Cust07"_s).toString());
    r.setText(u"Memo_FactDescription"_s, invoice.description);
    r.setText(u"Memo_KindSend"_s, invoice.saleKind);
    if (slip == PosSlip::Kitchen)
        return;
    r.setText(u"Memo_tedad"_s, invoice.guests);
    if (slip == PosSlip::Copy)
        return;
    r.setText(u"Memo_kol"_s, invoice.totalText);
    r.setText(u"Memo_pardakhti"_s, invoice.payableText);
    // Deductions and discount share one text: 5000 and 2500 print as 7500.
    r.setText(u"Memo_takhfif"_s, plainNumber(invoice.deductions + invoice.discount));
    r.setText(u"Memo_horof"_s, inWords(invoice.balance) + u" ريال"_s);
    r.setText(u"Memo_cashier"_s, Tfr_dm::instance().CashierName);
}

ScratchLines userLines()
{
    return ScratchLines(database(), Tfr_dm::instance().UserCode);
}

// Decides the order of printing and also the order in which slips without a printer are named.
const PosSlip kSlipsInOrder[] = {PosSlip::Bill, PosSlip::Copy, PosSlip::Kitchen};

// Names the slips that found no printer and the menu entry that assigns one.
QString noPrinterMessage(const QStringList &slips)
{
    QStringList quoted;
    for (const QString &slip : slips)
        quoted << u"«"_s + slip + u"»"_s;
    return u"براي چاپ %1 پرينتري تعيين نشده است. پرينتر را در «%2» تعيين نمائيد"_s.arg(
        quoted.join(u" ، "_s), u"تنطيمات پرينتر"_s);
}

} // namespace

// The layout numbers do not follow the printing order: the copy is ReportPos3 and the kitchen
// ReportPos2, which is also the fallback after the switch.
QString posLayoutName(PosSlip slip)
{
    switch (slip) {
    case PosSlip::Bill:
        return u"ReportPos1"_s;
    case PosSlip::Copy:
        return u"ReportPos3"_s;
    case PosSlip::Kitchen:
        break;
    }
    return u"ReportPos2"_s;
}

PosPrinters LoadPrinters()
{
    PosPrinters printers;
    // Marks the lists already assigned. Rows come in TanzP01 order and the first for a list wins;
    // later ones, and list numbers outside 0 to 2, are skipped. Rows for lists 1, 1 and 5 thus set
    // list 1 once, and lists 0 and 2 keep a default printer.
    std::array<bool, 3> found{};
    QSqlQuery q = sqlExec(database(), u"SELECT TanzP02, TanzP03, TanzP04 FROM BTanzimatPrinter"
                                      " ORDER BY TanzP01"_s);
    while (q.next()) {
        const int list = q.value(1).toInt();
        if (list < 0 || list >= int(found.size()) || found.at(list))
            continue;
        found.at(list) = true;
        printers.slips.at(list) = {q.value(0).toString(), q.value(2).toInt()};
    }
    return printers;
}

// Returns null when the slip's layout cannot be loaded. The kitchen ticket is read as it stands,
// so fillKitchenTicket must have run for the current lines before, as printPosSlips does.
std::unique_ptr<report::Report> posSlipReport(PosSlip slip, const InvoiceOnScreen &invoice,
                                              const QString &formName)
{
    auto r = std::make_unique<report::Report>(formName);
    if (!r->load(report::posLayoutPath(posLayoutName(slip))))
        return nullptr;
    const ScratchLines scratch = userLines();
    const QSqlRecord party = partyRow(invoice.party);
    fillDatasets(*r, invoice, scratch.lines(), party);
    r->setDataset(u"qry_temp_print"_s, kitchenDataset(scratch.kitchenTicket()));
    fillPosTexts(*r, slip, invoice, party);
    return r;
}

PrintOutcome printPosSlips(const InvoiceOnScreen &invoice, const PosPrinters &printers,
                           const PrintOwner &owner, EmptyInvoice empty, bool *copyTold)
{
    auto &dm = Tfr_dm::instance();
    const ScratchLines scratch = userLines();
    bool hasLines = false;
    // The result is carried out through the captured flag, which means something only when
    // guardedRun reports success.
    if (!guardedRun(owner.formName, [&] { hasLines = !scratch.lines().isEmpty(); }))
        return PrintOutcome::Failed;
    // Any other choice of the caller goes on and prints the slips without lines.
    if (!hasLines && empty == EmptyInvoice::Refuse) {
        ShowMsg(u"پيام"_s, u"اطلاعاتي براي جاپ وجود ندارد"_s);
        return PrintOutcome::NoLines;
    }
    bool hasKitchenFood = false;
    // Refilled on each print so the ticket matches the current lines, and committed before it is
    // read; posSlipReport reads it again later. The commit also means the ticket stays filled if
    // printing fails afterwards.
    if (!guardedRun(owner.formName, [&] {
            Transaction transaction(database());
            scratch.fillKitchenTicket();
            transaction.commit();
            hasKitchenFood = !scratch.kitchenTicket().isEmpty();
        }))
        return PrintOutcome::Failed;

    PrintOutcome outcome = PrintOutcome::Printed;
    QStringList missing;
    bool billOrKitchenMissing = false;
    bool sent = false;
    for (const PosSlip slip : kSlipsInOrder) {
        // Without kitchen food the slip is passed over before its printer is looked at, so a
        // missing kitchen printer is not reported then.
        if (slip == PosSlip::Kitchen && !hasKitchenFood)
            continue;
        const PosPrinter &printer = printers[slip];
        if (printer.name.isEmpty()) {
            // A missing bill or kitchen printer is named on each call and can change the outcome.
            // The copy is named only while copyTold is null or still false, and does not affect
            // the outcome.
            if (slip != PosSlip::Copy) {
                missing << codeWord(CodeColumn::PrintList, int(slip));
                billOrKitchenMissing = true;
            } else if (!copyTold || !*copyTold) {
                // The copy is optional: told once, with the slips that must print.
                missing << codeWord(CodeColumn::PrintList, int(slip));
                if (copyTold)
                    *copyTold = true;
            }
            continue;
        }
        std::unique_ptr<report::Report> r;
        // An error while building and a layout that did not load count alike as Failed; the
        // remaining slips are still tried.
        if (!guardedRun(owner.formName,
                        [&] { r = posSlipReport(slip, invoice, owner.formName); }) ||
            !r) {
            outcome = PrintOutcome::Failed;
            continue;
        }
        // A refusal is logged with layout, invoice and printer, and does not stop the slips after
        // it.
        if (!r->print(printer.name, printer.copies)) {
            dm.Log(owner.formName,
                   u"%1 of invoice %2 refused by printer %3"_s.arg(
                       posLayoutName(slip), QString::number(invoice.number), printer.name));
            outcome = PrintOutcome::Failed;
        } else {
            sent = true;
        }
    }
    // One entry for the whole call, written as soon as at least one slip was sent, even if another
    // failed.
    if (sent)
        dm.InOutUser(dm.UserCode, owner.place, u"چاپ فاکتور"_s);
    if (!missing.isEmpty()) {
        ShowMsg(u"پيام"_s, noPrinterMessage(missing));
        // Failed outranks NoPrinter: a refused bill with no kitchen printer stays Failed, and a
        // missing copy printer alone leaves Printed.
        if (outcome == PrintOutcome::Printed && billOrKitchenMissing)
            outcome = PrintOutcome::NoPrinter;
    }
    return outcome;
}

std::unique_ptr<report::Report>
pageInvoiceReport(report::PaperSize paper, const InvoiceOnScreen &invoice, const QString &formName)
{
    auto r = std::make_unique<report::Report>(formName);
    // The names set or hidden below belong to the objects of this layout, so the two must be
    // changed together.
    r->setLayout(pageInvoiceLayout(paper));
    const QSqlRecord party = partyRow(invoice.party);
    fillDatasets(*r, invoice, userLines().lines(), party);

    const QSqlRecord settings = Tfr_dm::instance().settingsRow();
    // Only the value 1 shows an object; 0, null or a text that is no number hides it.
    const auto shownBy = [&](const QString &column) {
        return settings.value(column).toInt() == 1;
    };
    r->setVisible(u"mem_num_fact"_s, shownBy(u"Tanz39"_s));
    r->setVisible(u"mem_date"_s, shownBy(u"Tanz40"_s));
    r->setVisible(u"memo6"_s, shownBy(u"Tanz41"_s));
    r->setVisible(u"mem_emza_kharid"_s, shownBy(u"Tanz44"_s));
    r->setVisible(u"mem_emza_forosh"_s, shownBy(u"Tanz45"_s));
    // Each closing text is hidden together with its frame, so no empty box is left on the page.
    for (const QString &o : {u"mem_exp_last1"_s, u"shape18"_s})
        r->setVisible(o, shownBy(u"Tanz48"_s));
    for (const QString &o : {u"mem_exp_last2"_s, u"shape17"_s})
        r->setVisible(o, shownBy(u"Tanz49"_s));

    // The page's words are of the lines' total, the bill's of the balance.
    r->setText(u"mem_kol_horof"_s, inWords(invoice.total) + u"ريال"_s);
    r->setText(u"mem_pardakht"_s, invoice.payableText);
    r->setText(u"Memo_sale"_s, invoice.saleKind);
    r->setText(u"memo_Name"_s, shownName(invoice));
    return r;
}

PrintOutcome previewPageInvoice(report::PaperSize paper, const InvoiceOnScreen &invoice,
                                const PrintOwner &owner, QWidget *parent)
{
    std::unique_ptr<report::Report> r;
    bool hasLines = false;
    // The report is built only when there are lines, so r stays null otherwise and hasLines must
    // be checked before it is used.
    if (!guardedRun(owner.formName, [&] {
            hasLines = !userLines().lines().isEmpty();
            if (hasLines)
                r = pageInvoiceReport(paper, invoice, owner.formName);
        }))
        return PrintOutcome::Failed;
    if (!hasLines) {
        ShowMsg(u"پيام"_s, u"کالايي براي چاپ وجود ندارد"_s);
        return PrintOutcome::NoLines;
    }
    r->preview(parent);
    auto &dm = Tfr_dm::instance();
    // Recorded once the preview call returns; nothing here learns whether the page was put on
    // paper, and Printed is returned either way.
    dm.InOutUser(dm.UserCode, owner.place,
                 paper == report::PaperSize::A5 ? u"(A5)چاپ فاکتور"_s : u"(A4)چاپ فاکتور"_s);
    return PrintOutcome::Printed;
}

void designPosSlip(PosSlip slip, const QString &formName, QWidget *parent)
{
    report::Report r(formName);
    // The designer opens only for a layout that loads; otherwise nothing happens and the user is
    // not told here.
    if (r.load(report::posLayoutPath(posLayoutName(slip))))
        r.design(parent);
}

bool restorePosSlip(PosSlip slip, const QString &formName)
{
    // Anything but Yes leaves the layout alone. False therefore means declined or failed, and a
    // failure is written to the log, not shown.
    if (AskYesNo(QString(), u"آيا چاپ به حالت اوليه بازگرداني شود؟؟"_s) != Desktop::Yes)
        return false;
    QString error;
    if (!report::restorePosLayout(posLayoutName(slip), &error)) {
        Tfr_dm::instance().Log(formName, error);
        return false;
    }
    ShowMsg(u"پيام"_s, u"فايل چاپ با موفقيت جايگزين شد"_s);
    return true;
}
