#pragma once

#include "core/choices.h"
#include "core/picker.h"
#include "core/TemplateBig.h"

#include <QByteArray>

struct PartyRecord;
class AmountEdit;
class CodeCombo;
class DateEdit;
class DigitEdit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

// The party card: the one screen that creates a party or changes one. The opener sets
// Mode ("Insert" or "Edit"); for "Edit" it loads the party first (loadParty). A save
// writes the party, its opening-balance row and its phone-book mirror together.
class Tfr_customer : public Tfr_TemplateBig, public ChoiceReceiver<BankChoice> {
    Q_OBJECT
public:
    explicit Tfr_customer(QWidget *parent = nullptr);

    QString Mode;

    DigitEdit *ed_code = nullptr;
    QLineEdit *ed_name = nullptr;
    CodeCombo *cmb_group = nullptr;
    QToolButton *SpeedButton2 = nullptr; // "+": party groups
    QComboBox *cmb_kind = nullptr;
    QWidget *pnl_kind = nullptr;
    QComboBox *cmb_kind_p = nullptr;
    AmountEdit *ed_mande = nullptr;
    QComboBox *cmb_mande = nullptr;
    AmountEdit *ed_hazine = nullptr;
    QToolButton *SpeedButton5 = nullptr; // the default courier cost
    DigitEdit *ed_tel1 = nullptr;
    DigitEdit *ed_tel2 = nullptr;
    DigitEdit *ed_mobile1 = nullptr;
    DigitEdit *ed_mobile2 = nullptr;
    QLineEdit *ed_email = nullptr;
    QLineEdit *ed_address = nullptr;
    DateEdit *ed_date_birth = nullptr;
    DateEdit *ed_date_sabt = nullptr;
    QLineEdit *ed_account_num = nullptr;
    CodeCombo *cmb_bank = nullptr;
    QToolButton *SpeedButton1 = nullptr; // "+": banks
    QLineEdit *ed_saheb_hesab = nullptr;
    QLineEdit *ed_company = nullptr;
    QLineEdit *ed_exp = nullptr;
    QCheckBox *chb_SubCust = nullptr;
    CodeCombo *cmb_customer_moaref = nullptr;
    AmountEdit *ed_porsant = nullptr;
    QGroupBox *gb_karmand = nullptr;
    QLineEdit *ed_id = nullptr;
    QLineEdit *ed_father = nullptr;
    QLineEdit *ed_code_melli = nullptr;
    DateEdit *ed_date_start = nullptr;
    QLineEdit *ed_semat = nullptr;
    QLineEdit *ed_zemanat = nullptr;
    QGroupBox *gb_picture = nullptr;
    QLabel *Img_Cust = nullptr;
    QToolButton *SpeedButton3 = nullptr; // choose a picture
    QToolButton *SpeedButton4 = nullptr; // remove it
    QPushButton *btn_new = nullptr;
    QPushButton *btn_sabt = nullptr;

    // Fills every control from a stored party, as the party list does before "Edit";
    // the referrer list then leaves the party itself out.
    void loadParty(const PartyRecord &party);
    // The bank the bank picker chose.
    void receiveChoice(const BankChoice &choice) override;
    // The party the card would save.
    PartyRecord party() const;
    QByteArray photo() const { return m_photo; }

    void btn_newClick();
    void btn_sabtClick();
    void cmb_kindCloseUp();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    // F5 in the bank combo: the bank picker.
    void cmb_bankKeyDown();

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openReferrers(const QVariant &except);
    void fillGroups();
    void fillBanks();
    void showPhoto();

    QByteArray m_photo;
};
