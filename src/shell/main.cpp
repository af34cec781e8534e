/*
 * The main window: a menu and a group bar that share one set of actions, two clocks of which one
 * shows, and a panel with today's Jalali date. The menu is built from a table, and each action
 * carries its item's name, by which the rest of the code finds it. The first show starts the
 * start-up sequence if its forms were set, and closing runs the exit sequence only once the
 * start-up has let the program run. LoadUserRights fills Tfr_dm's rights, ApplyMenuRights turns
 * them into enabled actions, and runItem carries out a chosen item.
 */
#include "shell/main.h"

#include "core/db/errors.h"
#include "core/db/query.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/FarsiDate.h"
#include "core/form_commands.h"
#include "shell/about_us.h"
#include "shell/clock_widget.h"
#include "shell/exit_sequence.h"
#include "core/form_registry.h"
#include "shell/group_bar.h"
#include "shell/main_menu.h"
#include "shell/main_pictures.h"
#include "shell/user_rights.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The window colour, stored as the BGR value 16162938.
const QColor windowColour(0x7a, 0xa0, 0xf6);

// A label whose text runs upwards, turned by 90 degrees.
class TurnedLabel : public QLabel {
public:
    using QLabel::QLabel;

    // Width and height change places for the turned text: a text of 60 by 20 asks the layout for
    // 20 by 60.
    QSize sizeHint() const override
    {
        const QSize s = QLabel::sizeHint();
        return {s.height(), s.width()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setPen(palette().color(QPalette::WindowText));
        p.setFont(font());
        // With the origin at the bottom left and a quarter turn back, x runs up the label and y
        // runs to the right. The text rectangle therefore takes the height as its width: 60 by 20
        // in a label 20 wide and 60 high.
        p.translate(0, height());
        p.rotate(-90);
        p.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, text());
    }
};

