#pragma once

#include "core/listframe.h"

class QPushButton;

// The text messages waiting for the sender: every row until a search narrows them to
// the days due within the period; new ones are added on their own form.
class Tfr_ScheduleSMS : public ListFrame {
    Q_OBJECT
public:
    explicit Tfr_ScheduleSMS(QWidget *parent = nullptr);

    QPushButton *btn_new = nullptr;
    QPushButton *btn_del = nullptr;
    QPushButton *btn_find = nullptr;

protected:
    void newDocument() override;
    void deleteDocument() override;
    // The period's rows (F3, the search button).
    void search() override;
    void showSearch() override { search(); }
    void FormShow() override;

private:
    void openAll();
    void run(const QString &from, const QString &to);

    QString m_from; // the period the list ran with last
    QString m_to;
};
