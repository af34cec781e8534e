#include "sales/party_search_panel.h"

#include "core/widgets/codecombo.h"
#include "core/widgets/edits.h"
#include "core/widgets/focushighlight.h"
#include "sales/party_store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

template <typename Box> Box *box(QWidget *parent, const QString &name)
{
    auto *b = namedWidget<Box>(parent, name);
    highlightOnFocus(b);
    return b;
}

} // namespace

PartySearchPanel::PartySearchPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"pnl_search"_s);
    setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(this);
    int row = 0;
    int column = 0;
    // Each criterion: its check box, its first input, and "to" with the second input.
    auto add = [&](QCheckBox *&check, const QString &name, const QString &caption, QWidget *first,
                   const QString &toCaption = {}, QWidget *second = nullptr) {
        check = new QCheckBox(caption, this);
        check->setObjectName(name);
        grid->addWidget(check, row, column);
        if (second) {
            grid->addWidget(first, row, column + 1);
            grid->addWidget(new QLabel(toCaption, this), row, column + 2);
            grid->addWidget(second, row, column + 3);
        } else {
            grid->addWidget(first, row, column + 1, 1, 3);
        }
        QList<QWidget *> inputs{first};
        if (second)
            inputs << second;
        emptyWhenUnticked(check, inputs);
        if (++row == 6) {
            row = 0;
            column = 4;
        }
    };
    ed_code1 = box<DigitEdit>(this, u"ed_code1"_s);
    ed_code2 = box<DigitEdit>(this, u"ed_code2"_s);
    add(chb_code, u"chb_code"_s, u"از کد :"_s, ed_code1, u"تا :"_s, ed_code2);
    cmb_group1 = box<CodeCombo>(this, u"cmb_group1"_s);
    cmb_group2 = box<CodeCombo>(this, u"cmb_group2"_s);
    add(chb_group, u"chb_group"_s, u"از گروه :"_s, cmb_group1, u"تا گروه :"_s, cmb_group2);
    ed_mande1 = box<AmountEdit>(this, u"ed_mande1"_s);
    ed_mande2 = box<AmountEdit>(this, u"ed_mande2"_s);
    add(chb_mande, u"chb_mande"_s, u"مانده از :"_s, ed_mande1, u"تا :"_s, ed_mande2);
    ed_name = box<QLineEdit>(this, u"ed_name"_s);
    add(chb_name, u"chb_name"_s, u"نام و نام خانوادگي :"_s, ed_name);
    ed_adress = box<QLineEdit>(this, u"ed_adress"_s);
    add(chb_address, u"chb_address"_s, u"آدرس :"_s, ed_adress);
    ed_hazine1 = box<AmountEdit>(this, u"ed_hazine1"_s);
    ed_hazine2 = box<AmountEdit>(this, u"ed_hazine2"_s);
    add(chb_hazine, u"chb_hazine"_s, u"هزينه پيک از :"_s, ed_hazine1, u"تا :"_s, ed_hazine2);
    ed_date_birth1 = box<DateEdit>(this, u"ed_date_birth1"_s);
    ed_date_birth2 = box<DateEdit>(this, u"ed_date_birth2"_s);
    add(chb_date_birth, u"chb_date_birth"_s, u"تاريخ تولد از :"_s, ed_date_birth1, u"تا تاريخ :"_s,
        ed_date_birth2);
    ed_date_sabt1 = box<DateEdit>(this, u"ed_date_sabt1"_s);
    ed_date_sabt2 = box<DateEdit>(this, u"ed_date_sabt2"_s);
    add(chb_date_sabt, u"chb_date_sabt"_s, u"تاريخ ثبت از :"_s, ed_date_sabt1, u"تا تاريخ :"_s,
        ed_date_sabt2);
    ed_exp = box<QLineEdit>(this, u"ed_exp"_s);
    add(chb_exp, u"chb_exp"_s, u"  توضيحات :"_s, ed_exp);
    ed_mobile = box<DigitEdit>(this, u"ed_mobile"_s);
    add(chb_mobile, u"chb_mobile"_s, u"همراه :"_s, ed_mobile);
    ed_tel = box<DigitEdit>(this, u"ed_tel"_s);
    add(chb_tel, u"chb_tel"_s, u"تلفن :"_s, ed_tel);
    cmb_kind = box<QComboBox>(this, u"cmb_kind"_s);
    cmb_kind->addItems({u"خريدار"_s, u"فروشنده"_s, u"انباردار"_s, u"کارمند"_s, u"صندوقدار"_s});
    cmb_kind->setCurrentIndex(-1);
    add(chb_kind, u"chb_kind"_s, u"نوع طرف حساب :"_s, cmb_kind);
}

void PartySearchPanel::fillGroups()
{
    for (CodeCombo *combo : {cmb_group1, cmb_group2})
        combo->fill(u"select * from BCustomerGroup"_s, u"CustG01"_s, u"CustG02"_s);
}

PartySearch PartySearchPanel::search() const
{
    PartySearch s;
    s.byCode = chb_code->isChecked();
    s.code1 = ed_code1->text();
    s.code2 = ed_code2->text();
    s.byGroup = chb_group->isChecked();
    s.group1 = cmb_group1->code();
    s.group2 = cmb_group2->code();
    s.byBalance = chb_mande->isChecked();
    s.balance1 = ed_mande1->text();
    s.balance2 = ed_mande2->text();
    s.byName = chb_name->isChecked();
    s.name = ed_name->text();
    s.byAddress = chb_address->isChecked();
    s.address = ed_adress->text();
    s.byCourierCost = chb_hazine->isChecked();
    s.cost1 = ed_hazine1->text();
    s.cost2 = ed_hazine2->text();
    s.byBirthDate = chb_date_birth->isChecked();
    s.birth1 = ed_date_birth1->date();
    s.birth2 = ed_date_birth2->date();
    s.byRegistered = chb_date_sabt->isChecked();
    s.registered1 = ed_date_sabt1->date();
    s.registered2 = ed_date_sabt2->date();
    s.byDescription = chb_exp->isChecked();
    s.description = ed_exp->text();
    s.byMobile = chb_mobile->isChecked();
    s.mobile = ed_mobile->text();
    s.byTel = chb_tel->isChecked();
    s.tel = ed_tel->text();
    s.byKind = chb_kind->isChecked();
    s.kind = cmb_kind->currentIndex();
    return s;
}
