#pragma once

#include "core/picker.h"
#include "core/TemplateMali.h"
#include "core/widgets/stripedgrid.h"
#include "sales/party_choice.h"
#include "treasury/list_print.h"
#include "treasury/money_lookup.h"
#include "treasury/money_store.h"
#include "treasury/Search_Bank.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CodeCombo;
class DigitEdit;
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

// One filter of a list's search panel. The panel shows them, and the search applies
// them, in the order the description lists them; each applies only while its check
// box is ticked, and unticking it empties its boxes.
struct MoneyFilter {
    enum Kind {
        NumberRange, // two digit boxes: from, to; compared as numbers
        AmountRange, // two amount boxes, commas removed; compared as numbers
        DateRange,   // two date boxes; the empty date leaves its end open
        Text,        // a text box, found anywhere in the column
        Digits,      // a digits-only box, found anywhere in the column
        Lookup,      // a combo (behind a code box when two boxes are named): its key
        Items,       // a combo of fixed items: the chosen item's index
    };
    Kind kind = Text;
    QString column;        // a BMali column
    QString check;         // the check box's name
    QString caption;       // the check box's text
    QStringList boxes;     // the boxes' names, in the order above
    QString secondCaption; // the caption before the second box of a range
    MoneyLookup lookup = MoneyLookup::None;
    QStringList items;   // an Items combo's items, the first the empty one
    bool regroup = true; // an AmountRange's boxes regroup their digits while typing
    // A Text or Digits box whose whole text must equal the column's (not be found in it).
    bool whole = false;

    // The filters most lists share, with the same boxes everywhere: the document
    // number's range, the party (Mali03), the description, the amount's range and the
    // cheque date's range.
    static MoneyFilter documentNumbers();
    static MoneyFilter party();
    static MoneyFilter description();
    static MoneyFilter amounts();
    static MoneyFilter chequeDates();
};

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
    QList<MoneyFilter> filters;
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
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Filter;
    void buildPanel();
    void run(bool withFilters);
    void audit(const QString &place, const QString &action) const;
    void fillLookups();

    std::function<MoneyListKind(int)> m_describe;
    MoneyListKind m_kind;
    std::vector<std::unique_ptr<Filter>> m_filters;
    QString m_sql;
    SqlParams m_params;
    std::unique_ptr<report::Report> m_list;
    std::unique_ptr<report::Report> m_receipt;
    QSqlQueryModel *m_receiptRows = nullptr;
};
