/*
 * Builds pieces of SQL text that let a treasury report read its wording in the same statement that
 * reads the rows; nothing here runs a query. A caller puts ledgerBankJoin() into its FROM clause
 * and ledgerDescriptionSql() into its select list with the same two aliases, since the description
 * reads the bank through that join. The account name works the same way: ledgerAccountNameJoins()
 * and ledgerAccountNameSql() must be given the same kind expression and prefix. The functions
 * share no state, and aliases and column expressions are pasted in unescaped, so they must come
 * from code and not from input.
 */
#include "treasury/ledger_text.h"

#include "core/kinds.h"

using namespace Qt::StringLiterals;

namespace {

// A fixed text as an SQL literal; the texts hold no quote.
QString lit(const QString &text)
{
    // Q_ASSERT is compiled out of release builds, so this guards fixed texts during development
    // and does not escape input.
    Q_ASSERT(!text.contains(u'\''));
    return u"'"_s + text + u"'"_s;
}

// Turns an enum value into the decimal digits of its stored code, for pasting into SQL; a
// template, because document kinds, party kinds and account types all pass through it.
QString num(auto kind)
{
    return QString::number(kindCode(kind));
}

} // namespace

// A LEFT JOIN, so a row whose Mali11 matches no bank stays in the report with null bank columns.
// The leading blank lets the text be appended straight after a table name.
QString ledgerBankJoin(const QString &row, const QString &bank)
{
    return u" LEFT JOIN BBank "_s + bank + u" ON "_s + bank + u".Bank01 = "_s + row + u".Mali11"_s;
}

// The side is chosen while the text is built, not by the database, so a statement that shows both
// sides calls this twice.
QString ledgerDescriptionSql(const QString &row, const QString &bank, bool credit)
{
    // In standard SQL, joining null to a text with || gives null, so one empty column would
    // otherwise wipe out the whole description.
    const auto col = [&](const char *name) {
        return u"COALESCE("_s + row + u"."_s + QLatin1StringView(name) + u", '')"_s;
    };
    const auto side = [credit](const QString &creditText, const QString &debitText) {
        return lit(credit ? creditText : debitText);
    };
    const QString cheque = col("Mali08");
    const QString due = col("Mali09");
    const QString slip = col("Mali13");
    // The bank's name and the branch; the credit side's text carries a blank in front.
    // Empty without a bank, or when no bank has the row's code.
    const QString b = u"(CASE WHEN COALESCE("_s + row + u".Mali11, 0) > 0 AND "_s + bank +
                      u".Bank02 IS NOT NULL THEN "_s + lit(credit ? u" "_s : QString()) +
                      u" || "_s + bank + u".Bank02 || '  ' || "_s + col("Mali12") +
                      u" ELSE '' END)"_s;
    // A null flag counts as not electronic.
    const QString electronic = u"COALESCE("_s + row + u".Mali22, 0) = 1"_s;
    // Null, blanks and '1300/00/00' all count as no due date.
    const QString dueSet = u"TRIM("_s + due + u") NOT IN ('', '1300/00/00')"_s;
    const QString e = lit(u"(پرداخت الکترونيکي)"_s);
    // The text must already be an SQL expression: a literal, a || chain or a complete CASE ...
    // END.
    const auto when = [](auto kind, const QString &text) {
        return u" WHEN "_s + num(kind) + u" THEN "_s + text;
    };
    using K = DocumentKind;
    // The nested CASEs test the electronic flag first, then the due date, and fall back to the
    // slip number. For a bank-to-bank row with Mali22 = 1, Mali08 = '552' and a due date, the
    // first branch wins: the text shows 552 and the electronic note, but not the date.
    return u"(CASE COALESCE("_s + row + u".Mali21, 0)"_s +
           when(K::CashReceived, lit(u"دريافت وجه نقد"_s)) +
           when(K::ChequeReceived, lit(u"دريافت چک - شماره"_s) + u" || "_s + cheque + u" || "_s +
                                       side(u" بانک"_s, u" بانک "_s) + u" || "_s + b +
                                       u" || ' ' || "_s + due) +
           when(K::CardTerminalReceipt, lit(u"دريافت وجه نقد(پايانه فروشگاهي)- فيش شماره"_s) +
                                            u" || "_s + slip + u" || "_s + lit(u" بانک"_s) +
                                            u" || "_s + b) +
           when(K::TransferReceived,
                side(u"دريافت حواله - شماره فيش "_s, u"دريافت حواله - فيش شماره"_s) + u" || "_s +
                    slip + u" || "_s + lit(u" بانک "_s) + u" || "_s + b) +
           when(K::BankToBank,
                u"CASE WHEN "_s + electronic + u" THEN "_s +
                    side(u"واريزي از بانک(نقد)-شماره پيگيري"_s,
                         u"واريزي به بانک(نقد)-شماره پيگيري"_s) +
                    u" || "_s + cheque + u" || "_s + e + u" WHEN "_s + dueSet + u" THEN "_s +
                    side(u"واريزي از بانک(چک)- شماره"_s, u"واريزي به بانک(چک)- شماره"_s) +
                    u" || "_s + cheque + u" || ' ' || "_s + due + u" ELSE "_s +
                    side(u"واريزي از بانک(نقد)- شماره فيش "_s,
                         u"واريزي به بانک(نقد) - شماره فيش "_s) +
                    u" || "_s + slip + u" END"_s) +
           when(K::CashPaidToParty, lit(u"پرداخت وجه نقد - فيش شماره"_s) + u" || "_s + slip +
                                        u" || "_s + lit(u" بانک "_s) + u" || "_s + b) +
           when(K::CashPaidForExpense, lit(u"پرداخت وجه نقد - فيش شماره"_s) + u" || "_s + slip +
                                           u" || "_s + lit(u" بانک "_s) + u" || "_s + b) +
           when(K::CashBoxToBank,
                side(u"واريزي به بانک -شماره فيش"_s, u"واريزي از صندوق-فيش شماره"_s) + u" || "_s +
                    slip) +
           when(K::BankToCashBox,
                u"CASE WHEN "_s + electronic + u" THEN "_s +
                    side(u"پرداخت وجه نقد -شماره پيگيري"_s, u"دريافت وجه نقد -شماره پيگيري"_s) +
                    u" || "_s + cheque + u" || "_s + e + u" WHEN "_s + dueSet + u" THEN "_s +
                    side(u"پرداخت چک به صندوق - شماره"_s, u"وصول چک - شماره"_s) + u" || "_s +
                    cheque + u" || ' ' || "_s + due + u" ELSE "_s +
                    side(u"پرداخت وجه نقد - شماره فيش "_s, u"دريافت وجه نقد - شماره فيش "_s) +
                    u" || "_s + slip + u" END"_s) +
           when(K::ChequePaidToParty,
                u"CASE WHEN "_s + electronic + u" THEN "_s +
                    side(u"پرداخت وجه نقد - شماره پيگيري"_s, u"پرداخت وجه نقد - شماره پيگيري "_s) +
                    u" || "_s + cheque + u" || "_s + e + u" ELSE "_s +
                    lit(u"پرداخت چک - شماره"_s) + u" || "_s + cheque + u" || ' ' || "_s + due +
                    u" END"_s) +
           when(K::ChequePaidForExpense,
                lit(u"پرداخت چک - شماره"_s) + u" || "_s + cheque + u" || ' ' || "_s + due) +
           when(K::ReceivedChequePassedOn, lit(u"خرج چک - شماره"_s) + u" || "_s + cheque +
                                               u" || "_s + lit(u" بانک"_s) + u" || "_s + b +
                                               u" || ' ' || "_s + due) +
           u" ELSE '' END)"_s;
}

