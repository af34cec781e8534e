/*
 * Asks a yes/no question modally and reports how the dialog ended. ask() returns what exec()
 * returns, which is the number handed to done(): the buttons hand over Yes or No, while Esc and
 * the close box arrive at reject(), which hands over Closed. fr_yesno() gives out one shared form,
 * so ask() overwrites the caption and text of the previous question.
 */
#include "core/YesNo.h"

#include "core/look.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// CustomizeWindowHint drops the default title-bar controls, so the system menu and the close box
// have to be requested explicitly.
Tfr_yesno::Tfr_yesno(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fr_yesno"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x00, 0x57, 0x82));
    setPalette(pal);
    setAutoFillBackground(true);

    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    QPalette panelPal = panel->palette();
    panelPal.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    panel->setPalette(panelPal);
    // A child widget does not paint its own Window colour by default; without this the form's blue
    // would show through the panel.
    panel->setAutoFillBackground(true);

    lbl_info = new QLabel(panel);
    lbl_info->setObjectName(QStringLiteral("lbl_info"));
    lbl_info->setFont(boldFont(16));
    lbl_info->setAlignment(Qt::AlignCenter);
    lbl_info->setWordWrap(true);
    QPalette textPal = lbl_info->palette();
    textPal.setColor(QPalette::WindowText, navyColor());
    lbl_info->setPalette(textPal);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(lbl_info);

    YesBitBtn = new QPushButton(QStringLiteral("بله"), this);
    YesBitBtn->setObjectName(QStringLiteral("YesBitBtn"));
    NoBitBtn = new QPushButton(QStringLiteral("خير"), this);
    NoBitBtn->setObjectName(QStringLiteral("NoBitBtn"));
    NoBitBtn->setDefault(true);
    for (QPushButton *button : {YesBitBtn, NoBitBtn})
        button->setMinimumWidth(96);
    // done() is called directly because accept() would return QDialog's own code 1 instead of 6.
    connect(YesBitBtn, &QPushButton::clicked, this, [this] { done(Yes); });
    connect(NoBitBtn, &QPushButton::clicked, this, [this] { done(No); });

    // Esc closes without an answer, even though "خير" is the default button.
    auto *close = new QAction(this);
    close->setObjectName(QStringLiteral("act_Close"));
    close->setShortcut(Qt::Key_Escape);
    connect(close, &QAction::triggered, this, &Tfr_yesno::reject);
    addAction(close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(YesBitBtn);
    buttons->addWidget(NoBitBtn);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);
    setMinimumSize(527, 109);
}

int Tfr_yesno::ask(const QString &title, const QString &text)
{
    setWindowTitle(title);
    lbl_info->setText(text);
    centreOnScreen(this);
    // Push buttons in a dialog are auto-default, so Enter presses this one while it has the focus,
    // although the other is the default button.
    YesBitBtn->setFocus();
    return exec();
}

// QDialog's own reject() would end with 0, which is not a Result value. The override also covers
// the close box, since QDialog's close handling calls reject().
void Tfr_yesno::reject()
{
    done(Closed);
}

Tfr_yesno *fr_yesno()
{
    // The form has no parent; QPointer notices if it is deleted, and the next call makes another.
    static QPointer<Tfr_yesno> form;
    if (!form)
        form = new Tfr_yesno;
    return form;
}
