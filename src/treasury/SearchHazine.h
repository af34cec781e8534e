#pragma once

#include "core/TemplateSmall.h"
#include "core/choices.h"

class DigitEdit;
class QCheckBox;
class QLineEdit;
class QPushButton;
class StripedGrid;

// The expense picker: finds a heading by part of its code or title and hands its
// standing amount to the menu-item form's other-cost box, then closes.
class Tfr_SearchHazine : public Tfr_TemplateSmall {
    Q_OBJECT
public:
    explicit Tfr_SearchHazine(QWidget *parent = nullptr);

    QCheckBox *chb_code = nullptr;
    DigitEdit *ed_code = nullptr;
    QCheckBox *chb_title = nullptr;
    QLineEdit *ed_title = nullptr;
    StripedGrid *DBGrid1 = nullptr;
    QPushButton *btn_ok = nullptr;

    void btn_okClick();

    // The forms that take the picker's amount.
    static QStringList amountReceivers();

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Lists the headings whose code (byCode) or title holds the text; every heading
    // for an empty text.
    void search(bool byCode, const QString &text);
};
