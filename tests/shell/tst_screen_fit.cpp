#include "catalog/register.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_registry.h"
#include "database_test.h"
#include "form_testing.h"
#include "payroll/register.h"
#include "reports/register.h"
#include "reports/report_frame.h"
#include "sales/register.h"
#include "shell/register.h"
#include "treasury/register.h"
#include "widget_testing.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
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

// What a screen of a real restaurant lists: names as long as their columns hold, in
// every list a form or its filters offer.
void fillWithLongNames()
{
    const QString party = u"شرکت پخش مواد غذايي زرين گستر پارسيان - شعبه مرکزي تهران"_s;
    const QString cashier = u"محمدرضا عبدالحسين زاده اصفهاني نژاد - صندوقدار شيفت عصر"_s;
    const QString courier = u"سيد محمدحسين موسوي خراساني - پيک موتوري منطقه شمال شهر"_s;
    sqlExec(u"INSERT INTO BCustomer (Cust01, Cust02, Cust15, Cust22, Cust32, Cust33) VALUES"
            " (1, :p1, 1, 0, 3, 5), (2, :p2, 4, 0, NULL, 0), (3, :p3, 3, 1, NULL, 0)"_s,
            {{"p1", party}, {"p2", cashier}, {"p3", courier}});
    sqlExec(u"INSERT INTO BAccount (Acct01, Acct02, Acct03, Acct04) VALUES"
            " (1, :p1, 0, 1), (1, :p2, 0, 0)"_s,
            {{"p1", u"صندوق اصلي سالن پذيرايي طبقه همکف - شيفت صبح و عصر"_s},
             {"p2", u"هزينه تعميرات و نگهداري تجهيزات آشپزخانه و سردخانه"_s}});
    sqlExec(u"INSERT INTO BBank (Bank02) VALUES (:p1)"_s,
            {{"p1", u"بانک قرض الحسنه مهر ايران - شعبه ميدان انقلاب"_s}});
    sqlExec(u"INSERT INTO BBankAccount (BAcc01, BAcc02, BAcc05, BAcc12) VALUES"
            " (1, 1, '0123-4567-8901-2345', :p1)"_s,
            {{"p1", u"بانک قرض الحسنه مهر ايران شماره حساب 0123-4567-8901-2345"_s}});
    sqlExec(u"INSERT INTO BFoodGroup (FoodG02) VALUES (:p1)"_s,
            {{"p1", u"خوراک هاي سنتي و کبابي ايراني با برنج ايراني"_s}});
    sqlExec(u"INSERT INTO BFoodMenu (FoodM01, FoodM02, FoodM03, FoodM04, FoodM06)"
            " VALUES (1, :p1, 1, 2450000, 1)"_s,
            {{"p1", u"چلو کباب برگ مخصوص با گوجه کبابي، کره و سماق - پرس کامل"_s}});
    sqlExec(u"INSERT INTO BVahed (Vahed02) VALUES (:p1)"_s, {{"p1", u"کيلوگرم"_s}});
    sqlExec(u"INSERT INTO BAnbar (Anbar01, Anbar02) VALUES (1, :p1)"_s,
            {{"p1", u"انبار مرکزي مواد اوليه و سردخانه زيرزمين ساختمان شماره دو"_s}});
    sqlExec(u"INSERT INTO BKala (Kala01, Kala02, Kala03, Kala04) VALUES (1, :p1, 1, 1)"_s,
            {{"p1", u"گوشت گوساله بدون استخوان ران درجه يک منجمد وارداتي"_s}});
    sqlExec(u"INSERT INTO BSaleTitle (SaleT01, SaleT02) VALUES (1, :p1)"_s,
            {{"p1", u"فروش بيرون بر با بسته بندي ويژه و ارسال با پيک"_s}});
    sqlExec(u"INSERT INTO BCustomerGroup (CustG01, CustG02, CustG03) VALUES (1, :p1, 0)"_s,
            {{"p1", u"مشتريان ويژه و عمده شرکتي با تخفيف پلکاني"_s}});
    sqlExec(u"INSERT INTO BJobLoc (Job01, Job02) VALUES (1, :p1)"_s,
            {{"p1", u"دفتر مرکزي شرکت در خيابان ولي عصر، بالاتر از ميدان ونک"_s}});
}

