// A screen left open while another station deleted its row, or moved it on, never
// reports success: its edit or delete writes nothing, no audit row and no row hung on
// the gone one (an opening row, a phone-book row), and says so.

#include "core/clock.h"
#include "core/db/query.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_registry.h"
#include "core/kinds.h"
#include "core/widgets/stripedgrid.h"
#include "database_test.h"
#include "form_testing.h"
#include "other_station.h"
#include "payroll/register.h"
#include "sales/party_store.h"
#include "sales/register.h"
#include "scripted_desktop.h"
#include "treasury/account_store.h"
#include "treasury/register.h"
#include "widget_testing.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Every row of the tables a stale save could write beside its own row.
qint64 rowsBeside()
{
    return sqlValue(u"SELECT (SELECT COUNT(*) FROM BMali) + (SELECT COUNT(*) FROM BPhoneBook)"_s)
        .toLongLong();
}

// One register, card or list, how another station deletes or moves its row, and
// where the row is read back.
struct Screen {
    QString form; // registered name
    int tag = 0;
    // May hold several statements joined by semicolons; the test splits the text at each one, so
    // no literal in it may contain a semicolon.
    QString deleteRow;  // the other station's delete
    QString moveRow;    // the other station's move (none when empty)
    QString countRow;   // 1 while the row is there
    QString editButton; // the list's edit command, or empty where a click on the row edits
    QString keyColumn;  // the grid's column that finds the row
    double key = 0;
};

// Any name but the first three yields the received cheque. Ledger rows name each side by a code
// and a type, Mali02 with Mali23 and Mali03 with Mali24, and the deletes clear both: party 7 as
// (7, 5), cash box 2 as (2, 1), bank account 3 as (3, 2). With these rows gone too, an opening row
// found afterwards points to the stale save.
Screen screen(const QString &name)
{
    if (name == u"party card"_s)
        return {u"Tfr_listCust"_s,
                0,
                u"DELETE FROM BCustomer WHERE Cust01 = 7;"
                " DELETE FROM BMali WHERE (Mali02 = 7 AND Mali23 = 5) OR (Mali03 = 7 AND Mali24 = 5);"
                " DELETE FROM BPhoneBook WHERE Phone03 = 7"_s,
                {},
                u"SELECT COUNT(*) FROM BCustomer WHERE Cust01 = 7"_s,
                u"btn_edit"_s};
    if (name == u"cash box"_s)
        return {u"Tfr_sandogh"_s,
                0,
                u"DELETE FROM BAccount WHERE Acct01 = 2 AND Acct04 = 1;"
                " DELETE FROM BMali WHERE (Mali02 = 2 AND Mali23 = 1) OR (Mali03 = 2 AND Mali24 = 1)"_s,
                {},
                u"SELECT COUNT(*) FROM BAccount WHERE Acct01 = 2 AND Acct04 = 1"_s,
                {}};
    if (name == u"bank account"_s)
        return {u"Tfr_listBankAcc"_s,
                0,
                u"DELETE FROM BBankAccount WHERE BAcc01 = 3;"
                " DELETE FROM BMali WHERE (Mali02 = 3 AND Mali23 = 2) OR (Mali03 = 3 AND Mali24 = 2)"_s,
                {},
                u"SELECT COUNT(*) FROM BBankAccount WHERE BAcc01 = 3"_s,
                u"btn_edit"_s};
    // A received cheque in hand, collected meanwhile.
    return {u"Tfr_ListDCheque"_s,
            1,
            u"DELETE FROM BMali WHERE Mali01 = 9"_s,
            u"UPDATE BMali SET Mali07 = 1, Mali15 = '1405/09/26' WHERE Mali01 = 9"_s,
            u"SELECT COUNT(*) FROM BMali WHERE Mali01 = 9"_s,
            u"btn_edit"_s};
}

} // namespace

// Each test opens a real list, lets the second connection change the row once the screen has it,
// and then presses the screen's own button. The order matters: a change made before the screen
// read the row would leave it nothing stale to act on.
class tst_stale_screens : public DatabaseTest {
    Q_OBJECT

    std::unique_ptr<OtherStation> m_other;

private slots:
    void initTestCase()
    {
        registerSales();
        registerTreasury();
        registerPayroll();
    }

