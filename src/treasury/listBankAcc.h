#pragma once

#include "core/choices.h"
#include "core/picker.h"
#include "core/TemplateBig.h"
#include "treasury/bank_account_store.h"

class CodeCombo;
class DigitEdit;
class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;
class SearchPanel;
class StripedGrid;

namespace report {
class Report;
}

// The bank-account list: searches, prints, exports and deletes the business's bank
// accounts, opens the account form for a new or the current account and the cheque
// books of the current account.
class Tfr_listBankAcc : public Tfr_TemplateBig, public ChoiceReceiver<BankChoice> {
    Q_OBJECT
public:
    explicit Tfr_listBankAcc(QWidget *parent = nullptr);
    ~Tfr_listBankAcc() override;

    StripedGrid *DBGrid1 = nullptr;
    QFrame *pnl_search = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QPushButton *btn_search = nullptr;
    QCheckBox *chb_code = nullptr;
    DigitEdit *ed_code = nullptr;
    QCheckBox *chb_account = nullptr;
    QLineEdit *ed_account = nullptr;
    QCheckBox *chb_bank = nullptr;
    CodeCombo *cmb_bank = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QCheckBox *chb_name = nullptr;
    QLineEdit *ed_name = nullptr;
    QCheckBox *chb_shobe = nullptr;
    QLineEdit *ed_shobw = nullptr;
    QCheckBox *chb_shobe_code = nullptr;
    DigitEdit *ed_shobe_code = nullptr;
    QCheckBox *chb_fax = nullptr;
    DigitEdit *ed_fax = nullptr;
    QCheckBox *chb_tel = nullptr;
    DigitEdit *ed_tel = nullptr;
    QCheckBox *chb_exp = nullptr;
    QLineEdit *ed_exp = nullptr;

    QPushButton *btn_new = nullptr;
    QPushButton *btn_edit = nullptr;
    QPushButton *btn_print = nullptr;
    QPushButton *btn_del = nullptr;
    QPushButton *btn_cheque = nullptr;
    QAction *act_new = nullptr;
    QAction *act_edit = nullptr;
    QAction *act_print = nullptr;
    QAction *act_del = nullptr;
    QAction *act_search = nullptr;
    QAction *act_show_search = nullptr;

    void btn_newClick();
    void btn_editClick();
    void btn_delClick();
    void btn_printClick();
    void btn_searchClick();
    void btn_chequeClick();
    // The printed list of the accounts in the grid, with today's date.
    report::Report &listReport();
    // The bank picker's choice.
    void receiveChoice(const BankChoice &choice) override;

protected:
    void FormShow() override;
    void printDesign() override;
    void exportToExcel() override;
    void showHelp() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The ticked filters as the panel stands.
    ListQuery conditions() const;
    void openList(const ListQuery &conditions);
    void audit(const QString &action, const QString &where = QString()) const;
    SearchPanel *m_filters = nullptr;
    struct Print;
    std::unique_ptr<Print> m_print;
    BankAccountStore m_store;
};
