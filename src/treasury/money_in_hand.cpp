#include "treasury/money_in_hand.h"

#include "core/db/row_change.h"
#include "core/kind_words.h"
#include "core/kinds.h"
#include "treasury/cheque_cycle.h"

#include <QSqlDatabase>
#include <QVariantList>

using namespace Qt::StringLiterals;

namespace CardReceipts {

QString notCollected()
{
    // Null-safe, so that the condition and its negation pick every row between them.
    // The collection day alone tells the command's collection from a receipt born
    // collected on a terminal that settles at once.
    return u"NOT (COALESCE(Mali21, 0) = %1 AND COALESCE(Mali15, '') <> '')"_s.arg(
        QString::number(kindCode(DocumentKind::CardTerminalReceipt)));
}

QString refusalText(const QString &voucher, int state, bool deleting)
{
    return u"شماره فيش : "_s + voucher.trimmed() + u"\nموقعيت فيش : "_s +
           codeWord(CodeColumn::ChequeState, state) + u"\n"_s +
           (deleting ? u"اجازه حذف نداريد"_s : u"اجازه ويرايش نداريد"_s);
}

} // namespace CardReceipts

namespace MoneyInHand {

QString condition()
{
    return u"(%1) AND %2"_s.arg(ReceivedCheques::notMovedOn(), CardReceipts::notCollected());
}

void refuseMovedOn(const QSqlDatabase &db, const QString &where, const SqlParams &params,
                   bool deleting)
{
    ReceivedCheques::refuseMovedOn(db, where, params, deleting);
    const QString sql = u"SELECT Mali13 FROM BMali WHERE (%1) AND NOT %2 ORDER BY Mali01"_s.arg(
        where, CardReceipts::notCollected());
    const QVariantList card = sqlRow(db, sql, params);
    if (card.isEmpty())
        return;
    throw RowGone(deleting ? RowGone::Delete : RowGone::Edit, sql,
                  CardReceipts::refusalText(card.at(0).toString(),
                                            kindCode(ChequeState::Collected), deleting));
}

} // namespace MoneyInHand
