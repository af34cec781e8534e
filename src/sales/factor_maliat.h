#pragma once

#include "core/TemplateSmall.h"

#include <QStringList>

class QLineEdit;
class QPushButton;

// An invoice's VAT: a percent of the base (the lines' total less the discount) plus a
// fixed amount, and the VAT they make.
struct VatTerms {
    double percent = 0;
    double fixed = 0;
    double amount = 0;
};

// An invoice screen whose VAT terms the dialog starts from. The screens that take the
// dialog's terms implement ChoiceReceiver<VatTerms> (core/picker.h).
class VatTermsSource {
public:
    virtual ~VatTermsSource() = default;
    virtual VatTerms vatTerms() const = 0;
};

// The VAT dialog of the sales screens and the purchase form: the opener sets
// BaseAmount and shows it; the confirm hands the terms to every open invoice form of
// vatReceivers(). Closing it any other way changes nothing.
class Tfr_factor_maliat : public Tfr_TemplateSmall {
    Q_OBJECT
public:
    explicit Tfr_factor_maliat(QWidget *parent = nullptr);

    double BaseAmount = 0;

    QLineEdit *ed_percent = nullptr;
    QLineEdit *ed_price = nullptr;
    QLineEdit *ed_tax = nullptr;
    QPushButton *BitBtn2 = nullptr;

    void BitBtn2Click();

    // The sales screens the terms are read from, first to last.
    static QStringList vatSources();
    // The forms the confirmed terms go to.
    static QStringList vatReceivers();

protected:
    void FormShow() override;

private:
    void recompute();
    double percent() const;
    double fixed() const;
};
