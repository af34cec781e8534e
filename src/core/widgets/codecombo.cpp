#include "core/widgets/codecombo.h"

#include "core/db/errors.h"
#include "core/dm.h"

#include <QCompleter>
#include <QLineEdit>
#include <QSqlError>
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
                     const QVariantList &values)
{
    QSqlQuery query(Tfr_dm::instance().connection());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DbError(query.lastError(), sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw DbError(query.lastError(), sql);
    const int key = query.record().indexOf(keyField);
    const int name = query.record().indexOf(listField);
    if (key < 0 || name < 0)
        throw DbError(QStringLiteral("column not found"), sql);
    clear();
    while (query.next())
        addItem(query.value(name).toString(), query.value(key));
    setCurrentIndex(-1);
}

QVariant CodeCombo::code() const
{
    // A typed name that matches no row is no choice.
    if (currentIndex() < 0 || currentText() != itemText(currentIndex()))
        return {};
    return currentData();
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
