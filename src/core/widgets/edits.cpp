/*
 * Gives line edits their digit, amount and date behaviour, with helpers that add smaller habits to
 * existing boxes. Typed keys are turned into Latin digits before QLineEdit sees them; in digit and
 * amount boxes a validator does the same for pasted text. A refused key or a text too long goes to
 * tellBesideBox(), which keeps one note label per window: it marks the box red, and its timer
 * takes the mark away again.
 */
#include "core/widgets/edits.h"

#include "core/amounts.h"
#include "core/dates.h"
#include "core/desktop.h"
#include "core/widgets/codecombo.h"
#include "core/widgets/typed_number.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QValidator>

#include <memory>

namespace {

// The key's text with a Persian or Arabic-Indic digit turned into its Latin digit.
std::unique_ptr<QKeyEvent> latinDigitKey(const QKeyEvent &event)
{
    // A new event is built because the text of an existing one cannot be changed; the callers copy
    // its accepted state back to the original.
    return std::make_unique<QKeyEvent>(event.type(), event.key(), event.modifiers(),
                                       toLatinDigits(event.text()), event.isAutoRepeat(),
                                       ushort(event.count()));
}

bool isTypedCharacter(const QKeyEvent &event)
{
    // Ctrl and Alt combinations are left out so that shortcuts such as Ctrl+V reach QLineEdit
    // untouched. Backspace carries a control character as its text, which is not printable.
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

const QChar blank = u' ';
const QChar maskBlank = u'_';

const char boxNoteName[] = "lbl_boxNote";
const char markedProperty[] = "narvekMarkedHighlight";
constexpr int boxNoteMilliseconds = 4000;

// The red frame of a box that refused something; the focus frame is drawn in the
// highlight colour, so the mark is that colour, put back when the note goes.
void markBox(QWidget *box, bool marked)
{
    QPalette pal = box->palette();
    if (marked) {
        // The colour is saved only at the first marking; a second refusal while the box is red
        // would otherwise save the red as the colour to put back.
        if (!box->property(markedProperty).isValid())
            box->setProperty(markedProperty, pal.color(QPalette::Highlight));
        pal.setColor(QPalette::Highlight, QColor(0xd0, 0x20, 0x20));
    } else {
        const QVariant saved = box->property(markedProperty);
        if (!saved.isValid())
            return;
        // Setting an invalid value removes the property, so the next marking saves the colour
        // afresh.
        box->setProperty(markedProperty, QVariant());
        pal.setColor(QPalette::Highlight, saved.value<QColor>());
    }
    box->setPalette(pal);
}

// The window's note: one label, raised over the controls, that stands under the box
// it speaks of until its time is up.
class BoxNote final : public QLabel {
public:
    explicit BoxNote(QWidget *window) : QLabel(window)
    {
        setObjectName(QString::fromLatin1(boxNoteName));
        setWordWrap(false);
        setMargin(4);
        setAutoFillBackground(true);
        setFrameShape(QFrame::Box);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(0xff, 0xf4, 0xd6));
        pal.setColor(QPalette::WindowText, QColor(0x90, 0x10, 0x10));
        setPalette(pal);
        setFocusPolicy(Qt::NoFocus);
        // Clicks pass through to the control that the note happens to cover.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_timer.setSingleShot(true);
        m_timer.setInterval(boxNoteMilliseconds);
        connect(&m_timer, &QTimer::timeout, this, &BoxNote::done);
    }

    void tell(QWidget *box, const QString &note)
    {
        // The note remembers one box only, so the former one must lose its mark before m_box
        // changes.
        if (m_box && m_box != box)
            markBox(m_box, false);
        m_box = box;
        markBox(box, true);
        setText(note);
        adjustSize();
        // Under the box, right-aligned with it as the form reads, and kept inside the
        // window.
        const QWidget *window = parentWidget();
        // Right to left, a box at x 300, 100 wide, with a note 150 wide gives 300 + 100 - 150 =
        // 250, so both end at 400. In a window 400 high, a box at y 380, 24 high, would put a note
        // 26 high at 406; it goes above instead, at 380 - 26 - 2 = 352.
        const QPoint boxAt = box->mapTo(window, QPoint(0, 0));
        int x =
            layoutDirection() == Qt::RightToLeft ? boxAt.x() + box->width() - width() : boxAt.x();
        int y = boxAt.y() + box->height() + 2;
        if (y + height() > window->height())
            y = boxAt.y() - height() - 2;
        x = qBound(0, x, qMax(0, window->width() - width()));
        move(x, qMax(0, y));
        raise();
        show();
        // Starting a running timer restarts it, so a new note gets its full time.
        m_timer.start();
    }

private:
    void done()
    {
        hide();
        if (m_box)
            markBox(m_box, false);
        m_box = nullptr;
    }

    QTimer m_timer;
    // Becomes null if the box is deleted while the note shows, and done() then has nothing to
    // unmark.
    QPointer<QWidget> m_box;
};

// Digits of either keyboard (turned into Latin ones) and, in an amount, group commas:
// pasted text is held to what a key could type.
class DigitValidator final : public QValidator {
public:
    DigitValidator(bool commas, QObject *parent) : QValidator(parent), m_commas(commas) {}

