/*
 * Tests how a picked choice is handed to the forms that are open. The three small dialogs stand
 * for receiving forms: each appends its letter and the value to the shared list taken, whose
 * content then shows who was served and in what order. Forms are listed by class name, since they
 * are given no object name, and one counts as open when it is shown, not merely built.
 */
#include "core/picker.h"

#include <QDialog>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct PartyChoice {
    double code;
};
struct BankChoice {
    int bank;
};

// Who took which choice, in order.
QStringList taken;

} // namespace

// QDialog must stay the first base, because moc requires the QObject class to come first.
class Tfr_form_a : public QDialog, public ChoiceReceiver<PartyChoice> {
    Q_OBJECT
public:
    void receiveChoice(const PartyChoice &choice) override
    {
        // arg() writes a double in its shortest form, so 12.0 gives "a:12", without decimals.
        taken.append(u"a:%1"_s.arg(choice.code));
    }
};

// Takes two kinds of choice through two separate bases, one receiveChoice overload for each, so a
// picker can tell by type whether the form accepts its choice.
class Tfr_form_b : public QDialog,
                   public ChoiceReceiver<PartyChoice>,
                   public ChoiceReceiver<BankChoice> {
    Q_OBJECT
public:
    void receiveChoice(const PartyChoice &choice) override
    {
        taken.append(u"b:%1"_s.arg(choice.code));
    }
    void receiveChoice(const BankChoice &choice) override
    {
        taken.append(u"b bank:%1"_s.arg(choice.bank));
    }
};

class Tfr_form_c : public QDialog, public ChoiceReceiver<PartyChoice> {
    Q_OBJECT
public:
    void receiveChoice(const PartyChoice &choice) override
    {
        taken.append(u"c:%1"_s.arg(choice.code));
    }
};

class tst_picker : public QObject {
    Q_OBJECT

private slots:
    // taken is a global and outlives each row, so it is emptied before the next.
    void init() { taken.clear(); }
    // Destroys the forms, so that none shown by one row is still found open by the next.
    void cleanup()
    {
        m_a.reset();
        m_b.reset();
        m_c.reset();
    }

    // The choice goes in the list's order, whatever order the forms were opened in;
    // a form the list does not name takes nothing, and neither does a listed form
    // that is not open.
    void handChoice_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("open");
        QTest::addColumn<bool>("firstOnly");
        QTest::addColumn<QStringList>("expected");

        const QStringList all{u"a"_s, u"b"_s, u"c"_s};
        QTest::newRow("all, list order")
            << QStringList{u"Tfr_form_c"_s, u"Tfr_form_a"_s, u"Tfr_form_b"_s} << all << false
            << QStringList{u"c:12"_s, u"a:12"_s, u"b:12"_s};
        QTest::newRow("all, one not listed") << QStringList{u"Tfr_form_b"_s, u"Tfr_form_a"_s}
                                             << all << false << QStringList{u"b:12"_s, u"a:12"_s};
        QTest::newRow("all, one closed")
            << QStringList{u"Tfr_form_a"_s, u"Tfr_form_b"_s, u"Tfr_form_c"_s}
            << QStringList{u"a"_s, u"c"_s} << false << QStringList{u"a:12"_s, u"c:12"_s};
        QTest::newRow("first only")
            << QStringList{u"Tfr_form_c"_s, u"Tfr_form_a"_s, u"Tfr_form_b"_s} << all << true
            << QStringList{u"c:12"_s};
        // The form listed first, c, is built but not shown, so the choice passes on to a and stops
        // there; b is open too but gets nothing.
        QTest::newRow("first open only")
            << QStringList{u"Tfr_form_c"_s, u"Tfr_form_a"_s, u"Tfr_form_b"_s}
            << QStringList{u"a"_s, u"b"_s} << true << QStringList{u"a:12"_s};
        QTest::newRow("none open")
            << QStringList{u"Tfr_form_a"_s} << QStringList{} << false << QStringList{};
    }
    void handChoice()
    {
        QFETCH(QStringList, list);
        QFETCH(QStringList, open);
        QFETCH(bool, firstOnly);
        QFETCH(QStringList, expected);

        // Built in the order b, c, a and shown in the order b, a, c; the first row expects c, a,
        // b, which is neither.
        m_b = std::make_unique<Tfr_form_b>();
        m_c = std::make_unique<Tfr_form_c>();
        m_a = std::make_unique<Tfr_form_a>();
        if (open.contains(u"b"_s))
            m_b->show();
        if (open.contains(u"a"_s))
            m_a->show();
        if (open.contains(u"c"_s))
            m_c->show();

        // The leading :: is needed because this test slot has the same name and would hide the
        // free function.
        const int handed =
            ::handChoice(list, PartyChoice{12}, firstOnly ? HandTo::FirstOpen : HandTo::AllOpen);
        QCOMPARE(taken, expected);
        // The return value counts the forms that took the choice, 0 when none is open.
        QCOMPARE(handed, expected.size());
    }

    // A listed open form that does not take this kind of choice is passed over, also
    // by a picker that stops at the first.
    void kindOfChoice()
    {
        m_a = std::make_unique<Tfr_form_a>();
        m_b = std::make_unique<Tfr_form_b>();
        m_a->show();
        m_b->show();
        const QStringList list{u"Tfr_form_a"_s, u"Tfr_form_b"_s};
        // Tfr_form_a is open and first in the list but has no receiver for BankChoice. FirstOpen
        // must skip it without counting it, so b takes the choice and the result is 1.
        QCOMPARE(::handChoice(list, BankChoice{3}, HandTo::FirstOpen), 1);
        QCOMPARE(taken, QStringList{u"b bank:3"_s});
        // openForms looks only at the list and at what is open, not at the kind of choice, so a is
        // included here.
        QCOMPARE(openForms(list), (QList<QWidget *>{m_a.get(), m_b.get()}));
    }

private:
    std::unique_ptr<Tfr_form_a> m_a;
    std::unique_ptr<Tfr_form_b> m_b;
    std::unique_ptr<Tfr_form_c> m_c;
};

QTEST_MAIN(tst_picker)
#include "tst_picker.moc"
