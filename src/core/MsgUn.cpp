/*
 * Builds one modal, right-to-left message dialog and reuses it. MsgFM() hands out the instance,
 * and setMessage() fills, centres and focuses it without showing it. A click on the button ends
 * the dialog through accept().
 */
#include "core/MsgUn.h"

#include "core/look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// CustomizeWindowHint without a close-button hint leaves the title bar with no close box; Esc
// still ends the dialog through QDialog::reject().
TMsgFM::TMsgFM(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("MsgFM"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xdb, 0xdb, 0xdb));
    setPalette(pal);
    setAutoFillBackground(true);

    Msg = new QLabel(this);
    Msg->setObjectName(QStringLiteral("Msg"));
    Msg->setFont(boldFont(16));
    Msg->setAlignment(Qt::AlignCenter);
    Msg->setWordWrap(true);
    QPalette textPal = Msg->palette();
    textPal.setColor(QPalette::WindowText, navyColor());
    Msg->setPalette(textPal);

    BitBtn1 = new QPushButton(QStringLiteral("تاييد"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn1->setMinimumWidth(96);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Msg, 1);
    layout->addLayout(buttons);
    setMinimumSize(492, 97);
}

void TMsgFM::setMessage(const QString &title, const QString &text)
{
    setWindowTitle(QStringLiteral("  ") + title);
    Msg->setText(text);
    centreOnScreen(this);
    // The form is reused, so the focus is put back on the button for each message.
    BitBtn1->setFocus();
}

TMsgFM *MsgFM()
{
    // QPointer turns null if the form is destroyed elsewhere, so the next call builds a new one.
    static QPointer<TMsgFM> form;
    if (!form)
        form = new TMsgFM;
    return form;
}
