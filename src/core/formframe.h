#pragma once

#include <QDialog>
#include <QSize>

class QAction;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class TitleBar;

// What every form of the program shares: the title bar, a body the derived form fills,
// the bottom row with the close button "انصراف" at its left end, Esc closing the form
// from anywhere inside it (also from an edit box), Enter moving to the next control,
// the form's own keys taking precedence over the keys of the box that has the focus,
// the highlight of the box that has the focus, and a fixed window of the form's size
// that never cuts off its contents. The four base forms build on it.
class FormFrame : public QDialog {
    Q_OBJECT
public:
    // Sets the caption of the title bar and of the window.
    void setTitle(const QString &title);
    QString title() const;

    TitleBar *Panel1 = nullptr;
    QPushButton *btn_Close = nullptr;
    QAction *act_Close = nullptr;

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

    // Runs each time the form is shown, after it has its final size. Derived forms
    // override it and call the base's from their own.
    virtual void FormShow() {}

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSize m_clientSize;
    QVBoxLayout *m_body = nullptr;
    QHBoxLayout *m_buttons = nullptr;
    bool m_shownBefore = false;
    int m_addedButtons = 0;
};