// A calculator found on this machine; empty when there is none.
QString calculatorProgram()
{
    // The order is the preference: the first name found on the search path wins. The search is
    // repeated at each call, once when the menu rights are applied and again when the item is run.
    for (const char *name : {"gnome-calculator", "kcalc", "galculator", "mate-calc",
                             "qalculate-gtk", "speedcrunch", "xcalc", "calc"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

// The label has no parent yet; it gets one when its layout is installed on a widget or added to
// one that is.
QLabel *dateLabel(const char *name, int pixelSize, const QColor &colour)
{
    auto *label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

Tfr_main::Tfr_main(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fr_main"));
    setWindowTitle(QString());
    // Also mirrors the horizontal layouts: the group bar, added first, stands at the right edge,
    // and the column with the clocks and the date ends up at the left.
    setLayoutDirection(Qt::RightToLeft);

    // Must run before buildGroupBar, which looks up the actions made here.
    buildMenu();
    // Esc closes the window, and so starts the exit sequence, as its close box does.
    auto *escape = new QAction(this);
    escape->setObjectName(QStringLiteral("act_exit"));
    escape->setShortcut(Qt::Key_Escape);
    escape->setShortcutContext(Qt::WindowShortcut);
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);

    auto *background = new GradientBackground(windowColour);
    auto *row = new QHBoxLayout(background);
    row->setContentsMargins(0, 0, 10, 0);
    row->setSpacing(10);

    m_groupBar = new GroupBar;
    m_groupBar->setFixedWidth(224);
    row->addWidget(m_groupBar);

    m_emblem = new PictureWidget(paintEmblem);
    m_emblem->setObjectName(QStringLiteral("cxImage1"));
    row->addWidget(m_emblem, 1);

    auto *left = new QVBoxLayout;
    left->setContentsMargins(0, 12, 0, 8);
    left->setSpacing(8);
    m_clock1 = new ClockWidget;
    m_clock1->setObjectName(QStringLiteral("Clock1"));
    m_clock2 = new ClockWidget;
    m_clock2->setObjectName(QStringLiteral("Clock2"));
    m_clock1->hide();
    left->addWidget(m_clock1, 0, Qt::AlignHCenter);
    left->addWidget(m_clock2, 0, Qt::AlignHCenter);
    left->addWidget(buildDatePanel(), 0, Qt::AlignHCenter);
    left->addStretch();
    auto *web =
        new QLabel(QStringLiteral("<a href=\"https://www.narvek.ir\" style=\"color:#0b2a6f;"
                                  "\">www.narvek.ir</a>"));
    web->setObjectName(QStringLiteral("lbl_web"));
    // The text looks like a link but does not react to the mouse or the keyboard.
    web->setTextInteractionFlags(Qt::NoTextInteraction);
    left->addWidget(web, 0, Qt::AlignHCenter);
    row->addLayout(left);

    // From here the window owns the background and, through its layout, everything placed on it.
    setCentralWidget(background);
    buildGroupBar();

    statusBar()->setSizeGripEnabled(false);
    statusBar()->setStyleSheet(
        QStringLiteral("QStatusBar { background: #2f4f93; min-height: 18px; }"));

    // 539 is the height left for the central part; the menu bar and the status bar come on top of
    // it.
    resize(884, 539 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    if (const QScreen *screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    // Uses the rights as they stand now. LoadUserRights does not update the menu itself, so this
    // has to be called again after the rights change.
    ApplyMenuRights();
}

Tfr_main::~Tfr_main() = default;

void Tfr_main::buildMenu()
{
    menuBar()->setStyleSheet(QStringLiteral(
        "QMenuBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f7f9fe,"
        " stop:1 #d9e3f6); border-bottom: 1px solid #9fb4e0; }"
        "QMenuBar::item { padding: 4px 10px; color: #13306b; }"
        "QMenuBar::item:selected { background: #c2d4f6; border-radius: 3px; }"));
    QHash<QString, QMenu *> menus;
    for (const MenuItemDef &item : mainMenuItems()) {
        // A submenu must stand in the table before its items. One without a known parent goes on
        // the menu bar, but a command item needs its parent here, as the pointer is used unchecked
        // below.
        QMenu *parentMenu = menus.value(item.parent);
        QAction *action = nullptr;
        if (item.command == MenuCommand::Submenu) {
            QMenu *menu =
                parentMenu ? parentMenu->addMenu(item.caption) : menuBar()->addMenu(item.caption);
            // The suffix keeps the menu's name apart from that of its action, which carries the
            // bare item name that menuItem searches for.
            menu->setObjectName(item.name + QStringLiteral("_menu"));
            menus.insert(item.name, menu);
            action = menu->menuAction();
        } else {
            action = parentMenu->addAction(item.caption);
            // The lambda holds a reference into the table, so the list behind mainMenuItems must
            // outlive the window and keep its elements in place.
            connect(action, &QAction::triggered, this, [this, &item] { runItem(item); });
        }
        action->setObjectName(item.name);
        action->setVisible(item.visible);
    }
}

void Tfr_main::buildGroupBar()
{
    const QList<GroupSectionDef> &sections = groupBarSections();
    for (int i = 0; i < sections.size(); ++i) {
        const GroupSectionDef &section = sections.at(i);
        const int index =
            m_groupBar->addSection(section.caption, sectionPicture(i), section.opened);
        // An entry gets the menu's own action, not a copy, so ApplyMenuRights serves both places.
        // An entry without an item gets a null action.
        for (const GroupEntryDef &entry : section.entries)
            m_groupBar->addEntry(index, entry.caption,
                                 entry.item.isEmpty() ? nullptr : menuItem(entry.item));
        m_groupBar->setSectionVisible(index, section.visible);
    }
}

QWidget *Tfr_main::buildDatePanel()
{
    m_datePicture = new PictureWidget(paintCalendarPage);
    m_datePicture->setObjectName(QStringLiteral("cxImage3"));
    m_datePicture->setFixedSize(170, 190);

    lbl_Month = dateLabel("lbl_Month", 17, Qt::white);
    lbl_Day = dateLabel("lbl_Day", 58, QColor(0x1d, 0x2c, 0x4f));
    lbl_Year = dateLabel("lbl_Year", 17, QColor(0x3a, 0x55, 0x8c));
    auto *dayFa = new TurnedLabel;
    dayFa->setObjectName(QStringLiteral("lbl_DayFa"));
    QFont font = dayFa->font();
    font.setPixelSize(14);
    font.setBold(true);
    dayFa->setFont(font);
    QPalette palette = dayFa->palette();
    palette.setColor(QPalette::WindowText, QColor(0xb3, 0x23, 0x2b));
    dayFa->setPalette(palette);
    lbl_DayFa = dayFa;

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(lbl_Month);
    column->addStretch();
    column->addWidget(lbl_Day);
    column->addStretch();
    column->addWidget(lbl_Year);

    // The layout sits on the picture itself, so the labels lie over the painted calendar page.
    // They stay empty until fillDatePanel sets their texts.
    auto *panel = new QHBoxLayout(m_datePicture);
    panel->setContentsMargins(10, 22, 10, 12);
    panel->setSpacing(0);
    panel->addLayout(column, 1);
    panel->addWidget(lbl_DayFa);
    return m_datePicture;
}

// Only stores the forms; the work starts with the next show. A window that never gets them shows
// without any start-up.
void Tfr_main::setStartupForms(StartupForms forms)
{
    m_startupForms = std::move(forms);
    m_runStartup = true;
}

std::optional<int> Tfr_main::FormShow()
{
    // The start-up runs once, however the window is shown afterwards.
    m_started = true;
    const std::optional<int> status = runStartup(*this, m_startupForms);
    // No status means the program goes on, and only then does closeEvent ask for the exit
    // sequence. A status is the exit code that showEvent hands to the application.
    m_running = !status.has_value();
    return status;
}

void Tfr_main::closeEvent(QCloseEvent *event)
{
    // A program ended by its start-up asks nothing and writes nothing.
    if (m_running && !RunExitSequence()) {
        // The exit sequence was not completed, so the window stays open and m_running stays set
        // for the next attempt.
        event->ignore();
        return;
    }
    // Cleared so that a second close event does not run the exit sequence again.
    m_running = false;
    QMainWindow::closeEvent(event);
}

void Tfr_main::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_runStartup || m_started)
        return;
    // Set before the timer fires, so hiding and showing the window in between cannot queue a
    // second start-up.
    m_started = true;
    // The start-up runs inside the event loop, so that ending the program stops it.
    QTimer::singleShot(0, this, [this] {
        if (const std::optional<int> status = FormShow())
            QCoreApplication::exit(*status);
    });
}

void Tfr_main::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    chooseClock();
    m_datePicture->update();
    m_emblem->update();
}

void Tfr_main::chooseClock()
{
    // Clock1 shows at the first resize and whenever the window is maximized, Clock2 at any other
    // resize. Example: first show gives Clock1, a later drag of the border Clock2, maximizing
    // Clock1 again.
    const bool first = m_firstResize || isMaximized();
    m_firstResize = false;
    m_clock1->setVisible(first);
    m_clock2->setVisible(!first);
}

void Tfr_main::fillDatePanel()
{
    const QString today = JalaliToday();
    // Reads fixed positions: year at 0 to 3, month at 5 and 6, day at 8 and 9. A date such as
    // 1402/07/05 gives 1402, month number 7 and the day text 05, with its zero kept.
    lbl_Year->setText(today.mid(0, 4));
    lbl_Month->setText(JalaliMonthName(today.mid(5, 2).toInt()));
    lbl_Day->setText(today.mid(8, 2));
    lbl_DayFa->setText(JalaliWeekdayName());
    lbl_DayFa->updateGeometry();
}

QAction *Tfr_main::menuItem(const QString &name) const
{
    // Searches all descendants by object name and returns null when there is none, so a caller
    // must either test the result or be sure of the name.
    return findChild<QAction *>(name);
}

void Tfr_main::LoadUserRights()
{
    Tfr_dm &dm = Tfr_dm::instance();
    // Cleared before the query, so nothing of an earlier user remains when the new one has few
    // rows or none.
    dm.Rights.clear();
    QSqlQuery q =
        sqlExec(dm.connection(),
                QStringLiteral("select * from BUserTool where Utl02=:para1 order by Utl03"),
                {{"para1", dm.UserCode}});
    // A cell is not a plain yes or no: it grants the right only if it equals the value
    // RightCheckValue computes for the same user, code and column. NULL or another number means
    // no.
    auto granted = [&q](int user, int code, RightColumn column) {
        const QVariant cell = q.value(rightColumnName(column));
        return !cell.isNull() && cell.toLongLong() == RightCheckValue(user, code, column);
    };
    while (q.next()) {
        const int code = q.value(QStringLiteral("Utl03")).toInt();
        // Codes outside the table are skipped before they can be used as an index.
        if (code < UserRights::FirstCode || code > UserRights::LastCode)
            continue;
        const int user = q.value(QStringLiteral("Utl02")).toInt();
        UserRight &right = dm.Rights.at(code);
        // All four rights are assigned from each row, so if a code occurs twice the row read last
        // decides.
        right.access = granted(user, code, RightColumn::Access);
        right.insert = granted(user, code, RightColumn::Insert);
        right.remove = granted(user, code, RightColumn::Delete);
        right.edit = granted(user, code, RightColumn::Edit);
    }
}

bool Tfr_main::formsExist(const MenuItemDef &item) const
{
    switch (item.command) {
    case MenuCommand::Submenu:
        // A hidden submenu stays shut as well.
        return item.visible;
    case MenuCommand::Form:
    case MenuCommand::Managers:
    case MenuCommand::Pages:
        return FormRegistry::contains(item.form);
    case MenuCommand::Sales:
        // Both are required because runItem may open the list after the first form.
        return FormRegistry::contains(item.form) && FormRegistry::contains(item.listForm);
    case MenuCommand::Calculator:
        return !calculatorProgram().isEmpty();
    case MenuCommand::About:
        return m_about != nullptr;
    case MenuCommand::None:
        return false;
    }
    return false;
}

void Tfr_main::ApplyMenuRights()
{
    const UserRights &rights = Tfr_dm::instance().Rights;
    // Parents come before their items, so a shut submenu shuts everything below it,
    // and a group-bar entry never reaches an item the menu cannot.
    for (const MenuItemDef &item : mainMenuItems()) {
        QAction *action = menuItem(item.name);
        if (!action)
            continue;
        bool enabled = formsExist(item);
        // Code 0 marks an item that needs no right of its own; its form must still exist and its
        // parent be enabled.
        if (item.code != 0)
            enabled = enabled && rights[item.code].access;
        // Reads the state this same loop has just given the parent. With the parent shut, an item
        // is disabled even if its own right is granted.
        if (!item.parent.isEmpty())
            enabled = enabled && menuItem(item.parent)->isEnabled();
        action->setEnabled(enabled);
    }
}

void Tfr_main::openForm(const QString &form, int tag, const QStringList &pages)
{
    FormRegistry::open(form, FormRequest{this, tag, pages});
}

void Tfr_main::runItem(const MenuItemDef &item)
{
    QAction *action = menuItem(item.name);
    // Checked here as well, so a call that does not come from the action cannot run a disabled
    // item.
    if (action && !action->isEnabled())
        return;
    // Runs as a slot, and exceptions must not pass through Qt's event loop, so errors are shown
    // here.
    try {
        switch (item.command) {
        case MenuCommand::Form:
            openForm(item.form, item.tag);
            break;
        case MenuCommand::Pages:
            // Split at the commas: "a,b" gives two pages, while an empty text gives a list with
            // one empty entry.
            openForm(item.form, item.tag, item.pages.split(u','));
            break;
        case MenuCommand::Managers:
            if (checkManager())
                openForm(item.form, item.tag);
            break;
        case MenuCommand::Sales:
            openForm(item.form, 0);
            // The cashier's name is read after the first form was opened, and without one the list
            // form is not opened.
            if (!Tfr_dm::instance().CashierName.isEmpty())
                openForm(item.listForm, item.tag);
            break;
        case MenuCommand::Calculator:
            Desktop::instance().startProgram(calculatorProgram(), {});
            break;
        case MenuCommand::About:
            if (m_about)
                m_about->exec();
            break;
        case MenuCommand::Submenu:
        case MenuCommand::None:
            break;
        }
    } catch (const DbError &e) {
        Desktop::instance().error(e.message());
    } catch (const std::exception &e) {
        Desktop::instance().error(QString::fromLocal8Bit(e.what()));
    }
}