// The kind is tested inside each ON clause and not in a WHERE, so a row of another kind keeps its
// place and just gets nulls from that join. A code found twice in a joined table would double the
// report row.
QString ledgerAccountNameJoins(const QString &kind, const QString &code, const QString &prefix)
{
    using K = PartyKind;
    // The prefix goes on the alias here and must be repeated in the condition: prefix "d_" gives
    // "d_cb", used as "d_cb.Acct01".
    const auto join = [&](const QString &table, const QString &alias, const QString &on) {
        return u" LEFT JOIN "_s + table + u" "_s + prefix + alias + u" ON "_s + on;
    };
    // BAccount is joined twice, as cb and ex; Acct04 keeps cash boxes and expense headings with
    // the same code apart.
    return join(u"BAccount"_s, u"cb"_s,
                kind + u" = "_s + num(K::CashBox) + u" AND "_s + prefix + u"cb.Acct04 = "_s +
                    num(AccountType::CashBox) + u" AND "_s + prefix + u"cb.Acct01 = "_s + code) +
           join(u"BBankAccount"_s, u"ba"_s,
                kind + u" = "_s + num(K::BankAccount) + u" AND "_s + prefix + u"ba.BAcc01 = "_s +
                    code) +
           join(u"BCustomer"_s, u"cu"_s,
                kind + u" IN ("_s + num(K::Party) + u", "_s + num(K::Courier) + u") AND "_s +
                    prefix + u"cu.Cust01 = "_s + code) +
           join(u"BAccount"_s, u"ex"_s,
                kind + u" = "_s + num(K::ExpenseHeading) + u" AND "_s + prefix +
                    u"ex.Acct04 = "_s + num(AccountType::ExpenseHeading) + u" AND "_s + prefix +
                    u"ex.Acct01 = "_s + code);
}

QString ledgerAccountNameSql(const QString &kind, const QString &prefix)
{
    using K = PartyKind;
    const auto when = [](auto k, const QString &text) {
        return u" WHEN "_s + num(k) + u" THEN "_s + text;
    };
    // The CASE has no ELSE, so an unlisted kind gives null, as does a code that no join matched;
    // the outer COALESCE turns both into the empty text. Party and courier read the same cu join.
    return u"COALESCE(CASE "_s + kind + when(K::CashBox, prefix + u"cb.Acct02"_s) +
           when(K::BankAccount, prefix + u"ba.BAcc12"_s) +
           when(K::OpeningBalance, lit(u"تراز اوليه"_s)) +
           when(K::Party, prefix + u"cu.Cust02"_s) + when(K::Courier, prefix + u"cu.Cust02"_s) +
           when(K::ReceivedDocuments, lit(u"اسناد دريافتي"_s)) +
           when(K::ExpenseHeading, prefix + u"ex.Acct02"_s) +
           when(K::Payroll, lit(u"حقوق و دستمزد"_s)) + u" END, '')"_s;
}
