/*
 * Holds the queries and rules behind the notes, the message drafts and the message schedule, with
 * no form code in it. Saves check their input first and hand a failed check back as a Refusal for
 * the caller to show. Inserts and edits run in a transaction or under the numbering helper, while
 * deletes are single statements that report whether a row went. List functions only build SQL with
 * its parameters, and the caller runs it. The three schedule functions share the same checks,
 * balance rule and insert, and differ in how they find the recipients.
 */
#include "payroll/office_store.h"

#include "core/amounts.h"
#include "core/date_range.h"
#include "core/dates.h"
#include "core/db/numbering.h"
#include "core/db/query.h"
#include "core/db/row_change.h"
#include "core/db/transaction.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

Refusable saveNote(const QSqlDatabase &db, const QString &reminder, const QString &text, int user)
{
    const QString due = reminder.trimmed();
    // A date box left blank can give either an empty string or the EmptyDate pattern, so both
    // count as no date. The third part of the refusal names the box at fault.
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

ListQuery noteListQuery(bool period, const QString &from, const QString &to)
{
    // The condition on the key gives the query a WHERE from the start, so the period can be added
    // or left out without changing the rest. No order is set, so the row order is up to the
    // database.
    ListQuery q{u"SELECT * FROM BNoteBook WHERE Note01 IS NOT NULL"_s, {}};
    if (period)
        q.addPeriod(u"Note03"_s, from, to);
    return q;
}

void updateNoteText(const QSqlDatabase &db, int note, const QString &text)
{
    Transaction t(db);
    sqlEditRow(db, u"UPDATE BNoteBook SET Note04 = :p1 WHERE Note01 = :p2"_s,
               {{"p1", text}, {"p2", note}});
    t.commit();
}

bool deleteNote(const QSqlDatabase &db, int note)
{
    // False means no row had this key, for instance because the note was already deleted
    // elsewhere.
    return rowsTouched(
               sqlExec(db, u"DELETE FROM BNoteBook WHERE Note01 = :p1"_s, {{"p1", note}})) > 0;
}

int nextDraftCode(const QSqlDatabase &db)
{
    // Nothing is reserved by this call. Another user may take the number before the save, so
    // saveDraft draws a fresh one.
    return int(proposeNumber(db, NumberSeries::codes(u"BDraftSMS"_s, u"Draft01"_s)));
}

DraftSave saveDraft(const QSqlDatabase &db, int code, const QString &text, FormMode mode)
{
    DraftSave saved;
    if (text.isEmpty()) {
        saved.refusal = Refusal{u"پيام"_s, u"لطفا متن پيش نويس را وارد نمائيد"_s, u"mm_text"_s};
        return saved;
    }
    // A new draft ignores `code` and takes its number inside the callback, so the row and the
    // returned code agree. An edit keeps the code it was given and changes the text only.
    if (mode == FormMode::Insert) {
        const NumberSeries drafts = NumberSeries::codes(u"BDraftSMS"_s, u"Draft01"_s);
        saveUnderFreshNumber(db, {drafts}, [&](Numbers &numbers) {
            saved.code = int(numbers.next(drafts));
            sqlExec(db, u"INSERT INTO BDraftSMS (Draft01, Draft02) VALUES (:p1, :p2)"_s,
                    {{"p1", saved.code}, {"p2", text}});
        });
        return saved;
    }
    Transaction t(db);
    sqlEditRow(db, u"UPDATE BDraftSMS SET Draft02 = :p1 WHERE Draft01 = :p2"_s,
               {{"p1", text}, {"p2", code}});
    t.commit();
    saved.code = code;
    return saved;
}

bool deleteDraft(const QSqlDatabase &db, int code)
{
    return rowsTouched(
               sqlExec(db, u"DELETE FROM BDraftSMS WHERE Draft01 = :p1"_s, {{"p1", code}})) > 0;
}

ListQuery draftsHolding(const QString &text)
{
    ListQuery q{u"SELECT * FROM BDraftSMS WHERE Draft01 IS NOT NULL"_s, {}};
    q.addContains(u"Draft02"_s, text);
    q.sql += u" ORDER BY Draft01"_s;
    return q;
}

ListQuery draftsCodedFrom(const QString &digits)
{
    ListQuery q{u"SELECT * FROM BDraftSMS WHERE Draft01 IS NOT NULL"_s, {}};
    // The code is a number: its text is matched, the same way on both backends.
    if (!digits.isEmpty())
        q.sql += u" AND CAST(Draft01 AS VARCHAR(20)) LIKE "_s + q.bind(digits + u"%"_s);
    // Typing 1 binds the pattern "1%" and finds 1, 10, 12 and 105 but not 21. The sort is on the
    // number itself, so 12 comes before 105, which a sort on the text would reverse. Empty input
    // lists every draft.
    q.sql += u" ORDER BY Draft01"_s;
    return q;
}

int smsCharacterCount(const QString &text)
{
    // A line break counts as two characters: "ab", a break and "cd" have size 5 and give 6.
    // QString::size counts UTF-16 units, so a character outside the basic plane, such as most
    // emoji, also counts as two.
    return int(text.size() + text.count(u'\n'));
}

bool sendsBalance(bool asked, const QString &text)
{
    // The tick alone is not enough. The result goes into Sch09 and back to the form, so the row
    // and the check box agree.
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
    // The first failed check decides the message: with both the date and the text missing, only
    // the date is reported.
    const QString due = terms.due.trimmed();
    if (due.isEmpty() || due == EmptyDate)
        return scheduleRefusal(u"لطفا تاريخ زمانبندي را وارد نمائيد"_s);
    if (!chosen)
        return scheduleRefusal(notChosen);
    if (terms.text.isEmpty())
        return scheduleRefusal(u"لطفا متن پيام را وارد نمائيد"_s);
    return std::nullopt;
}

// Writes one row and gives its Sch01.
qint64 insertSchedule(const QSqlDatabase &db, const ScheduleTerms &terms, bool balance,
                      const QString &number, const QVariant &recipient)
{
    // RETURNING hands back the new key from the insert itself, so no second query has to look for
    // it. The callers open the transaction, which lets a group's rows be committed together.
    return sqlValue(
               db,
               u"INSERT INTO BScheduleSMS (Sch02, Sch03, Sch04, Sch05, Sch06, Sch07, Sch08, Sch09)"
               " VALUES (:p1, :p2, :p3, :p4, :p5, 0, :p6, :p7) RETURNING Sch01"_s,
               {{"p1", terms.registered},
                {"p2", terms.due.trimmed()},
                {"p3", number},
                {"p4", terms.text},
                {"p5", terms.flash ? 1 : 0},
                {"p6", recipient},
                {"p7", balance ? 1 : 0}})
        .toLongLong();
}

// The entry's first mobile, else its second; empty when it has neither.
QString mobileOf(const QSqlQuery &entry)
{
    // Trimming comes before the test, so a Phone07 holding only spaces falls through to Phone08.
    // The query must already stand on a row.
    const QString first = entry.value(u"Phone07"_s).toString().trimmed();
    return first.isEmpty() ? entry.value(u"Phone08"_s).toString().trimmed() : first;
}

} // namespace

