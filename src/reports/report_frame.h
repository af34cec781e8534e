#pragma once

#include "core/TemplateReport.h"
#include "core/choices.h"
#include "core/picker.h"
#include "core/report/layout.h"
#include "core/search_panel.h"
#include "core/widgets/stripedgrid.h"
#include "export/writer.h"

#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QHBoxLayout;

namespace report {
class Report;
}

// What a report's combos list. The frame fills each through reportLookupFill() and
// opens the party picker on F5 in a party's boxes.
enum class ReportLookup {
    None,
    Party,    // every party (BCustomer)
    Cashier,  // the parties that are cashiers (PartyRole 4)
    CashBox,  // the cash boxes (BAccount, AccountType 1)
    SaleKind, // the sale kinds (BSaleTitle)
    Courier,  // the couriers (PartyRole 3, active)
    Referrer, // the parties some customer names as referrer
    Bank,
    BankAccount,
    ExpenseHeading,
    Food,
    Material,
    Warehouse,
    User,
};

// Fills a report's combo with what the lookup lists, on the data module's connection.
// Throws DbError.
void reportLookupFill(CodeCombo *combo, ReportLookup lookup);

// One column of a report: on screen, in print and (through the export description)
// in the spreadsheet.
struct ReportColumn {
    // What the column's values are, which says how the grid and the print show them
    // (StripedGrid::Kind): `true` an amount (whole rials, grouped), `false` text (a
    // number in it shows its plain digits), or a kind named, as StripedGrid::Quantity.
    struct Figure {
        constexpr Figure(bool amount = false)
            : kind(amount ? StripedGrid::Amount : StripedGrid::Text)
        {
        }
        constexpr Figure(StripedGrid::Kind shown) : kind(shown) {}
        StripedGrid::Kind kind;
    };

    QString field;   // a field of the report's query
    QString caption; // its title on screen
    int width = 100; // on screen
    Figure figure = false;
    // A coded column: the word of its value on screen and in print.
    CodeWords words = {};
    // Its width in print (mm); 0: not printed.
    double printWidth = 0;
    // The printed caption, where it differs from the screen's.
    QString printCaption = {};
    StripedGrid::Kind kind() const;
};

// A total box under the grid, filled after each search by its sum over the report's
// totals statement with the search's own conditions, so it describes the grid's rows.
struct ReportTotal {
    QString box;     // the box's name: "ed_sum"
    QString caption; // the label before it; none when empty
    // The sum's expression ("Sum((SFact05+SFact07)-(SFact06))"); empty: the report
    // fills the box itself (fillTotals()).
    QString sum = {};
};

// The print of a report: the A4 page with the business name, the title, the period,
// the print date, time and page over the columns' captions ("رديف" first), a line per
// row with its number, the summary "مجموع  :" with the sums, and the footer text.
struct ReportPrint {
    QString title;           // ".:: ..."
    bool landscape = false;
    QStringList sums = {};   // the fields summed in the summary; none: no summary
    bool period = true;      // the period's two ends under the title
    // The printed columns, in their order, where they differ from the grid's (another
    // order, a field the grid does not show); each prints with its print width and
    // caption. None: the grid's columns that have a print width.
    QList<ReportColumn> columns = {};
    // The summary's caption before the sums; empty: "مجموع  :".
    QString sumCaption = {};
};

// Everything by which one report differs from another. A report is one of these plus
// the overrides where it departs from the frame.
struct ReportDescription {
    QString formName; // "fr_rp_Daily_Sale": the error log's and the report's owner
    QString title;    // the title bar's text; its trimmed text is every audit row's place
    int menuCode = 0; // the help-page list's code
    // The help entry's caption in the settings pop-up (Ctrl+F1).
    QString helpCaption = {};
    // The head of the query: the select list, the joins and the first condition
    // ("... WHERE SFact02 = 1"); the search appends its conditions (" AND ...").
    QString rows;
    // Appended after the conditions (" ORDER BY ..."); empty: the database's order.
    QString orderBy = {};
    // The head of the totals' statement: " FROM ... WHERE ..." after the sums.
    QString totalsFrom = {};
    // The period's column; empty: the report takes no period.
    QString dateColumn = {};
    QList<SearchFilter> filters = {};
    int filtersPerLine = 2;
    QList<ReportColumn> columns = {};
    QList<ReportTotal> totals = {};
    ReportPrint print = {};
    // The spreadsheet; no export when the file stem is empty.
    ExportDescription sheet = {};
    QString fileStem = {};
    // The period the report opens on (a ListFrame preset).
    int openingPreset = ListFrame::Today;
    // Whether the report searches when it opens.
    bool searchAtOpening = true;
    // Whether the print design's audit row is written once the designer has closed,
    // rather than before it opens.
    bool designAuditAfter = false;
};

