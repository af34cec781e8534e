#include "core/widgets/codecombo.h"

#include "core/db/errors.h"

#include <QCompleter>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QSqlRecord>

CodeCombo::CodeCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    completer()->setCompletionMode(QCompleter::PopupCompletion);
    completer()->setFilterMode(Qt::MatchContains);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
}

void CodeCombo::fill(const QString &sql, const QString &keyField, const QString &listField,
                     const SqlParams &params)
{
    QSqlQuery query = sqlExec(sql, params);
    const int key = query.record().indexOf(keyField);
    const int name = query.record().indexOf(listField);
    if (key < 0 || name < 0)
        throw DbError(QStringLiteral("column not found"), sql);
    clear();
    {
        // The first row added becomes current for a moment; nothing listening to the
        // combo may take it for a choice.
        const QSignalBlocker quiet(this);
        while (query.next())
            addItem(query.value(name).toString(), query.value(key));
        setCurrentIndex(-1);
    }
}

int CodeCombo::chosenRow() const
{
    const QString text = currentText();
    if (text.isEmpty())
        return -1;
    if (currentIndex() >= 0 && itemText(currentIndex()) == text)
        return currentIndex();
    // A whole name typed chooses its row even before the combo has made it current.
    return findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

QVariant CodeCombo::code() const
{
    const int row = chosenRow();
    return row < 0 ? QVariant() : itemData(row);
}

void CodeCombo::setCode(const QVariant &code)
{
    int found = -1;
    if (!code.isNull())
        for (int i = 0; i < count() && found < 0; ++i)
            if (itemData(i) == code)
                found = i;
    setCurrentIndex(found);
    if (found < 0)
        clearEditText();
}
