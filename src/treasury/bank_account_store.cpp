#include "treasury/bank_account_store.h"

#include "core/db/numbering.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dm.h"
#include "treasury/bank_store.h"
#include "treasury/opening_balance.h"

using namespace Qt::StringLiterals;

namespace {

Refusal message(const QString &text, const char *field)
{
    return {u"پيام"_s, text, QString::fromLatin1(field)};
}

QVariant orNull(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

BankAccountStore::BankAccountStore() : m_db(Tfr_dm::instance().connection()) {}

int BankAccountStore::proposeCode() const
{
    return int(proposeNumber(m_db, NumberSeries::codes(u"BBankAccount"_s, u"BAcc01"_s)));
}

QString BankAccountStore::displayName(int bank, const QString &number) const
{
    return BankStore().name(bank) + u" شماره حساب "_s + number.trimmed();
}

Refusable BankAccountStore::save(const BankAccount &account, bool inserting) const
{
    if (!account.code)
        return message(u"لطفا کد حساب بانکي را وارد نمائيد"_s, "ed_code");
    if (!account.bank)
        return message(u"لطفا نام بانک را انتخاب نمائيد"_s, "cmb_bank");
    if (account.number.trimmed().isEmpty())
        return message(u"لطفا شماره حساب را وارد نمائيد"_s, "ed_account");

    const int code = *account.code;
    const SqlParams columns{{"b02", *account.bank},
                            {"b03", account.branch},
                            {"b04", orNull(account.branchCode)},
                            {"b05", account.number},
                            {"b06", account.amount},
                            {"b07", account.holder},
                            {"b08", account.tel},
                            {"b09", account.fax},
                            {"b10", account.address},
                            {"b11", account.description},
                            {"b12", displayName(*account.bank, account.number)},
                            {"b14", account.card},
                            {"b01", code}};
    Transaction transaction(m_db);
    if (inserting) {
        if (!sqlValue(m_db, u"SELECT 1 FROM BBankAccount WHERE BAcc01 = :p1"_s, {{"p1", code}})
                 .isNull())
            return message(u"کد حساب بانکي تکراري مي باشد"_s, "ed_code");
        sqlExec(m_db,
                u"INSERT INTO BBankAccount (BAcc01, BAcc02, BAcc03, BAcc04, BAcc05, BAcc06,"
                " BAcc07, BAcc08, BAcc09, BAcc10, BAcc11, BAcc12, BAcc14) VALUES (:b01, :b02,"
                " :b03, :b04, :b05, :b06, :b07, :b08, :b09, :b10, :b11, :b12, :b14)"_s,
                columns);
    } else {
        sqlExec(m_db,
                u"UPDATE BBankAccount SET BAcc02 = :b02, BAcc03 = :b03, BAcc04 = :b04,"
                " BAcc05 = :b05, BAcc06 = :b06, BAcc07 = :b07, BAcc08 = :b08, BAcc09 = :b09,"
                " BAcc10 = :b10, BAcc11 = :b11, BAcc12 = :b12, BAcc14 = :b14"
                " WHERE BAcc01 = :b01"_s,
                columns);
    }
    writeOpeningRow(m_db, PartyKind::BankAccount, code, account.amount);
    transaction.commit();
    return std::nullopt;
}

void BankAccountStore::remove(int code) const
{
    deleteOpeningRow(m_db, PartyKind::BankAccount, code);
    sqlExec(m_db, u"DELETE FROM BBankAccount WHERE BAcc01 = :p1"_s, {{"p1", code}});
}

TreasuryList BankAccountStore::search(const BankAccountFilter &filter)
{
    QStringList conditions{u"a.BAcc01 IS NOT NULL"_s};
    SqlParams values;
    // Numbers are matched by their digits as text, on either backend.
    const auto like = [&](const std::optional<QString> &text, const QString &column, bool number) {
        if (!text)
            return;
        const QString name = u"f"_s + QString::number(values.size());
        const QString subject = number ? u"CAST(%1 AS VARCHAR(20))"_s.arg(column) : column;
        conditions << u"%1 LIKE :%2"_s.arg(subject, name);
        values.append({name, u"%"_s + *text + u"%"_s});
    };
    like(filter.code, u"a.BAcc01"_s, true);
    like(filter.number, u"a.BAcc05"_s, false);
    if (filter.bank) {
        conditions << u"a.BAcc02 = :fbank"_s;
        values.append({u"fbank"_s, *filter.bank});
    }
    like(filter.holder, u"a.BAcc07"_s, false);
    like(filter.branch, u"a.BAcc03"_s, false);
    like(filter.branchCode, u"a.BAcc04"_s, true);
    like(filter.fax, u"a.BAcc09"_s, false);
    like(filter.tel, u"a.BAcc08"_s, false);
    like(filter.description, u"a.BAcc11"_s, false);
    return qry_bank_acc(conditions.join(u" AND "_s), values);
}
