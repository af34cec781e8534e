/*
 * Supplies the shared editing part of an account register: three boxes, and the steps that clear,
 * load, save and delete one account through m_store. A derived form has to call addAccountBoxes()
 * before any of the other methods runs, because the box pointers are null until then.
 */
#include "treasury/account_register_form.h"

#include "core/widgets/edits.h"
#include "core/widgets/fieldgrid.h"

#include <QLineEdit>
#include <QSqlRecord>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

AccountRegisterForm::AccountRegisterForm(int menuCode, AccountType type, QWidget *parent)
    : RegisterForm(menuCode, Prints::Yes, parent), m_store(type)
{
}

void AccountRegisterForm::addAccountBoxes(const QString &codeCaption, const QString &amountCaption,
                                          const QString &titleCaption)
{
    FieldGrid rows(bodyLayout());
    ed_code = rows.number(codeCaption, u"ed_code"_s);
    // Nine digits keep the largest code, 999999999, within a 32-bit int, which the casts below
    // depend on.
    ed_code->setMaxLength(9);
    ed_amount = rows.amount(amountCaption, u"ed_amount"_s);
    ed_title = rows.edit(titleCaption, u"ed_title"_s, 150);
}

void AccountRegisterForm::clearBoxes()
{
    ed_title->clear();
    ed_amount->setAmount(0);
    // Undoes the lock set by loadRow(), so a new account's code can be typed over the proposed
    // one.
    ed_code->setReadOnly(false);
    ed_code->setNumber(m_store.proposeCode());
    ed_code->setFocus();
}

void AccountRegisterForm::loadRow(const QSqlRecord &row)
{
    ed_code->setText(row.value(u"Acct01"_s).toString());
    ed_title->setText(row.value(u"Acct02"_s).toString());
    ed_amount->setAmount(row.value(u"Acct03"_s).toDouble());
    // A stored account's code is fixed: save() finds the row to update by it.
    ed_code->setReadOnly(true);
}

Refusable AccountRegisterForm::saveRow()
{
    Account account;
    // An empty box leaves the code unset, which save() refuses; reading it as a number would lose
    // that difference.
    if (!ed_code->text().isEmpty())
        account.code = int(ed_code->number());
    account.title = ed_title->text();
    account.amount = ed_amount->amount();
    return m_store.save(account, inserting());
}

QString AccountRegisterForm::rowName() const
{
    return ed_title->text();
}

DeleteRequest AccountRegisterForm::deleteRequest()
{
    // The code is copied now, so the removal hits this account even if the box changes before it
    // runs.
    const int code = int(ed_code->number());
    return {.guard = u"SP_D_Account"_s,
            .code = code,
            .kind = kindCode(m_store.partyKind()),
            .allowedUses = m_store.allowedUses(),
            .remove = [this, code](const QSqlDatabase &) { return m_store.remove(code); }};
}
