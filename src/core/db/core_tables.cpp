// The tables of the application core: users and rights, the menu codes, the
// settings row, printers, fiscal years, backups, delivery routes, help pages, the
// activity audit and the error log, with the rows a new database starts with.

#include "core/db/schema.h"
#include "core/register.h"

#include "core/dates.h"
#include "core/db/query.h"
#include "core/kinds.h"

#include <QSqlDatabase>

// Declared ahead of the unnamed namespace, because a declaration inside it would name a function
// local to this file and the linker would not join it to its definition. registerCoreTables()
// hands it to BShortcut as that table's fill.
void insertHelpPages(const QSqlDatabase &db);

namespace {

// One row of BMenu before it is written. menuRows() sets the fields by position, so reordering
// them here means reordering the values in every line of its list; the two leading integers would
// swap without a compiler error.
struct MenuRow {
    // Stored in Menu01, the primary key. It is a plain integer and not an identity column, so the
    // number written in the list is the one a new database holds.
    int id;
    // Stored in Menu02, which is declared unique: two entries with the same code would make the
    // insert fail while the database is being filled.
    int code;
    int kind; // 1 data-entry forms, 2 reports, 3 features
    // Stored in Menu04, which is declared with a length of 150.
    QString title;
};

// Every gated menu code, with the title the rights form shows.
QList<MenuRow> menuRows()
{
    // In each row the code is the id plus 99: id 1 has code 100, id 79 has code 178. The kinds do
    // not form unbroken ranges: ids 70 to 77 are reports that follow the features, 78 is a feature
    // again and 79 a data-entry form. Code that wants one kind must therefore select by Menu03 and
    // not by a range of codes. A new entry needs an id and a code that no other row uses.
    return {
        {1, 100, 1, QStringLiteral("تعريف هزينه")},
        {2, 101, 1, QStringLiteral("تعريف صندوق")},
        {3, 102, 1, QStringLiteral("تعريف مدل هاي فروش")},
        {4, 103, 1, QStringLiteral("تعريف بانک")},
        {5, 104, 1, QStringLiteral("تعريف حساب هاي بانکي")},
        {6, 105, 1, QStringLiteral("تعريف دسته چک")},
        {7, 106, 1, QStringLiteral("تعريف محل ميز ها")},
        {8, 107, 1, QStringLiteral("دسته بندي ميز ها")},
        {9, 108, 1, QStringLiteral("تعريف گروه مشتريان")},
        {10, 109, 1, QStringLiteral("تعريف مشتريان")},
        {11, 110, 1, QStringLiteral("تعريف پايانه فروشگاهي")},
        {12, 111, 1, QStringLiteral("تعريف واحد")},
        {13, 112, 1, QStringLiteral("تعريف انبار")},
        {14, 113, 1, QStringLiteral("گروه بندي غذايي")},
        {15, 114, 1, QStringLiteral("مواد اوليه")},
        {16, 115, 1, QStringLiteral("تعريف منو غذا")},
        {17, 116, 1, QStringLiteral("دريافت (نقد) - طرف حساب")},
        {18, 117, 1, QStringLiteral("دريافت (چک) - طرف حساب")},
        {19, 118, 1, QStringLiteral("دريافت (چک) - حساب بانکي")},
        {20, 119, 1, QStringLiteral("دريافت - پايانه فروشگاهي")},
        {21, 120, 1, QStringLiteral("دريافت - حواله از طرف حساب")},
        {22, 121, 1, QStringLiteral("پرداخت (نقد) - طرف حساب")},
        {23, 122, 1, QStringLiteral("پرداخت (نقد) - هزينه")},
        {24, 123, 1, QStringLiteral("پرداخت (چک) - طرف حساب / پرداخت اينترنتي")},
        {25, 124, 1, QStringLiteral("پرداخت (چک) - هزينه / پرداخت اينترنتي")},
        {26, 125, 1, QStringLiteral("بانک به صندوق")},
        {27, 126, 1, QStringLiteral("صندوق به بانک")},
        {28, 127, 1, QStringLiteral("اعلام وصول چک")},
        {29, 128, 1, QStringLiteral("خرج اسناد بانکي(واگذاري چک)")},
        {30, 129, 1, QStringLiteral("عودت از به حساب خواباندن چک")},
        {31, 130, 1, QStringLiteral("عودت از حالت برگشتي")},
        {32, 131, 1, QStringLiteral("عودت از حالت وصول")},
        {33, 132, 1, QStringLiteral("فاکتور خريد")},
        {34, 133, 1, QStringLiteral("فاکتور خريد - ثبت")},
        {35, 134, 1, QStringLiteral("فاکتور فروش")},
        {36, 135, 1, QStringLiteral("فاکتور فروش - ثبت")},
        {37, 136, 1, QStringLiteral("فاکتور فروش - صفحه لمسي")},
        {38, 137, 1, QStringLiteral("تعريف محل کار")},
        {39, 138, 1, QStringLiteral("تعريف اطلاعات پايه حقوقي")},
        {40, 139, 1, QStringLiteral("اطلاعات حقوقي کارمندان")},
        {41, 140, 2, QStringLiteral("ليست بدهکاران")},
        {42, 141, 2, QStringLiteral("ليست بستانکاران")},
        {43, 142, 2, QStringLiteral("ليست مشتريان بي حساب")},
        {44, 143, 2, QStringLiteral("دفتر معين طرف حساب")},
        {45, 144, 2, QStringLiteral("درباره طرف حساب")},
        {46, 145, 2, QStringLiteral("گزارش دسته چک ها")},
        {47, 146, 2, QStringLiteral("گزارش چک هاي دريافتي")},
        {48, 147, 2, QStringLiteral("گزارش چک هاي پرداختي")},
        {49, 148, 2, QStringLiteral("ريز عملکرد صندوق")},
        {50, 149, 2, QStringLiteral("گزارش حساب هاي بانکي")},
        {51, 150, 2, QStringLiteral("گزارش هزينه ها")},
        {52, 151, 2, QStringLiteral("ليست منو هايي غذايي")},
        {53, 152, 2, QStringLiteral("گزارش موجودي مواد اوليه")},
        {54, 153, 2, QStringLiteral("گزارش فروش روزانه")},
        {55, 154, 2, QStringLiteral("گزارش تخفيفات فاکتور ها")},
        {56, 155, 2, QStringLiteral("گزارش اضافات و کسورات فاکتور ها")},
        {57, 156, 2, QStringLiteral("گزارش اطلاعات تسويه فاکتور ها")},
        {58, 157, 2, QStringLiteral("گزارش فاکتورهاي ارسالي با پيک")},
        {59, 158, 2, QStringLiteral("گزارش اطلاعات تسويه فاکتور ها با پيک")},
        {60, 159, 2, QStringLiteral("اطلاعات کلي از فروش غذا")},
        {61, 160, 2, QStringLiteral("گزارش مشتريان و سفارشات")},
        {62, 161, 3, QStringLiteral("دفترچه تلفن")},
        {63, 162, 3, QStringLiteral("يادداشت هاي روزانه")},
        {64, 163, 3, QStringLiteral("ليست يادداشت هاي روزانه")},
        {65, 164, 3, QStringLiteral("تعريف سال مالي")},
        {66, 165, 3, QStringLiteral("تغيير سال مالي")},
        {67, 166, 3, QStringLiteral("تهيه نسخه پشتيبان")},
        {68, 167, 3, QStringLiteral("تنظيمات کلي")},
        {69, 168, 3, QStringLiteral("تنطيمات پرينتر")},
        {70, 169, 2, QStringLiteral("نمودار فروش روزانه غذا ها")},
        {71, 170, 2, QStringLiteral("نمودار فروش غذا در يک بازه زماني")},
        {72, 171, 2, QStringLiteral("نمودار دريافتي هاي صندوق از فاکتورها")},
        {73, 172, 2, QStringLiteral("نمودار دريافتي هاي صندوق از فاکتورها در يک بازه زماني")},
        {74, 173, 2, QStringLiteral("نمودار تعداد ارسال فاکتور با پيک")},
        {75, 174, 2, QStringLiteral("نمودار اطلاعات فروش کلي غذا")},
        {76, 175, 2, QStringLiteral("نمودار فروش تعدادي صندوقدار ها")},
        {77, 176, 2, QStringLiteral("نمودار فروش ريالي صندوقدار ها")},
        {78, 177, 3, QStringLiteral("نمايش اطلاعات کلي")},
        {79, 178, 1, QStringLiteral("فاکتور برگشت از فروش")},
    };
}

// The fill of BMenu. It inserts without looking for rows already there, so it suits only an empty
// table: a second run would collide with the primary key on the first row.
void insertMenuRows(const QSqlDatabase &db)
{
    // The statement is built once, before the loop, and run again with new values for each row, so
    // its text stays the same for all 79 inserts.
    SqlStatement insert(db, QStringLiteral("INSERT INTO BMenu (Menu01, Menu02, Menu03, Menu04)"
                                           " VALUES (:p1, :p2, :p3, :p4)"));
    // The values are bound by name, so the names here must match the placeholders above. Binding
    // also keeps the Persian titles out of the SQL text, where they would need quoting.
    for (const MenuRow &row : menuRows())
        insert.exec({{"p1", row.id}, {"p2", row.code}, {"p3", row.kind}, {"p4", row.title}});
}

// The one settings row of a new database: every switch off (the first-run form
// has not run yet) except printing the invoice's number, date and time, every
// choice on its first item, and the colours of the first theme.
void insertSettingsRow(const QSqlDatabase &db)
{
    // The column list comes from the registered definition, so this relies on BTanzimat being
    // registered under exactly this name; registerCoreTables() does that and passes this function
    // as the table's fill. Columns that are not set below, such as the identity Tanz01 and the
    // names and texts, are left out of the INSERT and get what the database gives an omitted
    // column.
    const TableDef *table = registeredTable(QStringLiteral("BTanzimat"));
    QStringList columns;
    SqlParams values;
    // Appends to both lists in one step, so that the column at a position always belongs to the
    // value at the same position. The name is made from the size before the append, which makes
    // the first value p0 and the second p1. Calling it twice for one column would name that column
    // twice in the INSERT, which both databases refuse or mishandle, so the groups below must not
    // overlap.
    auto set = [&](const QString &column, const QVariant &value) {
        columns.append(column);
        values.append({QStringLiteral("p%1").arg(values.size()), value});
    };
    // The three switches that start at 1. They are looked up by name in the loop below, so each
    // must be declared Boolean in BTanzimat; a column of another type listed here would be passed
    // over.
    const QStringList on{QStringLiteral("Tanz39"), QStringLiteral("Tanz40"),
                         QStringLiteral("Tanz41")};
    // Going through the declared columns means that a Boolean column added to BTanzimat starts at
    // 0 with no change here. As declared now there are 17 of them, 14 set to 0 and 3 to 1. With
    // the 7 choices and the 3 texts that follow, the row sets 27 columns, named p0 to p26.
    for (const ColumnDef &c : table->columns())
        if (c.type == ColumnType::Boolean)
            set(c.name, on.contains(c.name) ? 1 : 0);
    // These hold a number although they are choices: Tanz25 and Tanz26 are int16, Tanz58 is int32
    // and the other four are real. The Boolean loop does not reach them, so they are listed by
    // name, and none is set twice.
    for (const char *choice :
         {"Tanz25", "Tanz26", "Tanz27", "Tanz28", "Tanz57", "Tanz58", "Tanz59"})
        set(QLatin1String(choice), 0);
    set(QStringLiteral("Tanz17"), QStringLiteral("Fa"));
    set(QStringLiteral("Tanz19"), QStringLiteral("$00DBA079"));
    set(QStringLiteral("Tanz20"), QStringLiteral("$00985629"));
    QStringList holders;
    for (const SqlParam &v : values)
        holders.append(v.name);
    sqlExec(db,
            QStringLiteral("INSERT INTO BTanzimat (%1) VALUES (%2)")
                .arg(columns.join(QStringLiteral(", ")), holders.join(QStringLiteral(", "))),
            values);
}

// A new database holds the year it was made in, as the default year.
void insertYearRow(const QSqlDatabase &db)
{
    // The year is taken from the first four characters of today's Jalali date. If those were not a
    // number, toInt() would return 0 and the row would be made for year 0.
    const int year = JalaliToday().left(4).toInt();
    // The literal ends in a space so that the number stands apart from the words: for 1393 the row
    // is 1393, "سال مالي 1393" and 1. The year serves as the key and is also written into the
    // title, so both come from the same variable.
    sqlExec(db, QStringLiteral("INSERT INTO BYear (Year01, Year02, Year03) VALUES (:p1, :p2, 1)"),
            {{"p1", year}, {"p2", QStringLiteral("سال مالي ") + QString::number(year)}});
}

} // namespace

