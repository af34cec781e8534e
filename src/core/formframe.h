#pragma once

#include <QAction>
#include <QDialog>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QSize>

#include <type_traits>

class QAbstractButton;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QVBoxLayout;
class TitleBar;

// What every form of the program shares: the title bar, a body the derived form fills,
// the bottom row with the close button "انصراف" at its left end, Esc closing the form
// from anywhere inside it (also from an edit box), Enter moving to the next control,
// the form's own keys taking precedence over the keys of the box that has the focus,
// the highlight of the box that has the focus, a name longer than its box told beside
// it, a fixed window as large as its contents want (every grid's columns and rows, every
// combo's longest entry, worked out again once FormShow has filled them) and no larger
// than the screen, and the settings pop-up. The four base forms build on it.
//
// The settings pop-up opens from the title bar's left picture, or from the button a
// derived frame names instead. Its entries N1, N2 and N5 are the form's print-design,
// export and help commands, with their keys: they call the virtual commands below,
// which do nothing here. A derived form overrides the ones it offers and hides the
// entries of the others; a hidden entry's key does nothing either. Derived forms bind
// these keys here rather than adding a second action with the same key.
class FormFrame : public QDialog {
    Q_OBJECT
public:
    // Sets the caption of the title bar and of the window.
    void setTitle(const QString &title);
    QString title() const;

    TitleBar *Panel1 = nullptr;
    QPushButton *btn_Close = nullptr;
    QAction *act_Close = nullptr;

    QMenu *menu_Setting = nullptr;
    QAction *N1 = nullptr; // print design, Ctrl+Alt+P
    QAction *N2 = nullptr; // send to the spreadsheet, Ctrl+E
    QAction *N4 = nullptr; // separator
    QAction *N5 = nullptr; // the help-page list, F1

    // Where the settings pop-up opens: below and to the right of its button.
    QPoint settingMenuPoint() const;

public slots:
    void btn_settingClick();

protected:
    FormFrame(const QSize &clientSize, const QString &iconName, QWidget *parent);

    // The derived form's controls go here, between the title bar and the bottom row.
    QVBoxLayout *bodyLayout() const { return m_body; }
    // The bottom row; the derived form adds its buttons in front of btn_Close.
    QHBoxLayout *buttonLayout() const { return m_buttons; }
    // A button in the bottom row, in front of btn_Close (the first one added stands at
    // the right). With an action, the button runs it and follows its enabled and
    // visible state, so a form switches a command off in one place.
    QPushButton *addButton(const QString &name, const QString &caption, QAction *action = nullptr);
    // The designed client size; the window grows only when its contents need more.
    void setClientSize(const QSize &size) { m_clientSize = size; }
    // A part of the body hidden at opening that a command shows (a search panel): the
    // window opens wide enough for it.
    void reserveWidthFor(QWidget *part) { m_reserved << part; }
    // Opens the settings pop-up from this button instead of the title bar, whose
    // picture then goes.
    void setSettingButton(QAbstractButton *button);
    // Enter in `box` moves the focus to `target` instead of the next control (a form
    // whose number boxes lead straight to its save button).
    void setEnterTarget(QWidget *box, QWidget *target) { m_enterTargets.insert(box, target); }
    // A pop-up entry that shows the key of another command and runs it; the key stays
    // the command's.
    QAction *menuEntry(const char *name, const QString &text, QAction *command);
    // A command of the form: an action named `name` whose key works anywhere in the
    // form, running `run` (a slot of the derived form, or any callable). Give it to
    // addButton() for its button.
    template <typename Run>
    QAction *addCommand(const QString &name, const QKeySequence &key, Run run)
    {
        QAction *action = newCommand(name, key);
        if constexpr (std::is_member_function_pointer_v<Run>)
            connect(action, &QAction::triggered, static_cast<MemberClass<Run> *>(this), run);
        else
            connect(action, &QAction::triggered, this, run);
        return action;
    }

    virtual void printDesign() {}
    virtual void exportToExcel() {}
    virtual void showHelp() {}

    // Runs each time the form is shown, after it has its final size. Derived forms
    // override it and call the base's from their own.
    virtual void FormShow() {}

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    template <typename> struct MemberOf;
    template <typename Form> struct MemberOf<void (Form::*)()> {
        using type = Form;
    };
    template <typename Run> using MemberClass = typename MemberOf<Run>::type;

    QAction *newCommand(const QString &name, const QKeySequence &key);
    // The size the body's contents want.
    QSize bodyWanted() const;
    // Sizes the window to its contents; once shown, only ever larger.
    void fitToContent(bool growOnly);

    QSize m_clientSize;
    QVBoxLayout *m_body = nullptr;
    QHash<QWidget *, QPointer<QWidget>> m_enterTargets;
    QList<QPointer<QWidget>> m_reserved;
    QHBoxLayout *m_buttons = nullptr;
    QAbstractButton *m_settingButton = nullptr;
    bool m_shownBefore = false;
    int m_addedButtons = 0;
};
