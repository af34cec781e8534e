#pragma once

#include "core/widgets/typed_number.h"

#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableWidget>

#include <functional>
#include <optional>

// The editable grid of the document forms' lines (invoices, returns, purchases, a menu
// item's recipe). A cell is typed into its editor and reaches the form only after the
// editor has closed: the form hears of it through cellTyped(), never from inside the
// commit, so nothing it does (a message, refilling the grid) can pull the editor away
// while the grid still uses it. A number column refuses what is not a number, and zero
// or a negative number where its rule says so: the cell keeps its old value and the
// refusal is shown once the editor has closed. Enter and Tab, in a cell's editor or on
// the grid, move on to the next editable cell. A form's command commits the cell being
// typed first (commitTypedCell(), called by FormFrame for every command).
class EditGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit EditGrid(int rows, int columns, QWidget *parent = nullptr);

    // The column takes numbers under the rule; its header's text names it in a refusal.
    void setNumberColumn(int column, const NumberRule &rule = {});

    // Commits the cell being typed, as leaving it would. False when the grid refuses a
    // value (the one being typed, or one refused a moment ago whose message is still to
    // come): the refusal is shown now, the cell has its old value and is current again.
    bool commitTypedCell();

    // Where Enter and Tab go from a cell; by default moveToNextEditable().
    void setMoveOn(std::function<void(int row, int column)> moveOn);
    // The next editable visible cell of the row, then the first one of the rows below;
    // past the last one pastLastCell() is emitted.
    void moveToNextEditable(int row, int column);

    // True while a cell's editor is open.
    bool isTyping() const;

signals:
    // A cell's value changed: typed by the user (after its editor has closed) or set on
    // its item by code.
    void cellTyped(int row, int column);
    // Enter or Tab on the last editable cell.
    void pastLastCell();

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Refusal {
        QPersistentModelIndex cell;
        QString message;
    };

    // Commits and closes the open editor; a change or a refusal waits in m_typed or
    // m_refusal.
    void closeTyping();
    void finishTyping();
    void deliverTyped();
    void showRefusal();
    void moveOn(int row, int column);

    QHash<int, NumberRule> m_numberColumns;
    std::function<void(int, int)> m_moveOn;
    QPersistentModelIndex m_editing;
    QPointer<QWidget> m_editor;
    QPersistentModelIndex m_typed;
    std::optional<Refusal> m_refusal;
    // Inside commitData(): a change of an item waits for the editor to close.
    bool m_committing = false;
    // Closing from the grid's own step, which delivers by itself.
    bool m_finishing = false;
};
