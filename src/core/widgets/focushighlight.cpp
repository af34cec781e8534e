/*
 * Colours a box's background while it has the focus, through one event filter shared by all boxes.
 * highlightDataEntry() picks the boxes under a root and hands each to highlightOnFocus(), which
 * installs the filter. The colour to return to is kept on the box itself, so the filter holds no
 * state of its own.
 */
#include "core/widgets/focushighlight.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

const char *const highlightedProperty = "narvekFocusHighlight";
const char *const savedBaseProperty = "narvekBaseColour";

class FocusHighlighter final : public QObject {
public:
    static FocusHighlighter &instance()
    {
        static FocusHighlighter highlighter;
        return highlighter;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            auto *box = static_cast<QWidget *>(watched);
            QPalette pal = box->palette();
            if (event->type() == QEvent::FocusIn) {
                box->setProperty(savedBaseProperty, pal.color(QPalette::Base));
                pal.setColor(QPalette::Base, QColor(0xff, 0xff, 0xcc));
            } else {
                const QVariant saved = box->property(savedBaseProperty);
                // A box that had the focus before the filter was installed has no saved colour
                // when it loses it; its palette is left alone.
                if (!saved.isValid())
                    return false;
                pal.setColor(QPalette::Base, saved.value<QColor>());
            }
            box->setPalette(pal);
        }
        // The box still has to handle the focus event itself.
        return false;
    }
};

bool isDataEntry(QWidget *w)
{
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->isEditable();
    // A combo's or spin box's own line edit is highlighted through its owner.
    if (qobject_cast<QLineEdit *>(w))
        return !qobject_cast<QComboBox *>(w->parentWidget()) &&
               !qobject_cast<QAbstractSpinBox *>(w->parentWidget());
    return qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QTextEdit *>(w) ||
           qobject_cast<QPlainTextEdit *>(w);
}

} // namespace

void highlightOnFocus(QWidget *box)
{
    // A box added through a FieldGrid and found again by highlightDataEntry() is set up once.
    if (box->property(highlightedProperty).toBool())
        return;
    box->setProperty(highlightedProperty, true);
    box->installEventFilter(&FocusHighlighter::instance());
}

void highlightDataEntry(QWidget *root)
{
    // Searches every level below root but not root itself; boxes created later need their own
    // call.
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    for (QWidget *w : children)
        if (isDataEntry(w))
            highlightOnFocus(w);
}
