#include "core/formframe.h"

#include "core/keyboard.h"
#include "core/look.h"
#include "core/widgets/editgrid.h"
#include "core/widgets/edits.h"
#include "core/widgets/focushighlight.h"
#include "core/widgets/titlebar.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int controlSpacing = 6;

// Commits the cell being typed in each of the form's editable grids, as leaving it
// would; false when a grid refuses the value typed (it has said why), and the command
// that asked does not run. Every command of a form, from its key, its button or a
// pop-up entry, comes this way first.
bool takeTypedCells(const QWidget *form)
{
    const QList<EditGrid *> grids = form->findChildren<EditGrid *>();
    for (EditGrid *grid : grids)
        if (!grid->commitTypedCell())
            return false;
    return true;
}

// The scroll area that holds the body.
const QString bodyAreaName = QStringLiteral("scr_body");

// Moves the trailing commands of a bottom row too wide for `width` to rows of their
// own below it, keeping their order; the close button stays at the first row's end.
void wrapButtonRow(QBoxLayout *outer, QHBoxLayout *row, QWidget *keep, int width)
{
    QHBoxLayout *from = row;
    while (from->minimumSize().width() > width) {
        const QMargins margins = from->contentsMargins();
        int used = margins.left() + margins.right() +
                   (keep && from == row ? keep->sizeHint().width() + from->spacing() : 0);
        int cut = -1;
        for (int i = 0; i < from->count(); ++i) {
            QLayoutItem *item = from->itemAt(i);
            QWidget *widget = item->widget();
            if (widget && (widget == keep || widget->isHidden()))
                continue;
            used += item->sizeHint().width() + from->spacing();
            if (used > width && i > 0 && widget) {
                cut = i;
                break;
            }
        }
        if (cut < 0)
            return;
        auto *next = new QHBoxLayout;
        next->setContentsMargins(margins.left(), 0, margins.right(), margins.bottom());
        next->setSpacing(from->spacing());
        for (int i = cut; i < from->count();) {
            QWidget *widget = from->itemAt(i)->widget();
            if (!widget || widget == keep) {
                ++i;
                continue;
            }
            from->removeWidget(widget);
            next->addWidget(widget);
        }
        next->addStretch();
        outer->addLayout(next);
        from = next;
    }
}

void invalidateLayouts(QLayout *layout)
{
    layout->invalidate();
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout *inner = layout->itemAt(i)->layout())
            invalidateLayouts(inner);
}

// Makes every size the layouts hold for the widgets inside `root` current: a combo
// filled since the layouts last asked, a panel that has not been shown yet.
void refreshSizeHints(QWidget *root)
{
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : std::as_const(widgets)) {
        if (w->isWindow() && w != root)
            continue;
        w->updateGeometry();
        if (QLayout *layout = w->layout())
            invalidateLayouts(layout);
    }
}

} // namespace

