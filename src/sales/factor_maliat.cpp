/*
 * The dialog copies the starting terms from an open sales screen into its boxes, works out the tax
 * again on each change of the percent or the fixed amount, and on confirm hands all three figures
 * to the open invoice forms. BaseAmount has to be set before the dialog is shown, because
 * FormShow() computes the first tax from it. The boxes themselves hold the state: percent() and
 * fixed() parse their text whenever they are called.
 */
#include "sales/factor_maliat.h"

#include "core/amounts.h"
#include "core/picker.h"
#include "core/widgets/titlebar.h"
#include "sales/invoice_totals.h"
#include "sales/register.h"
#include "core/form_registry.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The boxes are typed into, so the digit grouping is taken out of the formatted amount.
QString plainNumber(double value)
{
    return RemoveCommas(invoiceAmountText(value));
}

QLineEdit *box(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignCenter);
    edit->setMinimumWidth(90);
    return edit;
}

} // namespace

QStringList Tfr_factor_maliat::vatSources()
{
    return {u"Tfr_factor_forosh"_s, u"Tfr_factor_forosh_adv"_s};
}

QStringList Tfr_factor_maliat::vatReceivers()
{
    return {u"Tfr_factor_forosh"_s, u"Tfr_factor_forosh_adv"_s, u"Tfr_factor_kharid"_s};
}

Tfr_factor_maliat::Tfr_factor_maliat(QWidget *parent) : Tfr_TemplateSmall(parent)
{
    setObjectName(u"fr_factor_maliat"_s);
    setTitle(QString());
    Panel1->setSettingOffered(false);
    for (QAction *entry : {N1, N2, N5})
        entry->setVisible(false);

    auto *row = new QHBoxLayout;
    auto *caption = new QLabel(u"ماليات بر ارزش افزوده :"_s, this);
    ed_percent = box(this, u"ed_percent"_s);
    ed_price = box(this, u"ed_price"_s);
    ed_tax = box(this, u"ed_tax"_s);
    ed_tax->setReadOnly(true);
    row->addWidget(caption);
    row->addWidget(ed_percent);
    row->addWidget(new QLabel(u" % "_s, this));
    row->addWidget(new QLabel(u"+"_s, this));
    row->addWidget(ed_price);
    row->addWidget(new QLabel(u"="_s, this));
    row->addWidget(ed_tax);
    bodyLayout()->addLayout(row);

    QAction *confirm = addCommand(u"act_ok"_s, Qt::Key_F2, &Tfr_factor_maliat::BitBtn2Click);
    BitBtn2 = addButton(u"BitBtn2"_s, u"تاييد F2"_s, confirm);

    for (QLineEdit *edit : {ed_percent, ed_price}) {
        connect(edit, &QLineEdit::textChanged, this, &Tfr_factor_maliat::recompute);
        // An emptied box becomes 0 only when editing ends; doing it on textChanged would put a 0
        // in the way of someone clearing the box to type a new number.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            if (edit->text().trimmed().isEmpty())
                edit->setText(u"0"_s);
            recompute();
        });
    }
}

void Tfr_factor_maliat::FormShow()
{
    Tfr_TemplateSmall::FormShow();
    VatTerms terms;
    // The loop does not stop at the first hit, so the last open source in the list decides. With
    // none open, terms keeps its zeros.
    for (QWidget *form : openForms(vatSources())) {
        if (auto *source = dynamic_cast<VatTermsSource *>(form))
            terms = source->vatTerms();
    }
    ed_percent->setText(plainNumber(terms.percent));
    ed_price->setText(plainNumber(terms.fixed));
    recompute();
    ed_percent->setFocus();
    ed_percent->selectAll();
}

// A box that holds no number counts as 0.
double Tfr_factor_maliat::percent() const
{
    return invoiceAmountValue(ed_percent->text());
}

double Tfr_factor_maliat::fixed() const
{
    return invoiceAmountValue(ed_price->text());
}

void Tfr_factor_maliat::recompute()
{
    ed_tax->setText(plainNumber(vatOf(BaseAmount, percent(), fixed())));
}

void Tfr_factor_maliat::BitBtn2Click()
{
    // F2 can arrive while the cursor is still in a box, before editingFinished has filled an empty
    // one.
    for (QLineEdit *edit : {ed_percent, ed_price}) {
        if (edit->text().trimmed().isEmpty())
            edit->setText(u"0"_s);
    }
    recompute();
    // The tax is read back from ed_tax, so the receivers get the amount as displayed.
    handChoice(vatReceivers(), VatTerms{percent(), fixed(), invoiceAmountValue(ed_tax->text())},
               HandTo::AllOpen);
    accept();
}

void registerVatDialog()
{
    FormRegistration(u"Tfr_factor_maliat"_s, modalForm<Tfr_factor_maliat>());
}
