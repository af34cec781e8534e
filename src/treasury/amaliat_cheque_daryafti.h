#pragma once

#include "core/TemplateBig.h"
#include "treasury/cheque_operations_store.h"

#include <memory>

class CodeCombo;
class DateEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class SearchPanel;
class StripedGrid;

namespace report {
class Report;
}

// The cheque operations: five modes, each listing the cheques one operation applies
// to (collect a paid cheque, collect a received cheque in cash, lodge it into a bank
// account, collect a lodged cheque through the bank, bounce a received cheque), and
// the confirm button that performs the operation on the chosen cheque through the
// cheque life cycle (ChequeCycle), then lists again.
class Tfr_amaliat_cheque_daryafti : public Tfr_TemplateBig {
    Q_OBJECT
public:
    explicit Tfr_amaliat_cheque_daryafti(QWidget *parent = nullptr);
    ~Tfr_amaliat_cheque_daryafti() override;

    QRadioButton *rb_p = nullptr;
    QRadioButton *rb_d_naghd = nullptr;
    QRadioButton *rb_d_hesab = nullptr;
    QRadioButton *rb_d_vosol = nullptr;
    QRadioButton *rb_bargasht = nullptr;
    QComboBox *cmb_p_kind = nullptr;
    QLabel *lbl_sandogh = nullptr;
    CodeCombo *cmb_sandogh = nullptr;
    QLabel *lbl_bank = nullptr;
    CodeCombo *cmb_bank_acc = nullptr;
    QCheckBox *chb_bank_acc = nullptr;
    DateEdit *ed_date_sanad = nullptr;
    QCheckBox *chb_data = nullptr;
    DateEdit *ma_az = nullptr;
    DateEdit *ma_ta = nullptr;
    QComboBox *cmb_kind_date = nullptr;
    QToolButton *sp_all_date = nullptr;
    QComboBox *cmb_kind = nullptr;
    QLineEdit *ed_search = nullptr;
    DateEdit *mask_data = nullptr;
    QPushButton *btn_search = nullptr;
    StripedGrid *DBGrid1 = nullptr;
    QLineEdit *ed_kol = nullptr;
    QLineEdit *ed_count = nullptr;
    QPushButton *btn_ok = nullptr;
    QPushButton *btn_print = nullptr;
    QAction *act_ok = nullptr;
    QAction *act_print = nullptr;
    QAction *act_f3 = nullptr;

    // The list as the screen's filters give it now.
    ChequeOperationFilter filter() const;
    void search();
    void btn_okClick();
    void btn_printClick();
    void cmb_kind_dateCloseUp();
    void sp_all_dateClick();
    // The print of the list as it will preview, for the current mode.
    report::Report &listReport();

protected:
    void FormShow() override;
    void printDesign() override;
    void showHelp() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ChequeOperation mode() const;
    QRadioButton *checkedMode() const;
    void modeClick();
    void showModeControls();
    void setGridColumns();
    void audit(const QString &place, const QString &action) const;

    SearchPanel *m_search = nullptr;
    std::unique_ptr<report::Report> m_paidPrint;
    std::unique_ptr<report::Report> m_receivedPrint;
    bool m_shown = false;
};
