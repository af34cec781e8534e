#pragma once

#include "treasury/register_form.h"

class QLineEdit;
class QPlainTextEdit;

// The register of message drafts, which a schedule's text can start from. Open to
// every user.
class Tfr_DraftSMS : public RegisterForm {
    Q_OBJECT
public:
    explicit Tfr_DraftSMS(QWidget *parent = nullptr);

    QLineEdit *ed_code = nullptr;
    QPlainTextEdit *mm_text = nullptr;

protected:
    void openList() override;
    void clearBoxes() override;
    void loadRow(const QSqlRecord &row) override;
    Refusable saveRow() override;
    QString rowName() const override;
    QString savedMessage() const override;
    DeleteRequest deleteRequest() override;
    bool removePicked() override;

private:
    int m_picked = 0; // Draft01 of the row loaded from the grid
};
