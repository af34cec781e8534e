#include "core/keyboard.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

namespace {

const char latinInputProperty[] = "narvekLatinInput";

bool persianOn = false;

// Characters typed on a US keyboard and what the same key gives on the Persian one.
// The yeh is the Arabic letter (U+064A) that every Persian text of the program uses,
// so that what is typed matches what is stored.
const QHash<QChar, QChar> &keyMap()
{
    static const QHash<QChar, QChar> map = [] {
        const std::pair<char16_t, char16_t> keys[] = {
            // Letters and punctuation without Shift.
            {u'q', u'\u0636'},
            {u'w', u'\u0635'},
            {u'e', u'\u062B'},
            {u'r', u'\u0642'},
            {u't', u'\u0641'},
            {u'y', u'\u063A'},
            {u'u', u'\u0639'},
            {u'i', u'\u0647'},
            {u'o', u'\u062E'},
            {u'p', u'\u062D'},
            {u'[', u'\u062C'},
            {u']', u'\u0686'},
            {u'a', u'\u0634'},
            {u's', u'\u0633'},
            {u'd', u'\u064A'},
            {u'f', u'\u0628'},
            {u'g', u'\u0644'},
            {u'h', u'\u0627'},
            {u'j', u'\u062A'},
            {u'k', u'\u0646'},
            {u'l', u'\u0645'},
            {u';', u'\u06A9'},
            {u'\'', u'\u06AF'},
            {u'z', u'\u0638'},
            {u'x', u'\u0637'},
            {u'c', u'\u0632'},
            {u'v', u'\u0631'},
            {u'b', u'\u0630'},
            {u'n', u'\u062F'},
            {u'm', u'\u067E'},
            {u',', u'\u0648'},
            // With Shift: vowel marks, the hamza forms, zhe, the zero-width non-joiner.
            {u'Q', u'\u0652'},
            {u'W', u'\u064C'},
            {u'E', u'\u064D'},
            {u'R', u'\u064B'},
            {u'T', u'\u064F'},
            {u'Y', u'\u0650'},
            {u'U', u'\u064E'},
            {u'I', u'\u0651'},
            {u'O', u']'},
            {u'P', u'['},
            {u'{', u'}'},
            {u'}', u'{'},
            {u'A', u'\u0624'},
            {u'S', u'\u0626'},
            {u'D', u'\u064A'},
            {u'F', u'\u0625'},
            {u'G', u'\u0623'},
            {u'H', u'\u0622'},
            {u'J', u'\u0629'},
            {u'K', u'\u00BB'},
            {u'L', u'\u00AB'},
            {u'"', u'\u061B'},
            {u'Z', u'\u0643'},
            {u'X', u'\u0653'},
            {u'C', u'\u0698'},
            {u'V', u'\u0670'},
            {u'B', u'\u200C'},
            {u'N', u'\u0654'},
            {u'M', u'\u0621'},
            {u'<', u'>'},
            {u'>', u'<'},
            {u'?', u'\u061F'},
        };
        QHash<QChar, QChar> m;
        for (const auto &[latin, persian] : keys)
            m.insert(QChar(latin), QChar(persian));
        return m;
    }();
    return map;
}

QList<QPointer<QToolButton>> &indicators()
{
    static QList<QPointer<QToolButton>> list;
    return list;
}

void showLanguage()
{
    const QWidget *focus = QApplication::focusWidget();
    const bool persian =
        persianOn &&
        (!focus || takesPersianKeys(focus) ||
         !(qobject_cast<const QLineEdit *>(focus) || qobject_cast<const QComboBox *>(focus) ||
           qobject_cast<const QTextEdit *>(focus) || qobject_cast<const QPlainTextEdit *>(focus)));
    QList<QPointer<QToolButton>> &list = indicators();
    list.removeAll(nullptr);
    for (QToolButton *indicator : std::as_const(list))
        indicator->setText(persian ? QStringLiteral("FA") : QStringLiteral("EN"));
}

// Alt+Shift, pressed in either order, as the desktop's own layout switch.
bool isLayoutSwitch(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers();
    if (key->isAutoRepeat() || (mods & (Qt::ControlModifier)))
        return false;
    if (key->key() == Qt::Key_Shift)
        return mods & Qt::AltModifier;
    if (key->key() == Qt::Key_Alt || key->key() == Qt::Key_Meta)
        return mods & Qt::ShiftModifier;
    return false;
}

class PersianKeys final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn && !indicators().isEmpty()) {
            showLanguage();
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // A press reaches the filter once for every object it passes on its way up: the
        // switch turns once, at the widget that gets it first.
        if (isLayoutSwitch(key)) {
            QWidget *first = QApplication::focusWidget() ? QApplication::focusWidget()
                                                         : QApplication::activeWindow();
            if (watched == first)
                SetKeyboardLayout(persianOn);
            return false;
        }
        if (!persianOn)
            return false;
        // Shortcuts keep their Latin keys.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        if (key->text().size() != 1 || !takesPersianKeys(qobject_cast<QWidget *>(watched)))
            return false;
        const QChar persian =
            persianKeyFor(key->text().at(0), key->modifiers() & Qt::ShiftModifier);
        if (persian.isNull())
            return false;
        // The Persian character is not in the map, so this event passes the filter.
        QKeyEvent typed(QEvent::KeyPress, key->key(), key->modifiers(), QString(persian),
                        key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(watched, &typed);
        return true;
    }
};

void installOnce()
{
    // Cleared when the application object goes, so a new one gets its own filter.
    static QPointer<PersianKeys> filter;
    if (filter || !QCoreApplication::instance())
        return;
    // Owned by the application object and gone with it.
    filter = new PersianKeys(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

} // namespace

void setLatinInput(QWidget *box, bool latin)
{
    box->setProperty(latinInputProperty, latin);
}

bool isLatinInput(const QWidget *box)
{
    return box && box->property(latinInputProperty).toBool();
}

bool persianKeysOn()
{
    return persianOn;
}

// The boxes that take typed text. An editable combo box gets the keys itself and
// hands them to its line edit.
bool takesPersianKeys(const QWidget *widget)
{
    if (!widget || isLatinInput(widget))
        return false;
    // The line edit of a combo box marked as Latin input is Latin too.
    if (isLatinInput(qobject_cast<const QComboBox *>(widget->parentWidget())))
        return false;
    // File names and paths keep the letters typed.
    if (qobject_cast<const QFileDialog *>(widget->window()))
        return false;
    if (auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->isEditable() && !isLatinInput(combo->lineEdit());
    if (auto *line = qobject_cast<const QLineEdit *>(widget))
        return line->echoMode() == QLineEdit::Normal;
    return qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget);
}

QToolButton *keyboardIndicator(QWidget *parent)
{
    installOnce();
    auto *indicator = new QToolButton(parent);
    indicator->setObjectName(QStringLiteral("btn_keyboard"));
    indicator->setAutoRaise(true);
    indicator->setFocusPolicy(Qt::NoFocus);
    indicator->setToolTip(QStringLiteral("Alt+Shift"));
    QObject::connect(indicator, &QToolButton::clicked, indicator,
                     [] { SetKeyboardLayout(persianOn); });
    indicators().append(indicator);
    showLanguage();
    return indicator;
}

QChar persianKeyFor(QChar typed, bool shift)
{
    if (typed.unicode() < 0x80 && typed.isLetter())
        typed = shift ? typed.toUpper() : typed.toLower();
    return keyMap().value(typed);
}

void SetKeyboardLayout(bool english)
{
    installOnce();
    persianOn = !english;
    showLanguage();
}
