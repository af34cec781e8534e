/*
 * Tests how key presses become text under the Persian and English layouts, by sending synthetic
 * key events to real widgets and reading the text back. The layout is one shared state, set
 * through SetKeyboardLayout and read through persianKeysOn, so the tests set it before they send
 * keys and cleanup puts it back afterwards. Single boxes can still stay Latin while Persian is on,
 * by a mark from setLatinInput or by their own nature, and the indicator is checked against the
 * focused box as well as the layout.
 */
#include "core/FarsiDate.h"
#include "core/keyboard.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

class tst_keyboard : public QObject {
    Q_OBJECT

private slots:
    // Runs after each data row too. False means Persian, so a row that switched to English can't
    // change what the next one types.
    void cleanup() { SetKeyboardLayout(false); }
    void typing_data();
    void typing();
    void altShiftSwitches_data();
    void altShiftSwitches();
    void indicatorShowsTheFocusedBox();
};

void tst_keyboard::typing_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("latinBox");
    QTest::addColumn<bool>("english");
    QTest::addColumn<Qt::Key>("key");
    // The text the event carries, given apart from the key because the two can disagree, as in the
    // Caps Lock row.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("expected");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    // Expected letters of the Persian keyboard: sheen, keheh, pe, zhe, the Arabic yeh.
    QTest::newRow("a gives sheen")
        << u"line"_s << false << false << Qt::Key_A << u"a"_s << none << u"\u0634"_s;
    // Caps Lock delivers "A" with no Shift modifier. The result must still be sheen, as for "a",
    // so a capital in the text can't by itself be taken for Shift.
    QTest::newRow("Caps Lock changes nothing")
        << u"line"_s << false << false << Qt::Key_A << u"A"_s << none << u"\u0634"_s;
    QTest::newRow("semicolon gives keheh")
        << u"line"_s << false << false << Qt::Key_Semicolon << u";"_s << none << u"\u06A9"_s;
    QTest::newRow("m gives pe") << u"line"_s << false << false << Qt::Key_M << u"m"_s << none
                                << u"\u067E"_s;
    QTest::newRow("shift c gives zhe")
        << u"line"_s << false << false << Qt::Key_C << u"C"_s << shift << u"\u0698"_s;
    QTest::newRow("d gives the Arabic yeh")
        << u"line"_s << false << false << Qt::Key_D << u"d"_s << none << u"\u064A"_s;
    QTest::newRow("digits stay Latin")
        << u"line"_s << false << false << Qt::Key_7 << u"7"_s << none << u"7"_s;
    QTest::newRow("e-mail box stays Latin")
        << u"line"_s << true << false << Qt::Key_A << u"a"_s << none << u"a"_s;
    QTest::newRow("English switched on")
        << u"line"_s << false << true << Qt::Key_A << u"a"_s << none << u"a"_s;
    QTest::newRow("text box") << u"text"_s << false << false << Qt::Key_A << u"a"_s << none
                              << u"\u0634"_s;
    QTest::newRow("editable combo box")
        << u"combo"_s << false << false << Qt::Key_A << u"a"_s << none << u"\u0634"_s;
    QTest::newRow("web-address combo box")
        << u"combo"_s << true << false << Qt::Key_A << u"a"_s << none << u"a"_s;
    // The inner line edit is a widget of its own, while the Latin mark is set on the combo box
    // around it; the mark has to hold for keys that arrive at either.
    QTest::newRow("web-address combo box, keys at its line edit")
        << u"comboEdit"_s << true << false << Qt::Key_A << u"a"_s << none << u"a"_s;
    QTest::newRow("combo box, keys at its line edit")
        << u"comboEdit"_s << false << false << Qt::Key_A << u"a"_s << none << u"\u0634"_s;
    // latinBox is false here, so the Latin result has to come from the password echo mode alone.
    QTest::newRow("password box stays Latin")
        << u"password"_s << false << false << Qt::Key_A << u"a"_s << none << u"a"_s;
    // Also unmarked: the name box belongs to Qt's dialog, and no mark is set on it.
    QTest::newRow("file name in a file dialog stays Latin")
        << u"fileDialog"_s << false << false << Qt::Key_I << u"i"_s << none << u"i"_s;
}