QString entryMobile(const QSqlDatabase &db, const QVariant &entry)
{
    QSqlQuery found =
        sqlExec(db, u"SELECT * FROM BPhoneBook WHERE Phone01 = :p1"_s, {{"p1", entry}});
    // An unknown entry and an entry without a mobile both give an empty string.
    return found.next() ? mobileOf(found) : QString();
}

ScheduleSave scheduleForNumber(const QSqlDatabase &db, const ScheduleTerms &terms,
                               const QVariant &entry, const QString &number)
{
    ScheduleSave saved;
    saved.refusal = scheduleChecks(terms, !entry.isNull(), u"لطفا شماره مورد نظر را وارد کنيد"_s);
    if (saved.refusal)
        return saved;
    // The number comes from the caller and is not read again from the phone book, so a number
    // changed by hand is the one stored.
    if (number.trimmed().isEmpty()) {
        saved.refusal = scheduleRefusal(u"براي طرف حساب شماره اي تعريف نشده است"_s);
        return saved;
    }
    saved.balance = sendsBalance(terms.balance, terms.text);
    Transaction t(db);
    saved.row = insertSchedule(db, terms, saved.balance, number.trimmed(), entry);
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
    // One transaction covers the whole group, so its rows are committed together after the last
    // entry.
    Transaction t(db);
    QSqlQuery entries = sqlExec(
        db, u"SELECT * FROM BPhoneBook WHERE Phone04 = :p1 ORDER BY Phone01"_s, {{"p1", group}});
    while (entries.next()) {
        const QString mobile = mobileOf(entries);
        // An entry without a mobile is counted and passed over and does not stop the rest. At the
        // end `written` plus `skipped` equals the number of entries in the group.
        if (mobile.isEmpty()) {
            ++saved.skipped;
            continue;
        }
        // `row` is overwritten on each pass and ends as the key of the last row written. A null
        // Phone03 is stored as 0.
        saved.row = insertSchedule(
            db, terms, saved.balance, mobile,
            entries.value(u"Phone03"_s).isNull() ? QVariant(0) : entries.value(u"Phone03"_s));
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
    // Covers both an entry with no mobile and one deleted since the form's list was filled.
    // Nothing has been written yet, so returning without a commit loses nothing.
    if (mobile.isEmpty()) {
        saved.refusal = scheduleRefusal(u"شماره موبايل براي طرف حساب تعريف نشده است"_s);
        return saved;
    }
    // `found` still stands on the entry here, because a failed next() would have left the mobile
    // empty and returned above.
    saved.row = insertSchedule(db, terms, saved.balance, mobile,
                               found.value(u"Phone03"_s).isNull() ? QVariant(0)
                                                                  : found.value(u"Phone03"_s));
    t.commit();
    saved.written = 1;
    return saved;
}

ListQuery scheduleListQuery(const QString &from, const QString &to)
{
    ListQuery q{u"SELECT * FROM BScheduleSMS WHERE Sch01 IS NOT NULL"_s, {}};
    // The period applies to Sch03, the due date, and not to the registration date in Sch02. Unlike
    // the notes list, it is always added.
    q.addPeriod(u"Sch03"_s, from, to);
    return q;
}

bool deleteSchedule(const QSqlDatabase &db, qint64 row)
{
    return rowsTouched(
               sqlExec(db, u"DELETE FROM BScheduleSMS WHERE Sch01 = :p1"_s, {{"p1", row}})) > 0;
}
