#pragma once

#include "core/picker.h"
#include "core/search_panel.h"
#include "core/TemplateMali.h"
#include "core/widgets/stripedgrid.h"
#include "core/choices.h"
#include "treasury/list_print.h"
#include "treasury/money_lookup.h"
#include "treasury/money_store.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class MoneyDocumentForm;
class MoneyList;
class QAbstractItemModel;
class QCheckBox;
class QLineEdit;
class QSqlQueryModel;
class QSqlRecord;

namespace report {
class Report;
}

// The filters most money lists share, with the same boxes everywhere: the document
// number's range, the party (Mali03), the description, the amount's range and the
// cheque date's range. A Lookup filter lists what its MoneyLookup names.
namespace moneyFilters {
SearchFilter documentNumbers();
SearchFilter party();
SearchFilter description();
SearchFilter amounts();
SearchFilter chequeDates();
// The paying bank account (Mali03), by code box and combo.
SearchFilter fromBankAccount();
// The cheque or tracking number (Mali08), found anywhere in it.
SearchFilter chequeNumber();
// The cheque's state (Mali07): the item's position is the state's code; the blank
// item finds nothing.
SearchFilter chequeState();
// The filter on the ledger's own column, for statements that join other tables.
SearchFilter onLedger(SearchFilter filter);
} // namespace moneyFilters

// Everything by which one kind of money-document list differs from another: a new
// kind is one of these and its document form. Titles are padded as shown; audit
// places use them trimmed.
struct MoneyListKind {
    QString title;
    int menuCode = 0; // rights of new, edit and delete; the help-page list

    // The query: its columns and joins (up to the WHERE), its own rows, its order;
    // the columns its documents are numbered and dated by, and the one it totals.
    QString select;
    MaliScope scope;
    QString order;
    ListKeyColumns keys;
    QString totalColumn = QStringLiteral("Mali05");
    // The period the list opens on.
    ListFrame::Preset openPreset = ListFrame::ThisMonth;
    QList<StripedGrid::Column> columns;
    QList<SearchFilter> filters;
    // Whether a change of the period runs the search with the ticked filters (else
    // the period alone).
    bool periodRunsSearch = false;
    // Whether the list shows the total of its amounts (ed_kol).
    bool totalBox = true;

    // The pop-up entry that opens the search panel (F3), and the help entry's text.
    QString searchEntry = QStringLiteral("N7");
    QString helpCaption = QStringLiteral("راهنماي کليد هاي ميانبر");

    // The list print.
    QString printTitle;
    QList<ListPrintColumn> printColumns;
    QString printTotalCaption = QStringLiteral("مجموع دريافتي ها :");
    bool landscape = false;

    // The receipt: an accounting voucher of the current document, one line per side,
    // from a statement that binds :doc1 and :doc2 to its number and gives Mali01, code, N,
    // bedehkar, bestankar and Mali10 (plus what the header lines name). None when
    // empty.
    QString receiptSql;
    // Lines above the voucher's columns: a caption and the field of the voucher's
    // first row, or of the list's current row when it starts with "row.".
    QList<std::pair<QString, QString>> receiptHeader;

    // The export: file stem and routine (given the total's text).
    QString exportStem;
    std::function<bool(QAbstractItemModel &, const QString &path, const QString &total)>
        exportRoutine;

    // The document form of the kind, made over the list.
    std::function<std::unique_ptr<MoneyDocumentForm>(MoneyList *list)> makeForm;
};

// The list of one kind of money document: a period, the search panel, the grid and
// its total, and the commands new, edit, delete (by row id), print, receipt, their
// designs, export and help. Its document form saves through it (documentSaved()),
// after which the list runs its query again as it last ran and stands on the last row.
class MoneyList : public Tfr_TemplateMali,
                  public ChoiceReceiver<PartyChoice>,
                  public ChoiceReceiver<BankChoice> {
    Q_OBJECT
public:
    ~MoneyList() override;

    // Set by the opener before the list is shown; lists with variants read it.
    int Tag = 0;

    QLineEdit *ed_kol = nullptr;
    // The search panel's boxes, by name.
    QCheckBox *filterCheck(const QString &name) const;

    const MoneyListKind &kind() const { return m_kind; }
    QString trimmedTitle() const { return title().trimmed(); }

    // The search with every ticked filter, and the period alone.
    void runSearch();
    void runPeriod();
    // A document was written: the query runs again as it last ran, the grid stands on
    // its last row and the total is added up again.
    void documentSaved();
    // The sum of the total column over the rows shown, into ed_kol.
    void computeTotal();
    // The print and the receipt as they will preview, for the current state.
    report::Report &listReport();
    report::Report &receiptReport();
    // Reads the current document's voucher into the receipt; false when there is none.
    bool prepareReceipt();

    void receiveChoice(const PartyChoice &choice) override;
    void receiveChoice(const BankChoice &choice) override;

    void cmb_kind_dateCloseUp() override;
    void sp_all_dateClick() override;

protected:
    // The description is read when the list is shown (a variant is chosen by Tag).
    MoneyList(std::function<MoneyListKind(int tag)> describe, QWidget *parent);
    // A list that shows one set of rows or another: the next search shows these.
    void setScope(MaliScope scope) { m_kind.scope = std::move(scope); }

    void FormShow() override;
    void newDocument() override;
    void editDocument() override;
    void deleteDocument() override;
    void print() override;
    void printDesign() override;
    void printReceipt() override;
    void receiptDesign() override;
    void search() override;
    void exportToExcel() override;
    void showHelp() override;

private:
    void buildPanel();
    void run(bool withFilters);
    void audit(const QString &place, const QString &action) const;

    std::function<MoneyListKind(int)> m_describe;
    MoneyListKind m_kind;
    SearchPanel *m_panel = nullptr;
    QString m_sql;
    SqlParams m_params;
    std::unique_ptr<report::Report> m_list;
    std::unique_ptr<report::Report> m_receipt;
    QSqlQueryModel *m_receiptRows = nullptr;
};