FormFrame::FormFrame(const QSize &clientSize, const QString &iconName, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_clientSize(clientSize)
{
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    Panel1 = new TitleBar(iconName, this);
    setTitle(QStringLiteral("عنوان فرم               "));
    // What the keys type, beside the settings picture at the title bar's left end, as a
    // desktop shows its layout.
    if (auto *bar = qobject_cast<QHBoxLayout *>(Panel1->layout()))
        bar->insertWidget(bar->count() - 1, keyboardIndicator(Panel1));

    btn_Close = new QPushButton(QStringLiteral("انصراف"), this);
    btn_Close->setObjectName(QStringLiteral("btn_Close"));
    btn_Close->setAutoDefault(false);
    btn_Close->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

    act_Close = new QAction(this);
    act_Close->setObjectName(QStringLiteral("act_Close"));
    act_Close->setShortcut(Qt::Key_Escape);
    addAction(act_Close);
    connect(act_Close, &QAction::triggered, this, &QDialog::reject);
    connect(btn_Close, &QPushButton::clicked, act_Close, &QAction::trigger);

    menu_Setting = new QMenu(this);
    menu_Setting->setObjectName(QStringLiteral("menu_Setting"));
    menu_Setting->setLayoutDirection(Qt::RightToLeft);
    auto entry = [this](const char *name, const QString &text, const QKeySequence &key,
                        void (FormFrame::*command)()) {
        auto *action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        addAction(action);
        menu_Setting->addAction(action);
        connect(action, &QAction::triggered, this, [this, command] {
            if (takeTypedCells(this))
                (this->*command)();
        });
        return action;
    };
    N1 = entry("N1", QStringLiteral("طراحي چاپ"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P),
               &FormFrame::printDesign);
    N2 = entry("N2", QStringLiteral("ارسال به اکسل"), QKeySequence(Qt::CTRL | Qt::Key_E),
               &FormFrame::exportToExcel);
    N4 = menu_Setting->addSeparator();
    N4->setObjectName(QStringLiteral("N4"));
    N5 = entry("N5", QStringLiteral("راهنمــــا"), QKeySequence(Qt::Key_F1), &FormFrame::showHelp);
    setSettingButton(Panel1->settingButton());

    // The outer layout has no spacing, so the title bar sits flush; the body and the
    // button row set their own, or they and the layouts inside them would take the
    // outer one's none and every box would touch its neighbour.
    // The body scrolls where the screen is too small for it, so the title bar and the
    // command buttons below stay on the screen; where it has room, it fills it.
    auto *bodyArea = new QScrollArea(this);
    bodyArea->setObjectName(bodyAreaName);
    bodyArea->setFrameShape(QFrame::NoFrame);
    bodyArea->setWidgetResizable(true);
    bodyArea->setFocusPolicy(Qt::NoFocus);
    bodyArea->viewport()->setAutoFillBackground(false);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("pnl_body"));
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(8, 8, 8, 4);
    m_body->setSpacing(controlSpacing);
    m_buttons = new QHBoxLayout;
    m_buttons->setContentsMargins(8, 4, 8, 8);
    m_buttons->setSpacing(controlSpacing);
    m_buttons->addStretch();
    m_buttons->addWidget(btn_Close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    bodyArea->setWidget(body);
    layout->addWidget(bodyArea, 1);
    layout->addLayout(m_buttons);
    resize(clientSize);
}

void FormFrame::setTitle(const QString &title)
{
    Panel1->setCaption(title);
    setWindowTitle(title.trimmed());
}

QString FormFrame::title() const
{
    return Panel1->caption();
}

void FormFrame::setSettingButton(QAbstractButton *button)
{
    if (m_settingButton)
        disconnect(m_settingButton, nullptr, this, nullptr);
    m_settingButton = button;
    Panel1->setSettingOffered(button == Panel1->settingButton());
    connect(button, &QAbstractButton::clicked, this, &FormFrame::btn_settingClick);
}

QAction *FormFrame::newCommand(const QString &name, const QKeySequence &key)
{
    auto *action = new QAction(this);
    action->setObjectName(name);
    action->setShortcut(key);
    addAction(action);
    return action;
}

QAction *FormFrame::menuEntry(const char *name, const QString &text, QAction *command)
{
    auto *entry = new QAction(text, menu_Setting);
    entry->setObjectName(QString::fromLatin1(name));
    // Shown here; the form's command handles the key.
    entry->setShortcut(command->shortcut());
    entry->setShortcutContext(Qt::WidgetShortcut);
    connect(entry, &QAction::triggered, command, [this, command] {
        if (takeTypedCells(this))
            command->trigger();
    });
    menu_Setting->addAction(entry);
    return entry;
}

QPoint FormFrame::settingMenuPoint() const
{
    return m_settingButton->mapToGlobal(
        QPoint(m_settingButton->width(), m_settingButton->height()));
}

void FormFrame::btn_settingClick()
{
    menu_Setting->popup(settingMenuPoint());
}

QPushButton *FormFrame::addButton(const QString &name, const QString &caption, QAction *action)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    m_buttons->insertWidget(m_addedButtons++, button);
    if (action) {
        connect(button, &QPushButton::clicked, action, [this, action] {
            if (takeTypedCells(this))
                action->trigger();
        });
        auto follow = [button, action] {
            button->setEnabled(action->isEnabled());
            button->setVisible(action->isVisible());
        };
        connect(action, &QAction::changed, button, follow);
        follow();
    }
    return button;
}

void FormFrame::showEvent(QShowEvent *event)
{
    // Again on every showing, for the boxes a derived form added since.
    highlightDataEntry(this);
    const QList<QWidget *> children = findChildren<QWidget *>();
    for (QWidget *child : children)
        child->installEventFilter(this);
    // A command's key reaches its action as a shortcut event: the cells being typed
    // are taken first.
    const QList<QAction *> commands = actions();
    for (QAction *command : commands)
        command->installEventFilter(this);
    const bool first = !m_shownBefore;
    if (first) {
        m_shownBefore = true;
        // A bottom row wider than the screen goes on in a second row.
        if (auto *outer = qobject_cast<QBoxLayout *>(layout()))
            wrapButtonRow(outer, m_buttons, btn_Close, screenRoom(this).width());
        fitToContent(false);
    }
    QDialog::showEvent(event);
    FormShow();
    // What FormShow filled (the lookups, the rows) may want more room than the empty
    // boxes did.
    if (first)
        fitToContent(true);
}

