/*
 * Builds the cheque boxes that outgoing-payment forms share and fills the balance labels beside
 * their account combos. The add methods create the boxes row by row in the form's grid and keep
 * pointers to them in ChequeBoxes; showLook then switches captions and visibility by the
 * electronic check box. The two balance functions are independent of that struct: they read the
 * chosen code and put formatted figures into the labels they are given.
 */
#include "treasury/outgoing_boxes.h"

#include "core/date_range.h"
#include "core/dates.h"
#include "core/db/query.h"
#include "core/form_commands.h"
#include "core/kinds.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"
#include "treasury/ledger_helpers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

void ChequeBoxes::addSwitch(FieldGrid &rows, const QString &name)
{
    electronic = rows.check(u"پرداخت الکترونيکي"_s, name);
}

void ChequeBoxes::addNumber(FieldGrid &rows, QWidget *owner)
{
    auto *line = new QWidget(owner);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    number = new DigitEdit(line);
    number->setObjectName(u"ed_num"_s);
    number->setMaxLength(100);
    accounts = new QToolButton(line);
    accounts->setObjectName(u"SpeedButton3"_s);
    accounts->setText(u"..."_s);
    layout->addWidget(number, 1);
    layout->addWidget(accounts);
    rows.add(u"شماره چک :"_s, line);
    // Taken right after the row is added, since lastCaption refers to the latest row; a row added
    // in between would make showLook relabel the wrong one.
    numberCaption = rows.lastCaption();
    numberCaption->setObjectName(u"Label1"_s);
}

void ChequeBoxes::addDate(FieldGrid &rows)
{
    date = rows.date(u"تاريخ چک :"_s, u"ed_date_cheque"_s);
    dateCaption = rows.lastCaption();
    dateCaption->setObjectName(u"Label4"_s);
}

QLineEdit *ChequeBoxes::addDescription(FieldGrid &rows, const QString &caption)
{
    QLineEdit *box = rows.edit(caption, u"ed_exp"_s, 250);
    descriptionCaption = rows.lastCaption();
    descriptionCaption->setObjectName(u"Label11"_s);
    return box;
}

// Needs the switch, the date with its caption and the number's caption to be set beforehand. The
// account button and the description caption may be null, for forms that do without them.
void ChequeBoxes::showLook() const
{
    const bool online = electronic->isChecked();
    // A form that loads a stored cheque has to set its date after this call, or the date is lost.
    date->setDate(EmptyDate);
    date->setVisible(!online);
    dateCaption->setVisible(!online);
    if (accounts)
        accounts->setVisible(!online);
    numberCaption->setText(online ? u"شماره پيگيري :"_s : u"شماره چک :"_s);
    if (descriptionCaption)
        descriptionCaption->setText(online ? u"شرح :"_s : u"شرح چک :"_s);
}

void showCashBoxFigures(QWidget *form, const CodeCombo *cashBoxes, QLabel *opening, QLabel *today)
{
    if (!cashBoxes->hasChoice())
        return;
    const QVariant code = cashBoxes->code();
    guardedRun(form->objectName(), [&] {
        const double amount = sqlValue(u"SELECT Acct03 FROM BAccount WHERE Acct04 = :p1"
                                       " AND Acct01 = :p2"_s,
                                       {{"p1", kindCode(AccountType::CashBox)}, {"p2", code}})
                                  .toDouble();
        // The opening amount is shown before the ledger is asked, so it already stands if the
        // balance query fails.
        opening->setText(formatAmount(amount));
        today->setText(formatAmount(
            GetRemainAmount(code.toDouble(), JalaliToday(), kindCode(PartyKind::CashBox))));
    });
}

void showAccountBalance(QWidget *form, const CodeCombo *accounts, int partyKind, QLabel *balance,
                        const QString &upTo)
{
    if (!accounts->hasChoice()) {
        balance->setText(u"0"_s);
        return;
    }
    // An empty upTo is replaced by NoLimitDate, which puts no upper bound on the rows counted.
    guardedRun(form->objectName(), [&] {
        balance->setText(formatAmount(GetRemainAmount(accounts->code().toDouble(),
                                                      upTo.isEmpty() ? QString(NoLimitDate) : upTo,
                                                      partyKind)));
    });
}
