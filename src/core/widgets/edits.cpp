#include "core/widgets/edits.h"

#include "core/amounts.h"
#include "core/dates.h"
#include "core/desktop.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/typed_number.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QValidator>

#include <memory>

namespace {

// The key's text with a Persian or Arabic-Indic digit turned into its Latin digit.
std::unique_ptr<QKeyEvent> latinDigitKey(const QKeyEvent &event)
{
    return std::make_unique<QKeyEvent>(event.type(), event.key(), event.modifiers(),
                                       toLatinDigits(event.text()), event.isAutoRepeat(),
                                       ushort(event.count()));
}

bool isTypedCharacter(const QKeyEvent &event)
{
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

const QChar blank = u' ';
const QChar maskBlank = u'_';

// A character a number box does not take is told once the key is done, and once for
// the keys typed before the message shows.
void refuseKey(QLineEdit *box, const QString &typed)
{
    static const char pending[] = "refusalPending";
    if (box->property(pending).toBool())
        return;
    box->setProperty(pending, true);
    QTimer::singleShot(0, box, [box, typed] {
        box->setProperty(pending, false);
        ShowMsg(numberRefusalTitle(), notANumberText(typed));
    });
}

// Digits of either keyboard (turned into Latin ones) and, in an amount, group commas:
// pasted text is held to what a key could type.
class DigitValidator final : public QValidator {
public:
    DigitValidator(bool commas, QObject *parent) : QValidator(parent), m_commas(commas) {}

    State validate(QString &input, int &) const override
    {
        input = toLatinDigits(input);
        for (const QChar c : std::as_const(input))
            if (!(c >= u'0' && c <= u'9') && !(m_commas && c == u','))
                return Invalid;
        return Acceptable;
    }

private:
    bool m_commas;
};

} // namespace

DigitEdit::DigitEdit(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new DigitValidator(false, this));
    setLayoutDirection(Qt::LeftToRight);
    setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
}

qint64 DigitEdit::number() const
{
    return RemoveCommas(text()).toLongLong();
}

void DigitEdit::setNumber(qint64 value)
{
    setText(QString::number(value));
}

void DigitEdit::keyPressEvent(QKeyEvent *event)
{
    if (isTypedCharacter(*event)) {
        const std::unique_ptr<QKeyEvent> latin = latinDigitKey(*event);
        const QChar typed = latin->text().at(0);
        if (typed < u'0' || typed > u'9') {
            refuseKey(this, latin->text());
            return;
        }
        QLineEdit::keyPressEvent(latin.get());
        event->setAccepted(latin->isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

AmountEdit::AmountEdit(QWidget *parent) : DigitEdit(parent)
{
    setValidator(new DigitValidator(true, this));
}

double AmountEdit::amount() const
{
    return RemoveCommas(text()).toDouble();
}

void AmountEdit::setAmount(double value)
{
    setText(formatAmount(value));
}

void AmountEdit::keyReleaseEvent(QKeyEvent *event)
{
    DigitEdit::keyReleaseEvent(event);
    RegroupEdit(*this);
}

DateEdit::DateEdit(QWidget *parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("9999/99/99;_"));
    setLayoutDirection(Qt::LeftToRight);
    setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    setText(emptyDate());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString DateEdit::date() const
{
    QString shown = displayText();
    shown.replace(maskBlank, blank);
    return shown;
}

void DateEdit::setDate(const QString &date)
{
    setText(date);
}

QSize DateEdit::sizeHint() const
{
    // Room for one date and the frame; a date box never needs more.
    QSize hint = QLineEdit::sizeHint();
    hint.setWidth(fontMetrics().horizontalAdvance(emptyDate()) + 24);
    return hint;
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    if (isTypedCharacter(*event)) {
        const std::unique_ptr<QKeyEvent> latin = latinDigitKey(*event);
        QLineEdit::keyPressEvent(latin.get());
        event->setAccepted(latin->isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Losing the focus to another window (a message box, a pop-up) is not leaving.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (QString(date()).remove(blank) == QStringLiteral("//"))
        setText(emptyDate());
    emit dateChecked(CheckJalaliDate(date()));
}

void zeroWhenEmptied(QLineEdit *box)
{
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString &text) {
        if (text.isEmpty())
            box->setText(QStringLiteral("0"));
        else if (auto *amount = qobject_cast<AmountEdit *>(box);
                 amount && text.size() > 1 && text.startsWith(u'0'))
            amount->setAmount(amount->amount());
    });
}

QLabel *requiredMark(QWidget *parent)
{
    auto *star = new QLabel(QStringLiteral("*"), parent);
    star->setStyleSheet(QStringLiteral("color: red;"));
    return star;
}

void emptyWhenUnticked(QCheckBox *check, const QList<QWidget *> &boxes)
{
    QObject::connect(check, &QCheckBox::toggled, check, [boxes](bool on) {
        if (on)
            return;
        for (QWidget *box : boxes) {
            if (auto *date = qobject_cast<DateEdit *>(box))
                date->setDate(DateEdit::emptyDate());
            else if (auto *combo = qobject_cast<CodeCombo *>(box))
                combo->setCode(QVariant());
            else if (auto *list = qobject_cast<QComboBox *>(box))
                list->setCurrentIndex(-1);
            else if (auto *edit = qobject_cast<QLineEdit *>(box))
                edit->setText(edit->property("emptyText").toString());
        }
    });
}

QVariant numberOrNull(const QLineEdit *box)
{
    const QString text = RemoveCommas(box->text());
    return text.isEmpty() ? QVariant() : QVariant(text.toDouble());
}