// Lets the layouts follow a change that shows or hides a part of the form.
void settle(QWidget *form)
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    if (form->layout())
        form->layout()->activate();
}

// On a screen that has the room, what a form shows is whole without scrolling: its
// search panel's filters (opened as F3 opens it), the titles of its grids' columns
// (and, in a report, every column), its combos' longest entries and its commands'
// captions.
QStringList cutParts(QWidget *form)
{
    const bool report = qobject_cast<ReportFrame *>(form);
    QStringList out;
    auto *panel = form->findChild<QWidget *>(u"pnl_search"_s);
    if (panel && panel->isHidden())
        if (auto *show = form->findChild<QAction *>(u"act_show_search"_s);
            show && show->isEnabled()) {
            show->trigger();
            settle(form);
        }
    const QList<QWidget *> widgets = form->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (!w->isVisible() || w->window() != form || qobject_cast<QAbstractItemView *>(w))
            continue;
        const bool control = qobject_cast<QComboBox *>(w) || qobject_cast<QPushButton *>(w) ||
                             qobject_cast<QCheckBox *>(w) || (panel && panel->isAncestorOf(w));
        if (!control || qobject_cast<QComboBox *>(w->parentWidget()))
            continue;
        if (visiblePart(w) != globalRect(w)) {
            out << nameOf(w) + u" (cut by the window)"_s;
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            // The box where the chosen name is drawn holds the longest of them.
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            const int room = combo->style()
                                 ->subControlRect(QStyle::CC_ComboBox, &option,
                                                  QStyle::SC_ComboBoxEditField, combo)
                                 .width();
            int longest = 0;
            for (int i = 0; i < combo->count(); ++i)
                longest =
                    std::max(longest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
            if (room < longest)
                out << u"%1 (%2 of %3 px)"_s.arg(nameOf(w)).arg(room).arg(longest);
        } else if ((qobject_cast<QPushButton *>(w) || qobject_cast<QCheckBox *>(w)) &&
                   w->width() < w->sizeHint().width()) {
            out << u"%1 (%2 of %3 px)"_s.arg(nameOf(w)).arg(w->width()).arg(w->sizeHint().width());
        }
    }
    const QList<QAbstractItemView *> grids = form->findChildren<QAbstractItemView *>();
    for (QAbstractItemView *grid : grids) {
        auto *table = qobject_cast<QTableView *>(grid);
        if (!table || !grid->isVisible() || grid->window() != form)
            continue;
        const QHeaderView *header = table->horizontalHeader();
        if (header->isHidden())
            continue;
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        int last = -1;
        for (int i = 0; i < header->count(); ++i)
            if (!header->isSectionHidden(i))
                last = i;
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            const QString title =
                grid->model()->headerData(i, Qt::Horizontal).toString().trimmed();
            const int start = header->sectionViewportPosition(i);
            const int end = start + header->sectionSize(i);
            const bool inView = !report || (start >= 0 && end <= header->viewport()->width() + 1);
            const bool wide = header->fontMetrics().horizontalAdvance(title) + 2 * margin <=
                              header->sectionSize(i);
            if (!inView || !wide)
                out << u"%1 column \"%2\"%3"_s.arg(nameOf(grid), title,
                                                   i == last && inView ? u""_s : u" (cut)"_s);
        }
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
    registerReports();
}

void tst_screen_fit::init()
{
    DatabaseTest::init();
    if (QTest::currentTestFailed())
        return;
    grantAll();
    Tfr_dm::instance().UserType = 1;
    fillWithLongNames();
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
    QStringList cut;
    // Where the screen has the room the program is laid out for, nothing needs scrolling.
    const bool roomy = screen.width() >= 1366;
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
            if (roomy)
                for (const QString &part : cutParts(dialog))
                    cut << name + u": "_s + part;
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
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u", "_s)));
}

QTEST_MAIN(tst_screen_fit)
#include "tst_screen_fit.moc"
