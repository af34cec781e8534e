/*
 * Lets the user pick a fiscal year and moves the running program to that year's database. The OK
 * slot finds the database name, asks for confirmation, looks the user up in the target database
 * and only then reconnects. The year, user code and user type in Tfr_dm are replaced after the
 * reconnection has succeeded, and the rights and the menu follow from them.
 */
#include "shell/change_year.h"

#include "core/db/connection.h"
#include "core/db/errors.h"
#include "core/desktop.h"
#include "core/dm.h"
#include "core/form_registry.h"
#include "shell/main.h"
#include "shell/register.h"
#include "shell/year_store.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

const QString Message = u"پيام"_s;
const QString ConnectionFailed = u"خطا در برقراري ارتباط با بانک"_s;

} // namespace

Tfr_change_year::Tfr_change_year(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"fr_change_year"_s);
    setWindowTitle(u"تغيير سال مالي"_s);
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(u"سال مالي :"_s, this));
    ed_year = new QSpinBox(this);
    ed_year->setObjectName(u"ed_year"_s);
    ed_year->setRange(0, std::numeric_limits<int>::max());
    ed_year->setGroupSeparatorShown(false);
    row->addWidget(ed_year, 1);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    OkBitBtn = new QPushButton(u" تاييد"_s, this);
    OkBitBtn->setObjectName(u"OkBitBtn"_s);
    OkBitBtn->setAutoDefault(false);
    CancelBitBtn = new QPushButton(u"انصراف"_s, this);
    CancelBitBtn->setObjectName(u"CancelBitBtn"_s);
    CancelBitBtn->setAutoDefault(false);
    buttons->addWidget(OkBitBtn);
    buttons->addWidget(CancelBitBtn);
    layout->addLayout(buttons);
    connect(OkBitBtn, &QPushButton::clicked, this, &Tfr_change_year::OkBitBtnClick);
    connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfr_change_year::showEvent(QShowEvent *event)
{
    // Set on every showing, so a year typed and then cancelled does not come back.
    ed_year->setValue(Tfr_dm::instance().FiscalYear.toInt());
    ed_year->setFocus();
    QDialog::showEvent(event);
}

void Tfr_change_year::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter moves on to the next field like Tab, except when a push button has the focus.
    if (enter && !qobject_cast<QPushButton *>(focusWidget())) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tfr_change_year::OkBitBtnClick()
{
    // An emptied spin box still has a number in value(), so the text is what gets tested.
    if (ed_year->text().trimmed().isEmpty()) {
        ShowMsg(Message, u"لطفا سال مالي را وارد نمائيد"_s);
        ed_year->setFocus();
        return;
    }
    const int year = ed_year->value();
    Tfr_dm &dm = Tfr_dm::instance();
    QString name;
    QString error;
    try {
        name = yearDatabaseOf(year, &error);
    } catch (const DbError &e) {
        error = e.message();
    }
    if (!error.isEmpty()) {
        // The server could not be asked: the connection itself will tell.
        dm.Log(objectName(), error);
        // With the lookup failed, the name is worked out from the year alone; 1391 maps to the
        // base database and other years to a name built from the number.
        name = year == 1391 ? baseDatabaseName() : yearDatabaseName(year);
    } else if (name.isEmpty()) {
        // An empty name without an error means the server answered and the year has no database.
        ShowMsg(u"اخطار"_s, u"سال مالي مورد نظر ايجاد نشده است"_s);
        ed_year->setFocus();
        return;
    }
    if (AskYesNo(QString(), u"آيا سال مالي تغيير کند ؟"_s) != Desktop::Yes)
        return;

    // The user at the keyboard is the same person in the other year: his code and
    // rights there are the ones that count.
    int code = 0;
    int type = 0;
    bool known = false;
    try {
        // Done before reconnecting, so that a user unknown in the new year stays in the current
        // one with Tfr_dm's fields untouched.
        known = findUserIn(name, dm.LoginName, &code, &type);
    } catch (const DbError &) {
        ShowMsg(u"خطا"_s, ConnectionFailed);
        return;
    }
    if (!known) {
        ShowMsg(u"اخطار"_s,
                u"کاربر %1 در سال مالي %2 تعريف نشده است"_s.arg(dm.LoginName).arg(year));
        return;
    }
    if (!dm.ConnectToDatabase(name).isEmpty()) {
        ShowMsg(u"خطا"_s, ConnectionFailed);
        // A failed switch normally leaves a connection open and the dialog stays for another try.
        // With none open the program cannot go on and ends with code 1.
        if (!dm.connection().isOpen()) {
            ShowMsg(u"خطا"_s, ConnectionFailed);
            QCoreApplication::exit(1);
        }
        return;
    }
    dm.FiscalYear = QString::number(year);
    dm.UserCode = qint16(code);
    dm.UserType = qint16(type);
    // Needs the new connection and user fields in place; the menu is refreshed afterwards because
    // it shows the rights loaded here.
    Tfr_main::LoadUserRights();
    if (auto *main = qobject_cast<Tfr_main *>(parentWidget()))
        main->ApplyMenuRights();
    ShowMsg(Message, u"سال مالي  با موفقيت تغيير کرد"_s);
    accept();
}

void registerChangeYear()
{
    FormRegistration(u"Tfr_change_year"_s, modalForm<Tfr_change_year>());
}
