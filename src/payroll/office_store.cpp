#include "payroll/office_store.h"

#include "core/amounts.h"
#include "core/date_range.h"
#include "core/dates.h"
#include "core/db/query.h"
#include "core/db/transaction.h"

using namespace Qt::StringLiterals;

Refusable saveNote(const QSqlDatabase &db, const QString &reminder, const QString &text, int user)
{
    const QString due = reminder.trimmed();
    if (due.isEmpty() || due == EmptyDate)
        return Refusal{u"پيام"_s, u"تاريخ يادآوري را انتخاب نمائيد"_s, u"ed_date"_s};
    if (text.isEmpty())
        return Refusal{u"پيام"_s, u"متن يادآوري را وارد نمائيد"_s, u"mm_note"_s};
    Transaction t(db);
    sqlExec(db,
            u"INSERT INTO BNoteBook (Note02, Note03, Note04, Note05)"
            " VALUES (:p1, :p2, :p3, :p4)"_s,
            {{"p1", JalaliToday()}, {"p2", due}, {"p3", text}, {"p4", user}});
    t.commit();
    return std::nullopt;
}

int smsCharacterCount(const QString &text)
{
    return int(text.size() + text.count(u'\n'));
}

bool sendsBalance(bool asked, const QString &text)
{
    return asked && LastPos(text, u'*') > 0;
}