QSize FormFrame::bodyWanted() const
{
    QWidget *body = m_body->parentWidget();
    // A grid wants every column and row it holds rather than a scroll area's nominal
    // size; asked once here, it does not follow its rows afterwards.
    QList<QAbstractItemView *> grids;
    const QList<QAbstractItemView *> views = body->findChildren<QAbstractItemView *>();
    for (QAbstractItemView *view : views) {
        if (view->window() != this || qobject_cast<QHeaderView *>(view) ||
            view->sizeAdjustPolicy() != QAbstractScrollArea::AdjustIgnored)
            continue;
        view->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
        grids << view;
    }
    QSize wanted = body->sizeHint().expandedTo(body->minimumSizeHint());
    for (QAbstractItemView *grid : std::as_const(grids))
        grid->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    const QMargins margins = m_body->contentsMargins();
    for (const QPointer<QWidget> &part : m_reserved)
        if (part && part->isHidden())
            wanted.setWidth(std::max(wanted.width(),
                                     part->sizeHint().width() + margins.left() + margins.right()));
    return wanted;
}

void FormFrame::fitToContent(bool growOnly)
{
    // A combo first shown before its list was filled keeps the width of the empty list.
    const QList<QComboBox *> combos = findChildren<QComboBox *>();
    for (QComboBox *combo : combos) {
        if (combo->sizeAdjustPolicy() != QComboBox::AdjustToContentsOnFirstShow)
            continue;
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    }
    refreshSizeHints(this);
    // The title bar and the rows of commands take their preferred height beside a body
    // that scrolls, so the body's room is what they leave of that.
    const QSize title = layout()->itemAt(0)->sizeHint();
    const QSize body = bodyWanted();
    QSize buttons;
    for (int i = 2; i < layout()->count(); ++i) {
        const QSize rowSize = layout()->itemAt(i)->sizeHint();
        buttons = {std::max(buttons.width(), rowSize.width()),
                   buttons.height() + rowSize.height()};
    }
    // What the form needs to show its body whole, or its designed size if larger.
    const QSize wanted =
        m_clientSize.expandedTo({std::max({title.width(), body.width(), buttons.width()}),
                                 title.height() + body.height() + buttons.height()});
    // Never beyond the screen, never so small that the title bar and the command
    // buttons lose room; the body gets what is left, and scrolls.
    QSize fitted = wanted.boundedTo(screenRoom(this)).expandedTo(minimumSizeHint());
    if (growOnly) {
        // A form that set its own size keeps it unless its contents want more.
        fitted = fitted.expandedTo(size());
        if (fitted == size())
            return;
    }
    setFixedSize(fitted);
    // The rows around the body may take a pixel more than they said: the body gets the
    // room it wants where the screen has it, or its scroll bars would take some.
    layout()->activate();
    if (const auto *area = findChild<QScrollArea *>(bodyAreaName, Qt::FindDirectChildrenOnly)) {
        const QSize lack = (body - area->size()).expandedTo({0, 0});
        if (!lack.isNull()) {
            fitted = (fitted + lack).boundedTo(screenRoom(this)).expandedTo(fitted);
            setFixedSize(fitted);
        }
    }
    // Grown once shown: centred again, unless the form placed itself.
    if (growOnly && !testAttribute(Qt::WA_Moved)) {
        adjustPosition(parentWidget());
        setAttribute(Qt::WA_Moved, false);
    }
}

void FormFrame::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    QWidget *focus = focusWidget();
    if (enter && plain && focus) {
        if (const QPointer<QWidget> target = m_enterTargets.value(focus); target) {
            target->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    // Buttons, grids and multi-line boxes keep Enter for themselves.
    if (enter && plain && focus && !qobject_cast<QAbstractButton *>(focus) &&
        !qobject_cast<QAbstractItemView *>(focus) && !qobject_cast<QTextEdit *>(focus) &&
        !qobject_cast<QPlainTextEdit *>(focus)) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool FormFrame::eventFilter(QObject *watched, QEvent *event)
{
    // A name longer than its box is told, not cut without a word.
    if (event->type() == QEvent::KeyPress)
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            tellWhenTooLong(box, *static_cast<QKeyEvent *>(event));
    // Esc leaves the form, whatever a cell holds.
    if (event->type() == QEvent::Shortcut && watched != act_Close &&
        qobject_cast<QAction *>(watched) && !takeTypedCells(this))
        return true;
    // A box that takes the focus, by a key or from the program, is scrolled into view.
    if (event->type() == QEvent::FocusIn) {
        auto *box = qobject_cast<QWidget *>(watched);
        auto *area = findChild<QScrollArea *>(bodyAreaName, Qt::FindDirectChildrenOnly);
        if (box && area && m_body->parentWidget()->isAncestorOf(box))
            area->ensureWidgetVisible(box, 8, 8);
    }
    // A box would keep some keys for itself (Ctrl+Del deletes a word in an edit box);
    // the form's commands come first, wherever the focus is.
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeySequence typed(static_cast<QKeyEvent *>(event)->keyCombination());
        const QList<QAction *> commands = actions();
        for (const QAction *command : commands) {
            if (command->isEnabled() && command->isVisible() &&
                command->shortcut().matches(typed) == QKeySequence::ExactMatch) {
                event->ignore();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
