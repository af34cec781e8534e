#pragma once

#include "catalog/kala_store.h"
#include "core/TemplateSmall.h"

class AmountEdit;
class CodeCombo;
class DateEdit;
class DigitEdit;
class QLineEdit;
class QPushButton;
class QSqlRecord;
class QToolButton;

// The raw-material card: one material with its opening stock, which every save also
// records as the material's line on the opening-stock invoice. Opened by the
// raw-material list in "Insert" or "Edit" mode.
class Tfr_Kala : public Tfr_TemplateSmall {
    Q_OBJECT
public:
    explicit Tfr_Kala(QWidget *parent = nullptr);

    QString Mode = QStringLiteral("Insert");

    DigitEdit *ed_code = nullptr;
    QLineEdit *ed_name = nullptr;
    CodeCombo *cmb_vahed = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    CodeCombo *cmb_anbar = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    AmountEdit *ed_price = nullptr;
    QLineEdit *ed_mojoodi = nullptr;
    QLineEdit *ed_hadeaghal = nullptr;
    QLineEdit *ed_hadeaksar = nullptr;
    DateEdit *ed_date_sabt = nullptr;
    DateEdit *ed_date_engheza = nullptr;
    QLineEdit *ed_exp = nullptr;
    QPushButton *btn_new = nullptr;
    QPushButton *btn_sabt = nullptr;

    void btn_newClick();
    void btn_sabtClick();
    // Fills the boxes from a row of the raw-material list, for an edit.
    void loadRow(const QSqlRecord &row);

protected:
    void FormShow() override;

private:
    KalaRecord record() const;
    void fillUnits();
    void fillWarehouses();
    void openRegister(int menuCode, const QString &form, CodeCombo *combo);
};
