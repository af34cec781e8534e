#pragma once

#include <QDialog>

class QPushButton;
class QSpinBox;

// Moves the program's connection to another fiscal year's database. The year's
// database must exist; on a failed reconnection the previous database is open
// again. The user's code and rights are read again from the new year's database.
class Tfr_change_year : public QDialog {
    Q_OBJECT
public:
    explicit Tfr_change_year(QWidget *parent = nullptr);

    QSpinBox *ed_year = nullptr;
    QPushButton *OkBitBtn = nullptr;
    QPushButton *CancelBitBtn = nullptr;

public slots:
    void OkBitBtnClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