void tst_keyboard::typing()
{
    QFETCH(QString, box);
    QFETCH(bool, latinBox);
    QFETCH(bool, english);
    QFETCH(Qt::Key, key);
    QFETCH(QString, typed);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, expected);

    // Owns the outermost widget. target only borrows a child inside it, and stays null when the
    // outer widget itself gets the keys.
    std::unique_ptr<QWidget> widget;
    QWidget *target = nullptr;
    std::function<QString()> text;
    if (box == u"line") {
        auto *edit = new QLineEdit;
        text = [edit] { return edit->text(); };
        widget.reset(edit);
    } else if (box == u"text") {
        auto *edit = new QPlainTextEdit;
        text = [edit] { return edit->toPlainText(); };
        widget.reset(edit);
    } else if (box == u"password") {
        auto *edit = new QLineEdit;
        edit->setEchoMode(QLineEdit::Password);
        text = [edit] { return edit->text(); };
        widget.reset(edit);
    } else if (box == u"fileDialog") {
        auto *dialog = new QFileDialog;
        // A native dialog is not built from Qt widgets, so it would offer no line edit to find or
        // to send keys to.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        // The object name is Qt's own internal one, not public API, hence the check that the box
        // was found.
        auto *edit = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
        QVERIFY(edit);
        text = [edit] { return edit->text(); };
        target = edit;
        widget.reset(dialog);
    } else {
        // Serves both "combo" and "comboEdit". The combo box has a line edit only once it is
        // editable, so setEditable comes before lineEdit().
        auto *combo = new QComboBox;
        combo->setEditable(true);
        text = [combo] { return combo->currentText(); };
        widget.reset(combo);
        if (box == u"comboEdit")
            target = combo->lineEdit();
    }
    // The mark goes on the outer widget even when the keys go to target.
    setLatinInput(widget.get(), latinBox);
    SetKeyboardLayout(english);
    // The two functions have opposite senses: SetKeyboardLayout(true) is English, persianKeysOn()
    // true is Persian.
    QCOMPARE(persianKeysOn(), !english);
    widget->show();

    // sendKeyEvent takes the text as given, where keyClick would derive it from the key and lose
    // the Caps Lock case.
    QTest::sendKeyEvent(QTest::Click, target ? target : widget.get(), key, typed, modifiers);
    QCOMPARE(text(), expected);
}

void tst_keyboard::altShiftSwitches_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("held");
    QTest::addColumn<bool>("switches");
    QTest::newRow("Shift with Alt held")
        << Qt::Key_Shift << Qt::KeyboardModifiers(Qt::AltModifier) << true;
    QTest::newRow("Alt with Shift held")
        << Qt::Key_Alt << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
    // The US layout gives Meta for Alt pressed with Shift held.
    QTest::newRow("Meta with Shift held")
        << Qt::Key_Meta << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
    QTest::newRow("Shift alone") << Qt::Key_Shift << Qt::KeyboardModifiers() << false;
    // Alt and Shift count only without Ctrl, so shortcuts built on all three leave the layout
    // alone.
    QTest::newRow("Ctrl+Alt+Shift is a shortcut")
        << Qt::Key_Shift << Qt::KeyboardModifiers(Qt::AltModifier | Qt::ControlModifier) << false;
}

void tst_keyboard::altShiftSwitches()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, held);
    QFETCH(bool, switches);

    QWidget window;
    auto *edit = new QLineEdit(&window);
    window.show();
    // Keyboard focus takes effect only in the active window, so activation comes before setFocus.
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    SetKeyboardLayout(false);

    // Once per press, though the press passes the edit box and its window.
    QTest::keyPress(edit, key, held);
    QTest::keyRelease(edit, key, held);
    QCOMPARE(persianKeysOn(), !switches);
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_A, u"a"_s, Qt::NoModifier);
    // Typing a letter shows that the switch reaches the text and not just the flag: "a" after a
    // switch, sheen without one.
    QCOMPARE(edit->text(), switches ? u"a"_s : u"\u0634"_s);
    // And back.
    QTest::keyPress(edit, key, held);
    // True for every row: a switching row has now toggled twice, the others not at all. No release
    // is sent this time, so the switch must happen on the press.
    QCOMPARE(persianKeysOn(), true);
}

void tst_keyboard::indicatorShowsTheFocusedBox()
{
    QWidget window;
    auto *persianBox = new QLineEdit(&window);
    auto *password = new QLineEdit(&window);
    password->setEchoMode(QLineEdit::Password);
    QToolButton *indicator = keyboardIndicator(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    SetKeyboardLayout(false);

    persianBox->setFocus();
    QCOMPARE(indicator->text(), u"FA"_s);
    // The layout is still Persian here; EN comes from the focused password box, which types Latin
    // whatever the layout.
    password->setFocus();
    QCOMPARE(indicator->text(), u"EN"_s);
    // Back to the Persian box first, since over the password box EN would not show that the click
    // changed anything.
    persianBox->setFocus();
    indicator->click();
    QCOMPARE(persianKeysOn(), false);
    QCOMPARE(indicator->text(), u"EN"_s);
    indicator->click();
    QCOMPARE(indicator->text(), u"FA"_s);
}

QTEST_MAIN(tst_keyboard)
#include "tst_keyboard.moc"
