/*
 * Builds the shared list form and turns its keys, buttons and date presets into calls of virtual
 * methods. The constructor makes the actions first, because the search buttons connect to them,
 * then the date bar, the search panel and the grid. A chosen preset goes through presetRange()
 * into the two date boxes. Nothing here reads those boxes back: the derived form builds its query
 * and hands it to openList(), which fills the grid.
 */
#include "core/listframe.h"

#include "core/dates.h"
#include "core/dm.h"
#include "core/form_commands.h"
#include "core/widgets/edits.h"
#include "core/widgets/stripedgrid.h"
#include "core/widgets/titlebar.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

namespace {

// The parent owns the button and must not be null, since its style supplies the icon.
QToolButton *toolButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon,
                        const QString &hint = {})
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setAutoRaise(true);
    button->setToolTip(hint);
    return button;
}

// Gives an open end the same form as the Jalali date functions, so the table below can hold
// either.
QString openEnd()
{
    return DateEdit::emptyDate();
}

// The two ends of each preset, in the order of the preset list. The empty date leaves
// its end of the range open.
struct PresetRange {
    // Functions rather than ready dates: they are called each time a preset is applied, so "today"
    // stays right in a program left running past midnight.
    QString (*from)();
    QString (*to)();
};
// Indexed by the Preset value, so this table, the enum and presetNames() must keep one order.
// Index 4, FromLastWeek, runs from JalaliWeekAgo() to JalaliToday().
const PresetRange presetRanges[] = {
    {openEnd, JalaliToday},                // up to today
    {JalaliYesterday, JalaliYesterday},    // yesterday
    {JalaliToday, JalaliToday},            // today
    {JalaliTomorrow, JalaliTomorrow},      // tomorrow
    {JalaliWeekAgo, JalaliToday},          // from last week
    {JalaliToday, JalaliWeekLater},        // to next week
    {JalaliLastMonthSameDay, JalaliToday}, // last month
    {JalaliMonthStart, JalaliMonthEnd},    // this month
    {JalaliToday, JalaliNextMonthSameDay}, // to next month
    {JalaliToday, openEnd},                // the future
    {openEnd, openEnd},                    // all time
};

} // namespace

ListFrame::ListFrame(QWidget *parent)
    : FormFrame(QSize(884, 562), QStringLiteral("Image4"), parent)
{
    // Calling through a pointer to a virtual method still picks the override, so passing
    // &ListFrame::print runs the derived form's print(). The call happens when the action
    // triggers, not during construction, when the derived part does not exist yet.
    auto command = [this](const char *name, const QKeySequence &key, void (ListFrame::*run)()) {
        auto *action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        addAction(action);
        connect(action, &QAction::triggered, this, [this, run] { (this->*run)(); });
        return action;
    };
    act_new = command("act_new", Qt::Key_F4, &ListFrame::newDocument);
    act_edit = command("act_edit", Qt::Key_F2, &ListFrame::editDocument);
    act_del =
        command("act_del", QKeySequence(Qt::CTRL | Qt::Key_Delete), &ListFrame::deleteDocument);
    act_print = command("act_print", QKeySequence(Qt::CTRL | Qt::Key_P), &ListFrame::print);
    // The same QAction object as N1, not a copy: disabling or renaming one changes the other. The
    // same holds for N2 and N5 below.
    act_design = N1;
    act_resid = command("act_resid", QKeySequence(Qt::CTRL | Qt::Key_R), &ListFrame::printReceipt);
    act_design_resid = command("act_design_resid", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R),
                               &ListFrame::receiptDesign);
    act_excel = N2;
    act_search = command("act_search", QKeySequence(Qt::CTRL | Qt::Key_S), &ListFrame::search);
    act_show_search = command("act_show_search", Qt::Key_F3, &ListFrame::showSearch);
    act_help = N5;

    // The date bar, from right to left.
    auto *dateBar = new QHBoxLayout;
    ed_az = new DateEdit(this);
    ed_az->setObjectName(QStringLiteral("ed_az"));
    ed_ta = new DateEdit(this);
    ed_ta->setObjectName(QStringLiteral("ed_ta"));
    cmb_kind_date = new QComboBox(this);
    cmb_kind_date->setObjectName(QStringLiteral("cmb_kind_date"));
    cmb_kind_date->addItems(presetNames());
    cmb_kind_date->setCurrentIndex(UpToToday);
    cmb_kind_date->installEventFilter(this);
    // activated comes only from the user's choice, so setCurrentIndex() above selects the first
    // preset without writing its range into the date boxes.
    connect(cmb_kind_date, &QComboBox::activated, this, [this] { cmb_kind_dateCloseUp(); });

    sp_all_date = toolButton(this, "sp_all_date", QStyle::SP_DialogResetButton);
    connect(sp_all_date, &QToolButton::clicked, this, [this] { sp_all_dateClick(); });
    btn_Setting = toolButton(this, "btn_Setting", QStyle::SP_FileDialogDetailedView,
                             QStringLiteral("ابزار"));
    setSettingButton(btn_Setting);
    sp_search = toolButton(this, "sp_search", QStyle::SP_FileDialogContentsView,
                           QStringLiteral("جستجو  F3"));
    connect(sp_search, &QToolButton::clicked, act_show_search, &QAction::trigger);

    auto caption = [this](const QString &text, QWidget *box) {
        auto *label = new QLabel(text, this);
        label->setBuddy(box);
        return label;
    };
    dateBar->addWidget(caption(QStringLiteral("از تاريخ : "), ed_az));
    dateBar->addWidget(ed_az);
    dateBar->addWidget(cmb_kind_date);
    dateBar->addWidget(caption(QStringLiteral("تا تاريخ : "), ed_ta));
    dateBar->addWidget(ed_ta);
    dateBar->addWidget(sp_all_date);
    dateBar->addStretch();
    dateBar->addWidget(btn_Setting);
    dateBar->addWidget(sp_search);
    bodyLayout()->addLayout(dateBar);

    // The search panel, closed at start.
    pnl_search = new QFrame(this);
    pnl_search->setObjectName(QStringLiteral("pnl_search"));
    pnl_search->setFrameShape(QFrame::StyledPanel);
    SpeedButton2 = toolButton(pnl_search, "SpeedButton2", QStyle::SP_TitleBarCloseButton);
    // Only closes the panel, while act_show_search toggles it.
    connect(SpeedButton2, &QToolButton::clicked, pnl_search, &QWidget::hide);
    btn_search = new QPushButton(QStringLiteral("جستجو   Ctrl+S  "), pnl_search);
    btn_search->setObjectName(QStringLiteral("btn_search"));
    btn_search->setAutoDefault(false);
    connect(btn_search, &QPushButton::clicked, act_search, &QAction::trigger);
    // Created here so that a derived constructor, which runs after this one, can already add its
    // filters through searchLayout().
    m_searchLayout = new QHBoxLayout;
    auto *searchRow = new QHBoxLayout(pnl_search);
    searchRow->addWidget(SpeedButton2, 0, Qt::AlignTop);
    searchRow->addLayout(m_searchLayout, 1);
    searchRow->addWidget(btn_search, 0, Qt::AlignBottom);
    pnl_search->hide();
    bodyLayout()->addWidget(pnl_search);
    reserveWidthFor(pnl_search);

    DBGrid1 = new StripedGrid(this);
    bodyLayout()->addWidget(DBGrid1, 1);

    // insertSeparator() puts the line directly before N2, the export entry, so N2 must already be
    // in the menu.
    N6 = menu_Setting->insertSeparator(N2);
    N6->setObjectName(QStringLiteral("N6"));
}

