#pragma once

#include "core/TemplateSmall.h"
#include "core/choices.h"

class DigitEdit;
class QCheckBox;
class QLineEdit;
class QPushButton;
class StripedGrid;

// The raw-material picker: finds a material by part of its code or name and hands it
// to every open form that takes it (a recipe row of the menu-item form, a line of the
// purchase or purchase-return form, the stock report's material), then closes. A
// material already in the open recipe stops it with a message and serves no form.
class Tfr_Search_kala : public Tfr_TemplateSmall {
    Q_OBJECT
public:
    explicit Tfr_Search_kala(QWidget *parent = nullptr);

    QCheckBox *chb_code = nullptr;
    DigitEdit *ed_code = nullptr;
    QCheckBox *chb_name = nullptr;
    QLineEdit *ed_name = nullptr;
    StripedGrid *DBGrid1 = nullptr;
    QPushButton *btn_ok = nullptr;

    void btn_okClick();

    // The forms served, in the order they are served.
    static QStringList receivers();

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void search(bool byCode, const QString &text);
};