// The frame of every report: the title, the period bar and its presets, the search
// panel (hidden at opening) built from the description's filters, the grid of the
// description's columns, the total boxes, print, print design, export and the
// help-page list, with their keys (Esc, Ctrl+P, Ctrl+Alt+P, Ctrl+E, Ctrl+S, F3,
// Ctrl+F1).
//
// The search runs on the search command and once per change of the period, when
// both dates are complete and valid. The grid's query and the totals' statement take
// the same conditions (the period, then the ticked filters in order), bound.
class ReportFrame : public Tfr_TemplateReport,
                    public ChoiceReceiver<PartyChoice>,
                    public ChoiceReceiver<FoodChoice>,
                    public ChoiceReceiver<KalaChoice> {
    Q_OBJECT
public:
    ReportFrame(ReportDescription description, QWidget *parent);
    ~ReportFrame() override;

    const ReportDescription &description() const { return m_description; }
    SearchPanel *filters() const { return m_filters; }
    QLineEdit *totalBox(const QString &name) const;
    // The row under the grid where the total boxes stand; a report adds its own labels.
    QHBoxLayout *totalsLayout() const { return m_totals; }
    // A label of the report's own at the end of that row (a count, a side, the total
    // in words), with its caption before it when one is given.
    QLabel *addTotalLabel(const QString &name, const QString &text, const QString &caption = {});

    void search() override;
    void cmb_kind_dateCloseUp() override;
    void sp_all_dateClick() override;
    // The party picker's choice goes into the party filter's boxes; it neither ticks
    // the filter nor searches.
    void receiveChoice(const PartyChoice &choice) override;
    // The food and raw-material pickers' choices, the same way into their filters.
    void receiveChoice(const FoodChoice &choice) override;
    void receiveChoice(const KalaChoice &choice) override;

    // The layout built from the description: the page, the columns marked for print,
    // the summary of the print's sums.
    report::Layout frameLayout() const;
    // The layout the next print takes: the designed copy, or printLayout().
    report::Layout printedLayout() const { return m_layoutMade ? m_layout : printLayout(); }
    // The print of the last print command, for tests (null before the first).
    const report::Report *lastReport() const { return m_lastReport.get(); }

signals:
    // After each search that ran (its rows and totals shown).
    void searched();

protected:
    void FormShow() override;
    void print() override;
    void printDesign() override;
    void exportToExcel() override;
    void showHelp() override;

    // A report's departures, each called by the frame at its step.
    //
    // Whether the search may run now; a report whose key is required says so here
    // (with its message) and returns false: the grid stays as it was.
    virtual bool readyToSearch() { return true; }
    // Whether a change of the period searches (readyToSearch() is still asked).
    virtual bool searchOnDateChange() { return true; }
    // The conditions after the head: the period, then the ticked filters.
    virtual void addConditions(ListQuery &where) const;
    // Runs the search's statements; the frame opens the grid with head + conditions +
    // order. A report whose rows are worked out into a scratch table overrides it.
    virtual void runSearch(const ListQuery &where);
    // Fills the total boxes whose sum the description gives; a report with boxes of
    // its own fills them here too (call the frame's first).
    virtual void fillTotals(const ListQuery &where);
    // After the boxes are filled (the amount in words, ...).
    virtual void totalsFilled() {}
    // Fills a print's further texts (memos the report adds).
    virtual void fillPrint(report::Report &report) { Q_UNUSED(report); }
    // The texts handed to the export for its totals, in the sheet's order: the total
    // boxes' texts in the description's order.
    virtual QStringList exportTotals() const;
    // Whether there is nothing to print or export ("اطلاعاتي وجود ندارد").
    virtual bool resultEmpty() const;

    // The print's layout: frameLayout() unless the report gives its own.
    virtual report::Layout printLayout() const { return frameLayout(); }

private:
    void buildTotals();
    void periodChanged();
    void prepare(report::Report &report) const;

    ReportDescription m_description;
    SearchPanel *m_filters = nullptr;
    QHBoxLayout *m_totals = nullptr;
    QList<QLineEdit *> m_totalBoxes;
    // The print design: the form's copy of the layout, gone when the form closes.
    report::Layout m_layout;
    bool m_layoutMade = false;
    bool m_shown = false;
    std::unique_ptr<report::Report> m_lastReport;
};
