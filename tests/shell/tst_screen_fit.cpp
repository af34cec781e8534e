#include "catalog/register.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "database_test.h"
#include "form_testing.h"
#include "payroll/register.h"
#include "sales/register.h"
#include "core/form_registry.h"
#include "shell/register.h"
#include "treasury/register.h"
#include "widget_testing.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The part of the screen a window may use.
QRect usableScreen(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen->availableGeometry();
}

QRect globalRect(const QWidget *w)
{
    return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// The visible part of a widget is what its ancestors up to the window leave of it; a
// scroll area's viewport shows only its own rectangle of what it holds.
QRect visiblePart(const QWidget *w)
{
    QRect part = globalRect(w);
    for (const QWidget *up = w->parentWidget(); up && !up->isWindow(); up = up->parentWidget())
        part &= globalRect(up);
    return part;
}

// Buttons a mouse or a finger cannot reach: visible buttons that lie partly off the
// screen or are cut by the window. A button inside a scroll area counts as reachable
// when the scroll area itself lies on the screen, since scrolling brings it into view.
QStringList unreachableButtons(QWidget *form)
{
    QStringList out;
    const QRect screen = usableScreen(form);
    if (!screen.contains(form->frameGeometry()))
        out << u"the window %1x%2 at %3,%4"_s.arg(form->frameGeometry().width())
                   .arg(form->frameGeometry().height())
                   .arg(form->frameGeometry().x())
                   .arg(form->frameGeometry().y());
    const QList<QAbstractButton *> buttons = form->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (!button->isVisible() || button->window() != form)
            continue;
        const QWidget *shownBy = button;
        for (const QWidget *up = button->parentWidget(); up && up != form;
             up = up->parentWidget()) {
            if (auto *area = qobject_cast<const QScrollArea *>(up); area && area->widget()) {
                shownBy = area;
                break;
            }
        }
        const QRect at = shownBy == button ? globalRect(button) : globalRect(shownBy);
        const bool cut = shownBy == button && visiblePart(button) != at;
        if (!screen.contains(at) || cut)
            out << nameOf(button);
    }
    return out;
}

// Grids (not the lists inside combo boxes) too low to show a few rows.
QStringList crampedGrids(QWidget *form)
{
    QStringList out;
    const QList<QAbstractItemView *> grids = form->findChildren<QAbstractItemView *>();
    for (QAbstractItemView *grid : grids) {
        if (!grid->isVisible() || grid->window() != form || qobject_cast<QHeaderView *>(grid) ||
            qobject_cast<QComboBox *>(grid->parentWidget()))
            continue;
        const int row = grid->fontMetrics().height() + 8;
        if (grid->viewport()->height() < 3 * row)
            out << u"%1 (%2 px)"_s.arg(nameOf(grid)).arg(grid->viewport()->height());
    }
    return out;
}

} // namespace

class tst_screen_fit : public DatabaseTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void everyFormFitsTheScreen_data();
    void everyFormFitsTheScreen();
};

void tst_screen_fit::initTestCase()
{
    registerShell();
    registerSales();
    registerTreasury();
    registerCatalog();
    registerPayroll();
}

void tst_screen_fit::init()
{
    DatabaseTest::init();
    if (QTest::currentTestFailed())
        return;
    grantAll();
    Tfr_dm::instance().UserType = 1;
}

void tst_screen_fit::everyFormFitsTheScreen_data()
{
    QTest::addColumn<QString>("form");
    // The program's own registration, so a form added later is checked too.
    const QStringList names = FormRegistry::names();
    QVERIFY(names.size() > 40);
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void tst_screen_fit::everyFormFitsTheScreen()
{
    QFETCH(QString, form);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(screen.width() <= 1366 && screen.height() <= 768,
             "run on a screen of at most 1366x768 (tests/support/screen_1366x768.json)");

    // Every dialog the form brings up, itself and what it opens on showing (a picker),
    // is looked at once and closed; a question on closing is answered yes.
    for (int i = 0; i < 5; ++i)
        m_desktop->answerConfirm(Desktop::Yes);
    QStringList seen;
    QStringList outside;
    QStringList cramped;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        const QString name = nameOf(dialog);
        if (!seen.contains(name)) {
            seen << name;
            for (const QString &button : unreachableButtons(dialog))
                outside << name + u": "_s + button;
            for (const QString &grid : crampedGrids(dialog))
                cramped << name + u": "_s + grid;
            keepPicture(dialog, form + u"-"_s + name);
        }
        dialog->reject();
    });
    poll.start(20);
    QVERIFY(FormRegistry::open(form, {}));
    poll.stop();
    // A form that cannot open on an empty database says why and never shows.
    if (seen.isEmpty())
        QSKIP(qPrintable(u"not shown: "_s + m_desktop->takeMessages().join(u" / "_s)));
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u", "_s)));
    QVERIFY2(cramped.isEmpty(), qPrintable(cramped.join(u", "_s)));
}

QTEST_MAIN(tst_screen_fit)
#include "tst_screen_fit.moc"
