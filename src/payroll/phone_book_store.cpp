/*
 * Checks, writes, deletes and searches the entries of BPhoneBook on a connection the caller
 * supplies. A save is tested first and reaches the database only when nothing is missing;
 * inserting and editing then bind the same columns and differ in where the code comes from. A
 * refusal is returned as a value, not thrown, so the caller must look at it before it uses the
 * code. The search is only put together here, as text with its parameters, and the caller runs it.
 */
#include "payroll/phone_book_store.h"

#include "core/db/list_query.h"

#include "core/db/numbering.h"
#include "core/db/row_change.h"
#include "core/db/transaction.h"

using namespace Qt::StringLiterals;

namespace {

// Binds what the INSERT and the UPDATE have in common; each adds its own code. The telephones and
// mobiles are trimmed just as savePhoneEntry trims them for its test, while the name and the fax
// are stored as typed.
SqlParams entryColumns(const PhoneEntry &e)
{
    return {{"name", e.name},
            {"grp", e.group},
            {"phone1", e.phone1.trimmed()},
            {"phone2", e.phone2.trimmed()},
            {"mobile1", e.mobile1.trimmed()},
            {"mobile2", e.mobile2.trimmed()},
            {"address", e.address},
            {"email", e.email},
            {"website", e.website},
            {"fax", e.fax},
            {"birthday", e.birthday}};
}

// The proposal and the save share this one series, so both count on the same column.
NumberSeries phoneBookSeries()
{
    return NumberSeries::codes(u"BPhoneBook"_s, u"Phone01"_s);
}

} // namespace

// Nothing is reserved by asking: if another station saves first, the entry ends up under a
// different code.
int nextPhoneCode(const QSqlDatabase &db)
{
    return int(proposeNumber(db, phoneBookSeries()));
}

// The checks stop at the first failure, so the user is told of one thing at a time. The last text
// of each refusal is the object name of a box on Tfr_phonebook, so renaming a box there means
// changing it here too.
PhoneEntrySave savePhoneEntry(const QSqlDatabase &db, const PhoneEntry &entry, FormMode mode)
{
    PhoneEntrySave saved;
    if (entry.name.trimmed().isEmpty()) {
        saved.refusal =
            Refusal{u"پيام"_s, u"لطفا نام و نام خانوادگي را وارد نمائيد"_s, u"ed_name"_s};
        return saved;
    }
    if (entry.group.isNull()) {
        saved.refusal = Refusal{u"پيام"_s, u"لطفا نام گروه را انتخاب نمائيد"_s, u"cmb_group"_s};
        return saved;
    }
    if (entry.phone1.trimmed().isEmpty() && entry.phone2.trimmed().isEmpty() &&
        entry.mobile1.trimmed().isEmpty() && entry.mobile2.trimmed().isEmpty()) {
        saved.refusal = Refusal{u"پيام"_s, u"حداقل يک شماره تلفن بايد وارد کنيد"_s, u"ed_tel1"_s};
        return saved;
    }
    const SqlParams columns = entryColumns(entry);
    if (mode == FormMode::Insert) {
        // The block may run again under a new number when another station took the first one. It
        // therefore copies the columns on each run; appending to the shared list would leave two
        // values for the code.
        saveUnderFreshNumber(db, {phoneBookSeries()}, [&](Numbers &numbers) {
            saved.code = int(numbers.next(phoneBookSeries()));
            SqlParams params = columns;
            params.append({"code", saved.code});
            sqlExec(db,
                    u"INSERT INTO BPhoneBook (Phone01, Phone02, Phone04, Phone05, Phone06,"
                    " Phone07, Phone08, Phone09, Phone10, Phone11, Phone12, Phone13)"
                    " VALUES (:code, :name, :grp, :phone1, :phone2, :mobile1, :mobile2,"
                    " :address, :email, :website, :fax, :birthday)"_s,
                    params);
        });
        return saved;
    }
    SqlParams params = columns;
    params.append({"code", entry.code});
    Transaction t(db);
    sqlEditRow(db,
               u"UPDATE BPhoneBook SET Phone02 = :name, Phone04 = :grp, Phone05 = :phone1,"
               " Phone06 = :phone2, Phone07 = :mobile1, Phone08 = :mobile2, Phone09 = :address,"
               " Phone10 = :email, Phone11 = :website, Phone12 = :fax, Phone13 = :birthday"
               " WHERE Phone01 = :code"_s,
               params);
    t.commit();
    saved.code = entry.code;
    return saved;
}

// False means that no row had this code, for example because another station had already deleted
// it.
bool deletePhoneEntry(const QSqlDatabase &db, int code)
{
    return rowsTouched(
               sqlExec(db, u"DELETE FROM BPhoneBook WHERE Phone01 = :p1"_s, {{"p1", code}})) > 0;
}

PhoneBookQuery phoneBookQuery(const PhoneSearch &search)
{
    ListQuery q;
    // The outer join keeps an entry whose group has no row. The WHERE is already open, so any
    // number of filters can follow it, including none.
    q.sql = u"SELECT * FROM BPhoneBook"
            " LEFT OUTER JOIN BCustomerGroup ON BCustomerGroup.CustG01 = BPhoneBook.Phone04"
            " WHERE Phone01 IS NOT NULL"_s;
    const auto like = [&q](const QString &column, const std::optional<QString> &text) {
        if (text)
            q.addContains(column, *text);
    };
    // The code is a number: it is matched through its text on both backends.
    if (search.code)
        q.addContainsDigits(u"CAST(Phone01 AS VARCHAR(20))"_s, *search.code);
    like(u"Phone02"_s, search.name);
    if (search.group)
        q.addEqual(u"Phone04"_s, *search.group);
    like(u"Phone05"_s, search.phone);
    like(u"Phone07"_s, search.mobile);
    // The order goes on last, because the filters above still extend the WHERE clause.
    q.sql += u" ORDER BY Phone01"_s;
    return {q.sql, q.params};
}
