#include "payroll/office_store.h"

#include "core/amounts.h"
#include "core/date_range.h"
#include "core/dates.h"
#include "core/db/query.h"
#include "core/db/transaction.h"

#include <QSqlQuery>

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

namespace {

Refusal scheduleRefusal(const QString &text)
{
    return Refusal{u"پيام"_s, text, {}};
}

// The due date first, then what the recipient's line needs, then the text.
Refusable scheduleChecks(const ScheduleTerms &terms, bool chosen, const QString &notChosen)
{
    const QString due = terms.due.trimmed();
    if (due.isEmpty() || due == EmptyDate)
        return scheduleRefusal(u"لطفا تاريخ زمانبندي را وارد نمائيد"_s);
    if (!chosen)
        return scheduleRefusal(notChosen);
    if (terms.text.isEmpty())
        return scheduleRefusal(u"لطفا متن پيام را وارد نمائيد"_s);
    return std::nullopt;
}

void insertSchedule(const QSqlDatabase &db, const ScheduleTerms &terms, bool balance,
                    const QString &number, const QVariant &recipient)
{
    sqlExec(db,
            u"INSERT INTO BScheduleSMS (Sch02, Sch03, Sch04, Sch05, Sch06, Sch07, Sch08, Sch09)"
            " VALUES (:p1, :p2, :p3, :p4, :p5, 0, :p6, :p7)"_s,
            {{"p1", terms.registered},
             {"p2", terms.due.trimmed()},
             {"p3", number},
             {"p4", terms.text},
             {"p5", terms.flash ? 1 : 0},
             {"p6", recipient},
             {"p7", balance ? 1 : 0}});
}

// The entry's first mobile, else its second; empty when it has neither.
QString mobileOf(const QSqlQuery &entry)
{
    const QString first = entry.value(u"Phone07"_s).toString().trimmed();
    return first.isEmpty() ? entry.value(u"Phone08"_s).toString().trimmed() : first;
}

} // namespace

ScheduleSave scheduleForNumber(const QSqlDatabase &db, const ScheduleTerms &terms,
                               const QVariant &entry, const QString &number)
{
    ScheduleSave saved;
    saved.refusal = scheduleChecks(terms, !entry.isNull(), u"لطفا شماره مورد نظر را وارد کنيد"_s);
    if (saved.refusal)
        return saved;
    if (number.trimmed().isEmpty()) {
        saved.refusal = scheduleRefusal(u"براي طرف حساب شماره اي تعريف نشده است"_s);
        return saved;
    }
    saved.balance = sendsBalance(terms.balance, terms.text);
    Transaction t(db);
    insertSchedule(db, terms, saved.balance, number.trimmed(), entry);
    t.commit();
    saved.written = 1;
    return saved;
}

ScheduleSave scheduleForGroup(const QSqlDatabase &db, const ScheduleTerms &terms,
                              const QVariant &group)
{
    ScheduleSave saved;
    saved.refusal =
        scheduleChecks(terms, !group.isNull(), u"لطفا گروه مورد نظر را انتخاب نمائيد"_s);
    if (saved.refusal)
        return saved;
    saved.balance = sendsBalance(terms.balance, terms.text);
    Transaction t(db);
    QSqlQuery entries = sqlExec(
        db, u"SELECT * FROM BPhoneBook WHERE Phone04 = :p1 ORDER BY Phone01"_s, {{"p1", group}});
    while (entries.next()) {
        const QString mobile = mobileOf(entries);
        if (mobile.isEmpty()) {
            ++saved.skipped;
            continue;
        }
        insertSchedule(db, terms, saved.balance, mobile,
                       entries.value(u"Phone03"_s).isNull() ? QVariant(0)
                                                            : entries.value(u"Phone03"_s));
        ++saved.written;
    }
    t.commit();
    return saved;
}

ScheduleSave scheduleForEntry(const QSqlDatabase &db, const ScheduleTerms &terms,
                              const QVariant &entry)
{
    ScheduleSave saved;
    saved.refusal =
        scheduleChecks(terms, !entry.isNull(), u"لطفا نام طرف حساب را انتخاب نمائيد "_s);
    if (saved.refusal)
        return saved;
    saved.balance = sendsBalance(terms.balance, terms.text);
    Transaction t(db);
    QSqlQuery found =
        sqlExec(db, u"SELECT * FROM BPhoneBook WHERE Phone01 = :p1"_s, {{"p1", entry}});
    const QString mobile = found.next() ? mobileOf(found) : QString();
    if (mobile.isEmpty()) {
        saved.refusal = scheduleRefusal(u"شماره موبايل براي طرف حساب تعريف نشده است"_s);
        return saved;
    }
    insertSchedule(db, terms, saved.balance, mobile,
                   found.value(u"Phone03"_s).isNull() ? QVariant(0) : found.value(u"Phone03"_s));
    t.commit();
    saved.written = 1;
    return saved;
}
