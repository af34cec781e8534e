// The base forms as a derived form sees them: title bar, keys, settings pop-up.
#include "core/TemplateBig.h"
#include "core/TemplateSmall.h"
#include "core/dm.h"
#include "core/look.h"
#include "core/widgets/titlebar.h"
#include "scripted_desktop.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A narrow card the way later forms are written: two boxes, its own title, the print
// design bound through the base's command.
template<typename Base>
class Card : public Base {
public:
    Card()
    {
        first = new QLineEdit(this);
        first->setObjectName(QStringLiteral("ed_first"));
        second = new QLineEdit(this);
        second->setObjectName(QStringLiteral("ed_second"));
        this->bodyLayout()->addWidget(first);
        this->bodyLayout()->addWidget(second);
        this->bodyLayout()->addStretch();
    }
    QLineEdit *first;
    QLineEdit *second;
    int designs = 0;

protected:
    void FormShow() override
    {
        this->setTitle(QStringLiteral("تعريف واحد کالا"));
        Base::FormShow();
    }
    void printDesign() override { ++designs; }
};

void setTanz20(const QString &text)
{
    QSqlQuery q(Tfr_dm::instance().connection());
    QVERIFY(q.exec(QStringLiteral("DELETE FROM BTanzimat")));
    QVERIFY(q.prepare(QStringLiteral("INSERT INTO BTanzimat (Tanz20) VALUES (?)")));
    q.addBindValue(text);
    QVERIFY(q.exec());
}

void moveMouse(QWidget *bar, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
}

} // namespace

class TestTemplates : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        applyApplicationLook(*qobject_cast<QApplication *>(QCoreApplication::instance()));
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Tfr_dm::connectionName());
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE BTanzimat (Tanz20 TEXT)")));
    }

    void init() { ScriptedDesktop::install(); }

    void smallFormTakesTheTitleColourOfTheSettings_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("the settings form's value") << "$00985629" << QColor(0x29, 0x56, 0x98);
        QTest::newRow("bytes are blue, green, red") << "$00112233" << QColor(0x33, 0x22, 0x11);
    }

    void smallFormTakesTheTitleColourOfTheSettings()
    {
        QFETCH(QString, stored);
        QFETCH(QColor, expected);
        setTanz20(stored);
        Card<Tfr_TemplateSmall> small;
        Card<Tfr_TemplateBig> wide;
        const QColor designed = wide.Panel1->color();
        QVERIFY(designed != expected);
        small.show();
        wide.show();
        QCOMPARE(small.Panel1->color(), expected);
        QCOMPARE(small.Panel1->caption(), QStringLiteral("تعريف واحد کالا"));
        QCOMPARE(small.windowTitle(), QStringLiteral("تعريف واحد کالا"));
        QCOMPARE(wide.Panel1->color(), designed);
        QCOMPARE(small.size(), QSize(434, 563));
        QCOMPARE(wide.size(), QSize(884, 562));
    }

    void escClosesFromInsideAnEditBox_data()
    {
        QTest::addColumn<bool>("small");
        QTest::newRow("small") << true;
        QTest::newRow("wide") << false;
    }

    void escClosesFromInsideAnEditBox()
    {
        QFETCH(bool, small);
        setTanz20(QStringLiteral("$00985629"));
        std::unique_ptr<DialogFrame> form;
        QLineEdit *box = nullptr;
        if (small) {
            auto *card = new Card<Tfr_TemplateSmall>;
            box = card->second;
            form.reset(card);
        } else {
            auto *card = new Card<Tfr_TemplateBig>;
            box = card->second;
            form.reset(card);
        }
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("12"));
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(!form->isVisible());
        QCOMPARE(form->result(), int(QDialog::Rejected));
    }

    void enterMovesToTheNextControlAndHighlightFollows()
    {
        setTanz20(QStringLiteral("$00985629"));
        Card<Tfr_TemplateSmall> card;
        card.show();
        QVERIFY(QTest::qWaitForWindowActive(&card));
        card.first->setFocus();
        const QColor plain = card.second->palette().color(QPalette::Base);
        QCOMPARE(card.first->palette().color(QPalette::Base), QColor(0xff, 0xff, 0xcc));
        QTest::keyClick(card.first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), card.second);
        QVERIFY(card.isVisible());
        QCOMPARE(card.second->palette().color(QPalette::Base), QColor(0xff, 0xff, 0xcc));
        QCOMPARE(card.first->palette().color(QPalette::Base), plain);
    }

    void settingButtonShowsOnlyWhileTheMouseRestsOnItsPlace()
    {
        setTanz20(QStringLiteral("$00985629"));
        Card<Tfr_TemplateSmall> card;
        card.show();
        TitleBar *bar = card.Panel1;
        QLabel *picture = bar->findChild<QLabel *>(QStringLiteral("Image1"));
        QToolButton *button = bar->findChild<QToolButton *>(QStringLiteral("btn_setting"));
        QVERIFY(picture->isVisible());
        QVERIFY(!button->isVisible());
        moveMouse(bar, picture->geometry().center());
        QVERIFY(button->isVisible());
        QVERIFY(!picture->isVisible());
        QCOMPARE(button->geometry(), picture->geometry());
        moveMouse(bar, QPoint(bar->width() / 2, bar->height() / 2));
        QVERIFY(!button->isVisible());
        QVERIFY(picture->isVisible());
        // The pop-up opens below and to the right of the button.
        const QPoint corner = button->mapToGlobal(QPoint(0, 0));
        QCOMPARE(card.settingMenuPoint(),
                 corner + QPoint(button->width(), button->height()));
    }

    void menuKeysReachTheDerivedCommandUnlessHidden()
    {
        setTanz20(QStringLiteral("$00985629"));
        Card<Tfr_TemplateSmall> card;
        card.show();
        QVERIFY(QTest::qWaitForWindowActive(&card));
        card.first->setFocus();
        QTest::keyClick(card.first, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(card.designs, 1);
        card.menu_Setting->actions().first()->trigger();
        QCOMPARE(card.designs, 2);
        card.N1->setVisible(false);
        QTest::keyClick(card.first, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(card.designs, 2);
    }
};

QTEST_MAIN(TestTemplates)
#include "tst_templates.moc"
