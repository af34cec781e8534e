/*
 * Keeps a code box and a combo on one record. Each side listens only for what the user does in the
 * other, so the value written across never comes back as a new change.
 */
#include "core/widgets/code_pair.h"

#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"

void pairCodeAndCombo(DigitEdit *code, CodeCombo *combo)
{
    QObject::connect(code, &QLineEdit::textEdited, combo, [code, combo] {
        // An emptied box leaves the combo's choice alone.
        if (code->text().isEmpty())
            return;
        combo->setCode(double(code->number()));
    });
    QObject::connect(combo, &QComboBox::activated, code, [code, combo] {
        if (combo->hasChoice())
            code->setText(QString::number(combo->code().toLongLong()));
    });
}

void setCodeAndCombo(DigitEdit *code, CodeCombo *combo, const QVariant &value)
{
    combo->setCode(value);
    code->setText(combo->hasChoice() ? QString::number(combo->code().toLongLong()) : QString());
}
