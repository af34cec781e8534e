// The real message and confirm dialogs, driven from timers while they wait modally.
#include "core/desktop.h"
#include "core/look.h"
#include "core/MsgUn.h"
#include "core/wait.h"
#include "core/YesNo.h"
#include "widget_testing.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// The modal tests keep one order: arm whenShown, make the call that blocks, then compare what the
// lambda recorded. Comparing after the call returns puts a failed check in the test function
// itself, where it ends the test.
class tst_dialogs : public QObject {
    Q_OBJECT

    // Runs `answer` on the modal dialog once it is showing.
    static void whenShown(std::function<void(QWidget *)> answer)
    {
        // The timer cannot fire until an event loop runs, and the next one is the dialog's own
        // modal loop, so whenShown has to be called before the dialog opens. `answer` is copied
        // because whenShown has returned by then.
        QTimer::singleShot(0, qApp, [answer] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            answer(dialog);
        });
    }

private slots:
    // Runs once, before the tests, so the dialogs they open and the Qt texts they read come after
    // the look is applied.
    void initTestCase()
    {
        applyApplicationLook(*qobject_cast<QApplication *>(QCoreApplication::instance()));
        Desktop::install(makeWidgetDesktop());
    }

    // Esc and the close box give 2 rather than the 7 of the no button, so a caller can tell a
    // dismissed question from a refused one.
    void askYesNo_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("expected");
        QTest::newRow("yes button") << "yes" << 6;
        QTest::newRow("no button") << "no" << 7;
        QTest::newRow("Enter on the focused yes") << "enter" << 6;
        QTest::newRow("Esc") << "esc" << 2;
        QTest::newRow("close box") << "close" << 2;
    }

    void askYesNo()
    {
        QFETCH(QString, how);
        QFETCH(int, expected);
        QString seenTitle, seenText, focused;
        // Capturing by reference is sound here because AskYesNo returns only after the dialog is
        // answered, while these locals still exist.
        whenShown([&](QWidget *dialog) {
            seenTitle = dialog->windowTitle();
            seenText = dialog->findChild<QLabel *>(QStringLiteral("lbl_info"))->text();
            keepPicture(dialog, QStringLiteral("yes_no"));
            // Focus is read before any button is pressed, since answering hides the dialog and may
            // move it.
            if (QWidget *f = dialog->focusWidget())
                focused = f->objectName();
            auto *yes = dialog->findChild<QPushButton *>(QStringLiteral("YesBitBtn"));
            auto *no = dialog->findChild<QPushButton *>(QStringLiteral("NoBitBtn"));
            if (how == u"yes")
                yes->click();
            else if (how == u"no")
                no->click();
            else if (how == u"enter")
                QTest::keyClick(yes, Qt::Key_Return);
            else if (how == u"esc")
                QTest::keyClick(yes, Qt::Key_Escape);
            else
                dialog->close();
        });
        const QString title = QStringLiteral("پيام");
        const QString text = QStringLiteral("آيا از حذف اطمينان داريد؟؟");
        QCOMPARE(AskYesNo(title, text), expected);
        QCOMPARE(seenTitle, title);
        QCOMPARE(seenText, text);
        QCOMPARE(focused, QStringLiteral("YesBitBtn"));
        // The form is hidden, not destroyed, by the answer, so it can still be examined here.
        QVERIFY(!fr_yesno()->isVisible());
        QCOMPARE(fr_yesno()->layoutDirection(), Qt::RightToLeft);
    }

    void showMsgPutsTwoBlanksBeforeTheTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("empty") << QString();
        QTest::newRow("warning") << QStringLiteral("اخطار");
    }

    void showMsgPutsTwoBlanksBeforeTheTitle()
    {
        QFETCH(QString, title);
        QString seenTitle, seenText;
        whenShown([&](QWidget *dialog) {
            seenTitle = dialog->windowTitle();
            seenText = dialog->findChild<QLabel *>(QStringLiteral("Msg"))->text();
            keepPicture(dialog, QStringLiteral("message"));
            // Space presses a button whether or not it is the dialog's default one.
            QTest::keyClick(dialog->findChild<QPushButton *>(QStringLiteral("BitBtn1")),
                            Qt::Key_Space);
        });
        const QString text = QStringLiteral("اجازه حذف نداريد");
        ShowMsg(title, text);
        // With no form on the screen, a message without a title carries the program's
        // name.
        QCOMPARE(seenTitle,
                 QStringLiteral("  ") +
                     (title.isEmpty() ? QGuiApplication::applicationDisplayName() : title));
        QCOMPARE(seenText, text);
        QVERIFY(!MsgFM()->isVisible());
    }

    // Qt's own buttons and context menus speak Persian once the look is applied.
    void qtsOwnTextsArePersian()
    {
        const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (!QFile::exists(translations + QStringLiteral("/qtbase_fa.qm")))
            QSKIP("Qt's Persian translation (qt6-translations-l10n) is not installed");
        QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("انصراف"));
        // The untranslated caption is "Yes" with a possible '&', so a missing 'Y' is enough to
        // show it was translated.
        QVERIFY(!buttons.button(QDialogButtonBox::Yes)->text().contains(u'Y'));

        // The edit box's menu (undo, cut, copy, paste, ...): no English word left.
        QLineEdit box;
        // The caller owns this menu. Declared after `box`, it is destroyed first.
        const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        int entries = 0;
        const QList<QAction *> actions = menu->actions();
        for (const QAction *action : actions) {
            if (action->isSeparator())
                continue;
            ++entries;
            // Menu texts carry the shortcut after a tab, as in "Undo\tCtrl+Z". The part before the
            // tab is kept, because key names stay Latin.
            const QString text = action->text().section(u'\t', 0, 0);
            // Letters below 0x80 are A-Z and a-z; '&', dots and Persian letters pass.
            for (const QChar c : text)
                QVERIFY2(!(c.isLetter() && c.unicode() < 0x80), qPrintable(text));
        }
        // Without a minimum, an empty menu would pass the loop above unchecked.
        QVERIFY(entries >= 5);

        // The file dialog's captions and buttons.
        QFileDialog files(nullptr, QString(), QString(), QStringLiteral("Excel (*.xlsx)"));
        // A native dialog would take its captions from the platform instead of Qt's translation.
        files.setOption(QFileDialog::DontUseNativeDialog);
        for (const auto label : {QFileDialog::LookIn, QFileDialog::FileName, QFileDialog::FileType,
                                 QFileDialog::Reject}) {
            // The '&' goes first so that a label holding nothing else counts as empty.
            const QString text = files.labelText(label).remove(u'&');
            QVERIFY2(!text.isEmpty(), qPrintable(QString::number(label)));
            for (const QChar c : text)
                QVERIFY2(!(c.isLetter() && c.unicode() < 0x80), qPrintable(text));
        }
    }

    // The accessors hand out the same form each time, so whatever a caller sets on one stays until
    // the next use. The wait form is not modal, so showing it does not block the caller.
    void dialogsAreSharedAndReused()
    {
        QCOMPARE(fr_yesno(), fr_yesno());
        QCOMPARE(MsgFM(), MsgFM());
        QCOMPARE(frm_wait(), frm_wait());
        QCOMPARE(frm_wait()->bar->maximum(), 100);
        QVERIFY(!frm_wait()->isModal());
    }
};

QTEST_MAIN(tst_dialogs)
#include "tst_dialogs.moc"