// Only declares the tables; no database is touched here. Each statement builds a TableDef by
// chained calls and passes it to a temporary TableRegistration, and the fills are handed over as
// functions, not called. It has to run before code that looks these tables up with
// registeredTable(). Four tables, BInOutUser, BLog, BSaveMark and BBackup, are marked
// yearlyDocuments and declare no starting rows; the other eight are marked keptAcrossYears.
void registerCoreTables()
{
    // User01 is not an identity column, so whoever adds a user supplies the number, and 1 is
    // already taken by the row below. The values in rows() follow the order of its column list;
    // User06, the blob, is not in that list and so is not set for the first user.
    TableRegistration(
        TableDef("BUsers")
            .int32("User01")
            .wideText("User02", 150)
            .wideText("User03", 50)
            .text("User04", 160)
            .int16("User05")
            .blob("User06")
            .primaryKey({"User01"})
            // The manager; the first-run form gives him a name, a
            // password and a picture.
            .rows({"User01", "User02", "User03", "User04", "User05"},
                  {{1, QStringLiteral("مدير"), QStringLiteral("admin"), QString(), 1}})
            .keptAcrossYears());

    // Menu01 and Menu02 are each unique on their own, which is stricter than a unique pair:
    // neither an id nor a code can occur twice. The rows come from menuRows() through the fill, so
    // the numbers are the same in every new database.
    TableRegistration(TableDef("BMenu")
                          .int32("Menu01")
                          .int32("Menu02")
                          .int16("Menu03")
                          .wideText("Menu04", 150)
                          .primaryKey({"Menu01"})
                          .unique({"Menu02"})
                          .fill(insertMenuRows)
                          .keptAcrossYears());

    // Only the pair of Utl02 and Utl03 is unique. With (1, 100) stored, (1, 101) and (2, 100) are
    // still accepted, but a second (1, 100) is refused, so changing such a row means updating it
    // or deleting it first. The table starts empty.
    TableRegistration(TableDef("BUserTool")
                          .int32("Utl01")
                          .int16("Utl02")
                          .int32("Utl03")
                          .int16("Utl04")
                          .int32("Utl05")
                          .int32("Utl06")
                          .int32("Utl07")
                          .int32("Utl08")
                          .unique({"Utl02", "Utl03"})
                          .keptAcrossYears());

    // The key is a 64-bit identity, numbered by the database. The index on inus03 serves searches
    // by that column and is not unique, so many rows may share one value.
    TableRegistration(TableDef("BInOutUser")
                          .identity64("inus01")
                          .int16("inus02")
                          .fixedText("inus03", 10)
                          .text("inus04", 10)
                          .wideText("inus05", 150)
                          .int32("inus06")
                          .wideText("inus07", 150)
                          .index({"inus03"})
                          .yearlyDocuments());

    // Rows are told apart by LogID alone, so the same message can be stored as often as it occurs.
    // Description, at 4000, is the longest text column declared in these tables.
    TableRegistration(TableDef("BLog")
                          .identity32("LogID")
                          .text("RegisterDate", 10)
                          .text("FormName", 100)
                          .wideText("Description", 4000)
                          .yearlyDocuments());

    // The mark each transaction on a server writes with its rows (its token, and the
    // number of the document it saves), by which a station whose COMMIT lost its
    // answer finds out whether it was saved; one row a connection.
    TableRegistration(TableDef("BSaveMark")
                          .text("Mark01", 32)
                          .int64("Mark02")
                          .primaryKey({"Mark01"})
                          .yearlyDocuments());

    // The column types matter beyond storage: insertSettingsRow() sets every Boolean column by its
    // type, and names the others it sets as text, so renaming one of those must be done there too.
    // The references at the end are what deleteGuardUses() gathers, so a master row named by the
    // settings is counted as in use when someone wants to delete it. The one on Tanz33 is limited
    // to the cash box kind, as its guard is asked about other kinds of account as well.
    TableRegistration(TableDef("BTanzimat")
                          .identity32("Tanz01")
                          .wideText("Tanz02", 100)
                          .wideText("Tanz03", 100)
                          .fixedText("Tanz04", 10)
                          .wideText("Tanz05", 30)
                          .wideText("Tanz06", 30)
                          .text("Tanz07", 30)
                          .text("Tanz08", 15)
                          .text("Tanz09", 15)
                          .text("Tanz10", 15)
                          .wideText("Tanz11", 50)
                          .wideText("Tanz12", 50)
                          .wideText("Tanz13", 25)
                          .wideText("Tanz14", 300)
                          .int32("Tanz15")
                          .boolean("Tanz16")
                          .fixedText("Tanz17", 2)
                          .wideText("Tanz18", 500)
                          .text("Tanz19", 20)
                          .text("Tanz20", 20)
                          .text("Tanz21", 20)
                          .blob("Tanz22")
                          .wideText("Tanz23", 200)
                          .wideText("Tanz24", 500)
                          .int16("Tanz25")
                          .int16("Tanz26")
                          .real("Tanz27")
                          .real("Tanz28")
                          .boolean("Tanz29")
                          .boolean("Tanz30")
                          .boolean("Tanz31")
                          .boolean("Tanz32")
                          .int32("Tanz33")
                          .real("Tanz34")
                          .wideText("Tanz35", 500)
                          .wideText("Tanz36", 500)
                          .wideText("Tanz37", 500)
                          .wideText("Tanz38", 500)
                          .boolean("Tanz39")
                          .boolean("Tanz40")
                          .boolean("Tanz41")
                          .wideText("Tanz42", 500)
                          .wideText("Tanz43", 500)
                          .boolean("Tanz44")
                          .boolean("Tanz45")
                          .wideText("Tanz46", 500)
                          .wideText("Tanz47", 500)
                          .boolean("Tanz48")
                          .boolean("Tanz49")
                          .int32("Tanz50")
                          .boolean("Tanz51")
                          .wideText("Tanz52", 500)
                          .wideText("Tanz53", 100)
                          .wideText("Tanz54", 250)
                          .wideText("Tanz55", 250)
                          .wideText("Tanz56", 250)
                          .real("Tanz57")
                          .int32("Tanz58") // an unsigned 16-bit value
                          .real("Tanz59")
                          .boolean("Tanz60")
                          .boolean("Tanz61")
                          .boolean("Tanz62")
                          .wideText("Tanz63", 500)
                          .wideText("Tanz64", 500)
                          .wideText("Tanz65", 500)
                          .int32("Tanz66")
                          .boolean("Tanz67")
                          .fill(insertSettingsRow)
                          // The settings that name a master row: the cash box of settlements, the
                          // default party and the default sale kind of a new invoice.
                          .refersTo("Tanz33", "SP_D_Account")
                          .forKind(kindCode(PartyKind::CashBox))
                          .refersTo("Tanz34", "SP_D_Customer")
                          .refersTo("Tanz50", "SP_D_SaleKind")
                          .keptAcrossYears());

    // The unique pair lets one TanzP02 appear with several values of TanzP03, but only once with
    // each.
    TableRegistration(TableDef("BTanzimatPrinter")
                          .identity32("TanzP01")
                          .text("TanzP02", 500)
                          .int32("TanzP03")
                          .int32("TanzP04")
                          .unique({"TanzP02", "TanzP03"})
                          .keptAcrossYears());

    // The year itself is the key, so a year cannot be entered twice. Nothing in the declaration
    // limits Year03 to a single row; keeping one default year is up to the code that changes it.
    TableRegistration(TableDef("BYear")
                          .int32("Year01")
                          .wideText("Year02", 100)
                          .boolean("Year03")
                          .primaryKey({"Year01"})
                          .fill(insertYearRow)
                          .keptAcrossYears());

    // Back01 is numbered by the database, and neither Back02 nor another column is unique, so
    // repeated backups to the same place each get their own row.
    TableRegistration(TableDef("BBackup")
                          .identity32("Back01")
                          .wideText("Back02", 260)
                          .text("Back03", 20)
                          .wideText("Back04", 1000)
                          .text("Back05", 10)
                          .yearlyDocuments());

    // The names are not declared unique; DPath01 is what distinguishes two rows with the same
    // text.
    TableRegistration(TableDef("BDefinePath")
                          .identity32("DPath01")
                          .wideText("DPath02", 100)
                          .wideText("DPath03", 500)
                          .keptAcrossYears());

    // FormType is indexed but not unique, so one form can have several rows, and no column here
    // identifies a single row.
    TableRegistration(TableDef("BShortcut")
                          .int32("FormType")
                          .wideText("Title", 200)
                          .wideText("Keys", 50)
                          .index({"FormType"})
                          .fill(insertHelpPages)
                          .keptAcrossYears());
}
