#pragma once

#include "core/picker.h"
#include "core/TemplateSmall.h"
#include "core/choices.h"
#include "treasury/money_lookup.h"
#include "treasury/money_store.h"
#include "treasury/refusal.h"

#include <QString>

class AmountEdit;
class CodeCombo;
class DateEdit;
class DigitEdit;
class FieldGrid;
class MoneyList;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlRecord;
class QToolButton;

// The document form of a money-document list. The list makes it over itself, sets
// Mode ("Insert" or "Edit"; for Edit it calls loadRow() with its current row) and
// shows it. A save checks the boxes, writes the row in one transaction (a new one
// under a fresh number), lets the list run its query again, says so, writes its audit
// row, and then starts the next document (Insert) or closes (Edit).
//
// A kind of document gives its boxes, what New empties, its checks in order, and the
// columns it writes:
//
//     class Tfr_Dnaghd : public MoneyDocumentForm {
//         void clearDocument() override;              // the kind's boxes
//         Refusable check() const override;           // first failing check
//         MaliColumns columns() const override;       // insert and edit
//         MaliColumns insertOnlyColumns() const override;
//         void loadRow(const QSqlRecord &row) override;
//     };
class MoneyDocumentForm : public Tfr_TemplateSmall,
                          public ChoiceReceiver<PartyChoice>,
                          public ChoiceReceiver<BankChoice> {
    Q_OBJECT
public:
    ~MoneyDocumentForm() override;

    QString Mode;
    int Tag = 0;

    QLineEdit *ed_sanad = nullptr;
    DateEdit *ed_date_sanad = nullptr;
    AmountEdit *ed_price = nullptr;
    QLabel *amountWords = nullptr;
    QPushButton *btn_new = nullptr;
    QPushButton *btn_sabt = nullptr;
    QAction *act_new = nullptr;
    QAction *act_sabt = nullptr;

    // Fills the boxes from a row of the list for an edit; the base keeps the row's id
    // and number and sets Mode to "Edit".
    virtual void loadRow(const QSqlRecord &row);

    void btn_newClick();
    void btn_sabtClick();
    // Shows a document without offering New or Save (a view opened from a report).
    void showOnly();

    void receiveChoice(const PartyChoice &choice) override;
    void receiveChoice(const BankChoice &choice) override;

protected:
    MoneyDocumentForm(MoneyList *list, const QString &title, QWidget *parent);

    // The number and date rows, first on every document.
    void addNumberAndDate(FieldGrid &rows);
    // The amount and, under it, its words in a label of that name.
    void addAmount(FieldGrid &rows, const QString &caption, const QString &wordsName);
    // A figure shown beside the boxes (a balance): a label of that name, "0" until set.
    QLabel *addFigure(FieldGrid &rows, const QString &caption, const QString &name);
    // The party: its code box, the combo and the "+" that adds a party. F5 in either
    // box opens the party picker, whose choice lands here. The boxes keep the names
    // given (ed_code_bes, cmb_customer and SpeedButton2 unless told otherwise).
    void addParty(FieldGrid &rows, const QString &caption,
                  const QString &codeName = QStringLiteral("ed_code_bes"),
                  const QString &comboName = QStringLiteral("cmb_customer"),
                  const QString &buttonName = QStringLiteral("SpeedButton2"));
    // A combo of a treasury list with its "+" (opening its register); with a code box
    // in front when codeName is given. F5 in a bank combo opens the bank picker.
    CodeCombo *addLookup(FieldGrid &rows, const QString &caption, MoneyLookup lookup,
                         const QString &name, const QString &buttonName,
                         const QString &codeName = {});
    // The buttons and keys; after the kind's rows.
    void addCommands();

    // What New empties besides the number, the date and the amount.
    virtual void clearDocument() = 0;
    // The first check that fails, in the kind's order; none when the document may be
    // written. A refusal without a text has told the user already. An amount of 0 is refused by
    // the base after these.
    virtual Refusable check() const = 0;
    // The columns written on insert and on edit; and on insert only.
    virtual MaliColumns columns() const = 0;
    virtual MaliColumns insertOnlyColumns() const { return {}; }
    // The columns an edit writes from the row as it stands at the write.
    virtual MaliAtWrite editAtWrite() const { return {}; }
    // The check of the amount, after the kind's own: the text the kind gives.
    virtual Refusal amountRefusal() const;

    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    DigitEdit *ed_code_bes = nullptr;
    CodeCombo *cmb_customer = nullptr;
    CodeCombo *m_bankCombo = nullptr;
    MoneyList *m_list = nullptr;

    // Refills every combo of the form from its list.
    void fillLookups();

private:
    void showWords();
    void audit(const QString &action) const;

    QList<std::pair<CodeCombo *, MoneyLookup>> m_lookups;
    qint64 m_rowId = 0;
};