QStringList ListFrame::presetNames()
{
    return {
        QStringLiteral("تا امروز"),      QStringLiteral("ديروز"),
        QStringLiteral("امروز"),         QStringLiteral("فردا"),
        QStringLiteral("از هفته گذشته"), QStringLiteral("تا هفته آينده"),
        QStringLiteral("ماه گذشته"),     QStringLiteral("ماه جاري"),
        QStringLiteral("تا ماه آينده"),  QStringLiteral("آينده"),
        QStringLiteral("کل زمان ها"),
    };
}

std::pair<QString, QString> ListFrame::presetRange(int preset)
{
    // Indexes 0 to 10 are valid. Anything else, such as the -1 of a combo box without a selection,
    // gives two null strings, which differ from the empty date of an open end.
    if (preset < 0 || preset >= int(std::size(presetRanges)))
        return {};
    return {presetRanges[preset].from(), presetRanges[preset].to()};
}

void ListFrame::cmb_kind_dateCloseUp()
{
    const auto [from, to] = presetRange(cmb_kind_date->currentIndex());
    // Null means no preset was found, and the boxes keep their dates. An open start is not null,
    // so UpToToday passes this test.
    if (from.isNull())
        return;
    ed_az->setDate(from);
    ed_ta->setDate(to);
}

// The preset list keeps its selection; only the two boxes change.
void ListFrame::sp_all_dateClick()
{
    ed_az->setDate(DateEdit::emptyDate());
    ed_ta->setDate(DateEdit::emptyDate());
}

// The leading :: is needed because this method hides the free function of the same name. The
// actions go in the order new, edit, delete.
void ListFrame::enableByRights(int menuCode)
{
    ::enableByRights(menuCode, {act_new, act_edit, act_del});
}

void ListFrame::openList(const QString &sql, const SqlParams &params)
{
    DBGrid1->open(Tfr_dm::instance().connection(), sql, params);
}

void ListFrame::showSearch()
{
    // isVisible() is also false while the form itself is not shown, so a call before that opens
    // the panel.
    pnl_search->setVisible(!pnl_search->isVisible());
}

bool ListFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Applies the preset again when the user moves on to another box. The focus also leaves when
    // the combo box opens its own list or another window becomes active; neither ends the choice,
    // so both reasons are left out.
    if (watched == cmb_kind_date && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            cmb_kind_dateCloseUp();
    }
    // The event is passed on in every case, so the combo box still handles its own loss of focus
    // unless the base class stops it.
    return FormFrame::eventFilter(watched, event);
}
