/*
 * Takes a cell from the first key to the form. edit() remembers the open editor and its cell, and
 * commitData() checks a number column's text and leaves either the changed cell or a refusal
 * waiting. Once the editor is gone, closeEditor() or the step that closed it delivers what waits.
 * Enter and Tab, caught in the editor or on the grid, then move the cursor on, unless the value
 * was refused or the form has already moved it.
 */
#include "core/widgets/editgrid.h"

#include "core/desktop.h"

#include <QAbstractItemDelegate>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QScopedValueRollback>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

bool isEnterOrTab(const QKeyEvent *key)
{
    // The keypad flag is masked out so that the keypad's Enter counts too; with Shift, Ctrl or Alt
    // held the key is left to the grid or the editor.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            key->key() == Qt::Key_Tab) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

EditGrid::EditGrid(int rows, int columns, QWidget *parent) : QTableWidget(rows, columns, parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab stays in the grid and moves on as Enter does.
    setTabKeyNavigation(true);
    // Typing in a cell starts changing it, as the key typed.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // A change made inside commitData() is only noted, as the editor is still open; any other
        // change is announced at once.
        if (m_committing)
            m_typed = indexFromItem(item);
        else
            emit cellTyped(item->row(), item->column());
    });
}

void EditGrid::setNumberColumn(int column, const NumberRule &rule)
{
    m_numberColumns.insert(column, rule);
}

void EditGrid::setMoveOn(std::function<void(int, int)> moveOn)
{
    m_moveOn = std::move(moveOn);
}

bool EditGrid::isTyping() const
{
    return m_editor != nullptr;
}

bool EditGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool editing = QTableWidget::edit(index, trigger, event);
    if (editing && state() == EditingState) {
        if (QWidget *editor = indexWidget(index); editor && editor != m_editor) {
            m_editing = index;
            m_editor = editor;
            // Qt runs the filter installed last first, so the grid's own goes in before the
            // window's.
            editor->installEventFilter(this);
            // The form's commands come first in the editor as in its other boxes (an
            // editor would keep Ctrl+Del, say, for itself).
            if (window() != this)
                editor->installEventFilter(window());
        }
    }
    return editing;
}

void EditGrid::commitData(QWidget *editor)
{
    const QScopedValueRollback committing(m_committing, true);
    const auto rule = m_numberColumns.constFind(m_editing.column());
    // Plain columns, and an editor that is not the tracked one, are written by the delegate as
    // usual.
    if (editor != m_editor || !m_editing.isValid() || rule == m_numberColumns.constEnd()) {
        QTableWidget::commitData(editor);
        return;
    }
    // The user property is the value the editor's class declares as its own, so no editor type is
    // assumed here.
    const QByteArray property = editor->metaObject()->userProperty().name();
    const QString text = editor->property(property.constData()).toString().trimmed();
    // An emptied cell keeps its value.
    if (text.isEmpty())
        return;
    const QString caption = model()->headerData(m_editing.column(), Qt::Horizontal).toString();
    const QString refusal = numberRefusal(text, *rule, caption);
    if (!refusal.isEmpty()) {
        m_refusal = Refusal{m_editing, refusal};
        return;
    }
    // The dereference relies on numberRefusal() having turned away any text that typedNumber()
    // cannot read.
    const double value = *typedNumber(text);
    // Compared as numbers, so the same value written another way sets nothing and reports no
    // change.
    if (typedNumber(m_editing.data(Qt::EditRole).toString()) == value)
        return;
    model()->setData(m_editing, plainNumber(value));
}

void EditGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool ours = editor == m_editor;
    if (ours) {
        editor->removeEventFilter(this);
        editor->removeEventFilter(window());
        m_editor = nullptr;
        m_editing = QPersistentModelIndex();
    }
    QTableWidget::closeEditor(editor, hint);
    // Left by a click or the focus moving on: the form hears of it once the view is
    // done moving.
    if (!m_finishing && (m_typed.isValid() || m_refusal))
        QTimer::singleShot(0, this, [this] {
            // Looked at again when the timer fires: commitTypedCell() may have dealt with it in
            // between, and then neither branch does anything.
            if (m_refusal)
                showRefusal();
            else
                deliverTyped();
        });
}

void EditGrid::closeTyping()
{
    QWidget *editor = m_editor;
    if (!editor)
        return;
    const QScopedValueRollback finishing(m_finishing, true);
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool EditGrid::commitTypedCell()
{
    closeTyping();
    if (m_refusal) {
        showRefusal();
        return false;
    }
    deliverTyped();
    return true;
}

void EditGrid::finishTyping()
{
    // Saved first, because closing the editor resets m_editing.
    const int row = m_editing.row();
    const int column = m_editing.column();
    closeTyping();
    if (m_refusal) {
        // Never inside the key that closed the editor.
        QTimer::singleShot(0, this, [this] {
            if (m_refusal)
                showRefusal();
        });
        return;
    }
    deliverTyped();
    // Unless the form has placed the cursor itself (a code filling its line).
    if (currentRow() == row && currentColumn() == column)
        moveOn(row, column);
}

void EditGrid::deliverTyped()
{
    if (!m_typed.isValid())
        return;
    const int row = m_typed.row();
    const int column = m_typed.column();
    // Cleared before the signal, so that a slot which commits again does not find the same cell
    // still waiting.
    m_typed = QPersistentModelIndex();
    emit cellTyped(row, column);
}

void EditGrid::showRefusal()
{
    // Taken and cleared before the message, so that a queued call running meanwhile cannot show it
    // twice.
    const Refusal refusal = *m_refusal;
    m_refusal.reset();
    m_typed = QPersistentModelIndex();
    ShowMsg(numberRefusalTitle(), refusal.message);
    if (refusal.cell.isValid())
        setCurrentIndex(refusal.cell);
    setFocus();
}

void EditGrid::moveOn(int row, int column)
{
    if (m_moveOn)
        m_moveOn(row, column);
    else
        moveToNextEditable(row, column);
}

void EditGrid::moveToNextEditable(int row, int column)
{
    // From row 1, column 2 of four columns the search tries column 3, then row 2 from column 0.
    // With no current cell (row -1) it starts at row 0, column 0.
    for (int r = qMax(row, 0); r < rowCount(); ++r) {
        for (int c = r == row ? column + 1 : 0; c < columnCount(); ++c) {
            const QTableWidgetItem *cell = item(r, c);
            if (!isColumnHidden(c) && cell && (cell->flags() & Qt::ItemIsEditable) &&
                (cell->flags() & Qt::ItemIsEnabled)) {
                setCurrentCell(r, c);
                return;
            }
        }
    }
    emit pastLastCell();
}

void EditGrid::keyPressEvent(QKeyEvent *event)
{
    if (state() != EditingState && isEnterOrTab(event)) {
        moveOn(currentRow(), currentColumn());
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

bool EditGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress &&
        isEnterOrTab(static_cast<QKeyEvent *>(event))) {
        finishTyping();
        // Consuming the key keeps it from the delegate's own filter, which would commit and close
        // the editor by itself.
        return true;
    }
    return QTableWidget::eventFilter(watched, event);
}
