#pragma once

#include "treasury/register_form.h"

class CodeCombo;
class DateEdit;
class DigitEdit;
class QCheckBox;
class QFrame;
class QLineEdit;
class QToolButton;

// The phone book: the entries typed here and those the party card mirrors, with the
// boxes of one entry, a search panel (F3) over code, name, group, first telephone and
// first mobile, the printed book and its export.
class Tfr_phonebook : public RegisterForm {
    Q_OBJECT
public:
    explicit Tfr_phonebook(QWidget *parent = nullptr);

    static constexpr int MenuCode = 161;

    QLineEdit *ed_code = nullptr;
    QLineEdit *ed_name = nullptr;
    CodeCombo *cmb_group = nullptr;
    QToolButton *SpeedButton1 = nullptr; // a new party group
    DigitEdit *ed_tel1 = nullptr;
    DigitEdit *ed_tel2 = nullptr;
    DigitEdit *ed_mobile1 = nullptr;
    DigitEdit *ed_mobile2 = nullptr;
    DigitEdit *ed_fax = nullptr;
    DateEdit *ed_birthday = nullptr;
    QLineEdit *ed_site = nullptr;
    QLineEdit *ed_email = nullptr;
    QLineEdit *ed_address = nullptr;

    QFrame *pnl_search = nullptr;
    QCheckBox *chb_code = nullptr;
    DigitEdit *ed_s_code = nullptr;
    QCheckBox *chb_name = nullptr;
    QLineEdit *ed_s_name = nullptr;
    QCheckBox *chb_group = nullptr;
    CodeCombo *cmb_s_group = nullptr;
    QCheckBox *chb_tel = nullptr;
    DigitEdit *ed_s_tel = nullptr;
    QCheckBox *chb_mobile = nullptr;
    DigitEdit *ed_s_mobile = nullptr;
    QPushButton *btn_search = nullptr;
    QAction *act_search = nullptr;
    QAction *act_show_search = nullptr;

    void SpeedButton1Click();
    void btn_searchClick();

protected:
    void openList() override;
    void clearBoxes() override;
    void loadRow(const QSqlRecord &row) override;
    Refusable saveRow() override;
    QString rowName() const override;
    QString savedMessage() const override;
    DeleteRequest deleteRequest() override;
    bool removePicked() override;
    report::Layout printLayout() const override;
    void exportToExcel() override;
    void FormShow() override;

private:
    void fillGroups();

    int m_picked = 0; // Phone01 of the entry loaded from the grid
};
