/*
 * Declares a shared title form and its two concrete registers. The base holds all the list, save
 * and delete work, while the subclasses pass in their register, menu code and caption and adjust
 * what happens on showing or after a save.
 */
#pragma once

#include "catalog/register_store.h"
#include "treasury/register_form.h"

class QLineEdit;

// A register of titles: the food groups and the units.
class TitleRegisterForm : public RegisterForm {
    Q_OBJECT
public:
    QLineEdit *ed_title = nullptr;

protected:
    TitleRegisterForm(TitleRegister which, int menuCode, const QString &caption, QWidget *parent);

    void openList() override;
    void clearBoxes() override;
    void loadRow(const QSqlRecord &row) override;
    Refusable saveRow() override;
    QString rowName() const override;
    QString savedMessage() const override;
    DeleteRequest deleteRequest() override;

private:
    // Set once by the constructor; selects the table behind each operation.
    TitleRegister m_which;
    // Key of the loaded row, null while a new title is typed.
    QVariant m_key;
};

// The food groups.
class Tfr_kalaGroup : public TitleRegisterForm {
    Q_OBJECT
public:
    explicit Tfr_kalaGroup(QWidget *parent = nullptr);

protected:
    void FormShow() override;
};

// The units of measure.
class Tfr_vahed : public TitleRegisterForm {
    Q_OBJECT
public:
    explicit Tfr_vahed(QWidget *parent = nullptr);

protected:
    void FormShow() override;
    QString savedMessage() const override;
};
