// The help-page list over the database's BShortcut rows.
#include "core/dm.h"
#include "core/look.h"
#include "core/shortcut.h"
#include "core/widgets/stripedgrid.h"
#include "core/widgets/titlebar.h"
#include "database_test.h"
#include "scripted_desktop.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

// Each test puts its own rows into BShortcut, opens Tfr_shortcut for a form code and reads the
// titles back from its grid.
class tst_shortcut : public DatabaseTest {
    Q_OBJECT

    void setRows(const QList<std::pair<int, QString>> &rows)
    {
        // Empties the table first, so a test sees only the rows it names. The keys are made up
        // from the form code: 143 % 12 = 11 gives "F11".
        QSqlQuery q(m_db->db());
        QVERIFY(q.exec(QStringLiteral("DELETE FROM BShortcut")));
        for (const auto &[formType, title] : rows) {
            QVERIFY(q.prepare(QStringLiteral(
                "INSERT INTO BShortcut (FormType, Title, Keys) VALUES (:p1, :p2, :p3)")));
            q.bindValue(QStringLiteral(":p1"), formType);
            q.bindValue(QStringLiteral(":p2"), title);
            q.bindValue(QStringLiteral(":p3"), QStringLiteral("F%1").arg(formType % 12));
            QVERIFY(q.exec());
        }
    }

    // Reads what the grid shows by field name, top to bottom, so the place of the column doesn't
    // matter.
    static QStringList titles(const StripedGrid *grid)
    {
        QStringList shown;
        for (int row = 0; row < grid->rowCount(); ++row)
            shown << grid->value(row, QStringLiteral("Title")).toString();
        return shown;
    }

private slots:
    void initTestCase()
    {
        applyApplicationLook(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    }

    void showsTheRowsOfEveryFormAndTheOpenersOwn_data()
    {
        QTest::addColumn<int>("formCode");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("a form with rows of its own")
            << 143
            << QStringList{QStringLiteral("ثبت"), QStringLiteral("دفتر"), QStringLiteral("چاپ")};
        QTest::newRow("a form without rows of its own")
            << 177 << QStringList{QStringLiteral("ثبت"), QStringLiteral("چاپ")};
    }

    void showsTheRowsOfEveryFormAndTheOpenersOwn()
    {
        QFETCH(int, formCode);
        QFETCH(QStringList, expected);
        // Code 0 marks a row for all forms. The row of form 150 belongs to neither opener tested
        // and must stay out of both lists.
        setRows({{0, QStringLiteral("ثبت")},
                 {143, QStringLiteral("دفتر")},
                 {150, QStringLiteral("حذف")},
                 {0, QStringLiteral("چاپ")}});
        Tfr_shortcut list;
        list.FormCode = formCode;
        list.show();
        QStringList shown = titles(list.DBGrid1);
        // The rows come in the order the database gives; compare as sets.
        shown.sort();
        expected.sort();
        QCOMPARE(shown, expected);
        QVERIFY(m_desktop->shown.isEmpty());
    }

    void opensModallyForTheOpenersCode()
    {
        setRows({{0, QStringLiteral("ثبت")}, {143, QStringLiteral("دفتر")}});
        QWidget opener;
        QStringList shown;
        // showFor doesn't return while the list is open, so this is queued beforehand and runs
        // inside the modal loop. It reads the titles while the list is up, then clicks the close
        // button, which lets showFor return.
        QTimer::singleShot(0, &opener, [&] {
            auto *list = qobject_cast<Tfr_shortcut *>(QApplication::activeModalWidget());
            QVERIFY(list);
            QCOMPARE(list->parentWidget(), &opener);
            shown = titles(list->DBGrid1);
            list->btn_Close->click();
        });
        Tfr_shortcut::showFor(&opener, 143);
        shown.sort();
        QCOMPARE(shown, (QStringList{QStringLiteral("ثبت"), QStringLiteral("دفتر")}));
    }

    void anEmptyTableShowsAnEmptyGridAndNoMessage()
    {
        setRows({});
        Tfr_shortcut list;
        // A code is set although the table is empty: no rows is an ordinary result and must not
        // raise a message.
        list.FormCode = 143;
        list.show();
        QCOMPARE(list.DBGrid1->rowCount(), 0);
        QVERIFY(m_desktop->shown.isEmpty());
    }

    void looksLikeASmallFormWithoutTheSettingsPopUp()
    {
        // Set before the list is made. The digits after "$00" are blue, green and red, so 98 56 29
        // becomes the colour with red 0x29, green 0x56 and blue 0x98 checked below.
        Tfr_dm::instance().setSetting(QStringLiteral("Tanz20"), QStringLiteral("$00985629"));
        setRows({{0, QStringLiteral("ثبت")}});
        Tfr_shortcut list;
        list.show();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        QCOMPARE(list.Panel1->color(), QColor(0x29, 0x56, 0x98));
        QCOMPARE(list.title(), QStringLiteral("کليد هاي ميانبر               "));
        QVERIFY(!list.Panel1->findChild<QLabel *>(QStringLiteral("Image1"))->isVisible());
        QAbstractItemModel *model = list.DBGrid1->model();
        // The record gives each field's column number by name, so the header checks hold even if
        // the columns change places.
        const QSqlRecord fields = list.DBGrid1->record(0);
        QCOMPARE(
            model->headerData(fields.indexOf(QStringLiteral("Title")), Qt::Horizontal).toString(),
            QStringLiteral("عنوان"));
        QCOMPARE(
            model->headerData(fields.indexOf(QStringLiteral("Keys")), Qt::Horizontal).toString(),
            QStringLiteral("کليد ميانبر"));
        // The key goes to the grid and not to the form, because Esc has to close the list from
        // wherever the focus is.
        QTest::keyClick(list.DBGrid1, Qt::Key_Escape);
        QVERIFY(!list.isVisible());
    }
};

QTEST_MAIN(tst_shortcut)
#include "tst_shortcut.moc"