    State validate(QString &input, int &) const override
    {
        // The input is rewritten in place, so a pasted Persian number is kept in Latin digits.
        // Empty text passes, since the loop finds nothing to refuse.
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
    // toLongLong() gives 0 for an empty box and for more digits than 64 bits can hold.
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
        // A typed comma is refused as well, even in an amount box: there commas come from
        // regrouping, setAmount() or a paste.
        if (typed < u'0' || typed > u'9') {
            tellBesideBox(this, notANumberText(latin->text()));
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
    // Takes the place of the validator set by the base constructor, which refuses commas.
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
    // Done at the key's release, when its press has already changed the text.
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
    // displayText() keeps the mask's mark at each unfilled place, which text() would drop. With
    // the day missing, 1402/05/__ becomes 1402/05/ and two spaces, still ten characters.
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
        // Characters other than digits get no note here; the mask takes only digits into its
        // places.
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
    // Bare slashes mean that no digit was typed. A half-filled 1402/05/ is not reset and goes to
    // the check as it stands.
    if (QString(date()).remove(blank) == QStringLiteral("//"))
        setText(emptyDate());
    emit dateChecked(CheckJalaliDate(date()));
}

void zeroWhenEmptied(QLineEdit *box)
{
    // setText() raises textChanged again, but the nested call stops at "0", which is neither empty
    // nor longer than one character. In an amount box, 5 typed after the 0 gives 05, which is read
    // as 5 and written back without the zero.
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString &text) {
        if (text.isEmpty())
            box->setText(QStringLiteral("0"));
        else if (auto *amount = qobject_cast<AmountEdit *>(box);
                 amount && text.size() > 1 && text.startsWith(u'0'))
            amount->setAmount(amount->amount());
    });
}

void keepLatinDigits(QLineEdit *box)
{
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString &text) {
        const QString latin = toLatinDigits(text);
        if (latin == text)
            return;
        // setText() moves the cursor to the end, which would disturb typing in the middle of the
        // text. It does not raise textEdited, so this slot is not entered again.
        const int cursor = box->cursorPosition();
        box->setText(latin);
        box->setCursorPosition(cursor);
    });
}

void tellBesideBox(QWidget *box, const QString &note)
{
    QWidget *window = box->window();
    // BoxNote has no Q_OBJECT of its own, so qobject_cast could not tell it from a plain QLabel.
    auto *label = dynamic_cast<BoxNote *>(
        window->findChild<QLabel *>(QString::fromLatin1(boxNoteName), Qt::FindDirectChildrenOnly));
    if (!label)
        label = new BoxNote(window);
    label->tell(box, note);
    QApplication::beep();
}

// Only tells; the key still has to be handled by the box. It must be called before that, because
// the room is reckoned from the text as it stands.
void tellWhenTooLong(QLineEdit *box, const QKeyEvent &key)
{
    // A box without a limit of its own (Qt's default), or one whose mask sets its
    // length, cuts nothing.
    constexpr int noLimit = 32767;
    if (box->isReadOnly() || !box->inputMask().isEmpty() || box->maxLength() >= noLimit)
        return;
    QString incoming;
    if (key.matches(QKeySequence::Paste))
        incoming = QApplication::clipboard()->text();
    else if (isTypedCharacter(key))
        incoming = key.text();
    // Selected text counts as room, since the incoming text replaces it: a limit of 10 with 8
    // characters, 3 of them selected, leaves 10 - (8 - 3) = 5.
    const qsizetype room = box->maxLength() - (box->text().size() - box->selectedText().size());
    if (incoming.isEmpty() || incoming.size() <= room)
        return;
    tellBesideBox(box, QStringLiteral("اين کادر بيش از %1 حرف نمي گيرد").arg(box->maxLength()));
}

QLabel *requiredMark(QWidget *parent)
{
    auto *star = new QLabel(QStringLiteral("*"), parent);
    star->setStyleSheet(QStringLiteral("color: red;"));
    return star;
}

void emptyWhenUnticked(QCheckBox *check, const QList<QWidget *> &boxes)
{
    // The list is copied but the boxes are not, so they must live as long as the check box can be
    // toggled.
    QObject::connect(check, &QCheckBox::toggled, check, [boxes](bool on) {
        if (on)
            return;
        for (QWidget *box : boxes) {
            // The narrower class must be tried first: a CodeCombo is also a QComboBox, and a
            // DateEdit is also a QLineEdit. A plain edit without an "emptyText" property is simply
            // emptied.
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
    // Only an empty box gives null; a typed 0 stays 0, so the two can be told apart.
    return text.isEmpty() ? QVariant() : QVariant(text.toDouble());
}