    void init()
    {
        Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 30))));
        DatabaseTest::init();
        if (QTest::currentTestFailed())
            return;
        grantAll();
        const QSqlDatabase db = m_db->db();
        sqlExec(u"INSERT INTO BCustomerGroup (CustG01, CustG02) VALUES (1, 'g')"_s);
        PartyRecord party;
        party.code = 7;
        party.name = u"party seven"_s;
        party.group = 1;
        party.role = 0;
        party.opening = 300;
        party.mobile1 = u"09120000000"_s;
        // Goes through the store, not plain SQL, because the opening of 300 and the phone number
        // give the party the ledger and phone-book rows that a stale save could bring back.
        saveParty(db, party, FormMode::Insert, u"1405/09/26"_s);
        QVERIFY(AccountStore(AccountType::CashBox).save({2, u"box two"_s, 500}, true) ==
                std::nullopt);
        sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02) VALUES (8, 'party eight')"_s);
        sqlExec(u"INSERT INTO BBank (Bank02) VALUES ('bank')"_s);
        sqlExec(u"INSERT INTO BBankAccount (BAcc01, BAcc02, BAcc05, BAcc06, BAcc12)"
                " SELECT 3, MAX(Bank01), '123', 0, 'acc' FROM BBank"_s);
        // Cheque 9, with party 8 on its second side, starts with Mali07 at 2; the other station's
        // move sets it to 1 and leaves the row in place.
        sqlExec(u"INSERT INTO BMali (Mali01, Mali02, Mali23, Mali03, Mali24, Mali04, Mali05,"
                " Mali06, Mali07, Mali08, Mali09, Mali11, Mali19, Mali21)"
                " SELECT 9, 6, 6, 8, 5, '1405/09/20', 2500, 1, 2, '55', '1405/10/15',"
                " MAX(Bank01), '0101', 4 FROM BBank"_s);
        // Half of what rowsBeside() watches would be missing if the party had no phone-book row to
        // lose.
        QVERIFY(sqlValue(u"SELECT COUNT(*) FROM BPhoneBook WHERE Phone03 = 7"_s).toInt() > 0);

        m_other = std::make_unique<OtherStation>(db);
        QVERIFY2(m_other->isOpen(), qPrintable(m_other->error()));
    }

    void cleanup()
    {
        m_other.reset();
        DatabaseTest::cleanup();
        Clock::install(nullptr);
    }

    void staleEditOrDelete_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("moved");
        for (const char *name : {"party card", "cash box", "bank account", "received cheque"})
            for (const bool edit : {true, false})
                for (const bool moved : {false, true}) {
                    // Only the cheque has a move statement, so the table comes to 4 × 2 deleted
                    // cases and 2 moved ones, 10 in all.
                    if (moved && QByteArray(name) != "received cheque")
                        continue;
                    QTest::addRow("%s, %s after %s", name, edit ? "edit" : "delete",
                                  moved ? "moved" : "deleted")
                        << QString::fromLatin1(name) << edit << moved;
                }
    }

    void staleEditOrDelete()
    {
        QFETCH(QString, name);
        QFETCH(bool, edit);
        QFETCH(bool, moved);
        const Screen s = screen(name);
        const QSqlDatabase other = m_other->db();

        // The other station's work, done while this screen shows the row.
        qint64 besideAfterOther = -1;
        QStringList auditsBefore;
        // Runs late, from inside the dialogs, so the row is already on screen. The baselines are
        // taken at its end: they include what the other station did and leave out what this
        // station does next. Each statement commits by itself, as no transaction is opened here.
        const auto otherStation = [&] {
            const QString work = moved ? s.moveRow : s.deleteRow;
            for (const QString &statement : work.split(u';'))
                sqlExec(other, statement.trimmed());
            besideAfterOther = rowsBeside();
            auditsBefore = audits();
            m_desktop->takeMessages();
        };
        // A refused save may leave the form open; reject() closes it either way, so that the modal
        // call that showed it can return.
        const auto saveForm = [&](QDialog &form) {
            otherStation();
            form.findChild<QPushButton *>(u"btn_sabt"_s)->click();
            form.reject();
        };

        // A failed QVERIFY in the lambda only leaves the lambda, so the test itself would carry
        // on; this flag tells it that the lambda got past its first checks.
        bool reached = false;
        const auto listed = withModalDialog(
            [&](QDialog &dialog) {
                auto *grid = dialog.findChild<StripedGrid *>(u"DBGrid1"_s);
                QVERIFY(grid);
                int row = 0;
                for (; row < grid->rowCount(); ++row) {
                    clickRow(grid, row);
                    if (grid->currentRecord().value(s.keyColumn).toDouble() == s.key)
                        break;
                }
                QVERIFY2(row < grid->rowCount(), "the row is listed");
                reached = true;
                if (edit && s.editButton.isEmpty()) {
                    saveForm(dialog); // the register edits the picked row in place
                } else if (edit) {
                    // The list's edit button opens a second modal form. saveForm runs once that
                    // form is up, so the form, and not just the list, holds the outdated row.
                    const auto opened = withModalDialog(saveForm, [&] {
                        dialog.findChild<QPushButton *>(s.editButton)->click();
                        return 0;
                    });
                    QVERIFY(opened.driven);
                } else {
                    otherStation();
                    // Queued before the click, because the confirmation is asked while click() is
                    // still running.
                    m_desktop->answerConfirm(Desktop::Yes);
                    dialog.findChild<QPushButton *>(u"btn_del"_s)->click();
                }
                dialog.reject();
            },
            [&] {
                return FormRegistry::open(s.form, FormRequest{nullptr, s.tag});
            });
        QVERIFY(listed.driven && listed.result);
        QVERIFY(reached);

        const QString gone =
            edit ? u"اطلاعاتي براي ويرايش وجود ندارد"_s : u"اطلاعاتي براي حذف وجود ندارد"_s;
        QCOMPARE(m_desktop->takeMessages(), QStringList{gone});
        // Nothing audited for the edit or delete (the list may audit its own closing).
        const QStringList after = audits();
        // mid() leaves the rows written since the other station's work, and the action is the last
        // part of a row, hence the check on its ending.
        for (const QString &row : after.mid(auditsBefore.size()))
            QVERIFY2(!row.endsWith(u"ويرايش"_s) && !row.endsWith(u"حذف"_s), qPrintable(row));
        QCOMPARE(rowsBeside(), besideAfterOther);
        // A deleted row must not be created again, and a moved one must still be there once.
        QCOMPARE(sqlValue(s.countRow).toInt(), moved ? 1 : 0);
        // Writing back the outdated 2 would undo the collection, so the value has to stay 1.
        if (moved)
            QCOMPARE(sqlValue(u"SELECT Mali07 FROM BMali WHERE Mali01 = 9"_s).toInt(), 1);
    }
};

QTEST_MAIN(tst_stale_screens)
#include "tst_stale_screens.moc"
