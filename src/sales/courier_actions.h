#pragma once

#include "core/db/query.h"

#include <QFrame>
#include <QSqlRecord>
#include <QString>

class CodeCombo;
class DigitEdit;
class QPushButton;
class QToolButton;

// The sales list's courier commands, kept beside the courier settlement: the two
// courier views' conditions, the courier's return and the panel that gives an
// invoice its courier.

// The conditions the open-courier view puts after the list's select and joins (the
// invoices of the cashier and cash box, sent with a courier, with an open balance
// reckoned without VAT, in the date range), and the same for the courier sales saved
// without a courier; values bound.
struct CourierView {
    QString where;
    SqlParams params;
};
CourierView openCourierInvoices(double cashier, int cashBox, const QString &from,
                                const QString &to);
CourierView courierSalesWithoutCourier(double cashier, int cashBox, const QString &from,
                                       const QString &to);
// The view's six totals (Price_Factor, Price_Pardakhti, MandeFactor, kasr, Ezafat,
// Takhfif) over the same invoices.
QString courierViewTotalsSql(const CourierView &view);

// The courier's return for the list's chosen row (fields SFact01, SFact14,
// PriceMande, PricePardakhti): tells why it cannot be made, or opens the courier
// settlement form over the invoice. True when the form was shown, after which the
// list shows the open-courier view.
bool courierReturn(QWidget *owner, bool listEmpty, const QSqlRecord &row);

// Whether an invoice of that sale kind and courier may be given one: no courier yet,
// and a kind meant for couriers.
bool courierMayBeSet(const QVariant &saleKind, const QVariant &courier);

// The panel that sets or changes the chosen invoice's courier. Saving moves the
// courier's side of the invoice's ledger rows with it, in one transaction, and writes
// an audit row at `auditPlace`; then `saved` is emitted and the panel hides.
class CourierPanel : public QFrame {
    Q_OBJECT
public:
    explicit CourierPanel(QWidget *parent = nullptr);

    DigitEdit *ed_code_peik = nullptr;
    CodeCombo *cmb_peik = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QToolButton *SpeedButton4 = nullptr;

    // Shows the panel for the invoice, on its courier (null: empty).
    void openFor(qint64 invoice, const QVariant &courier, const QString &auditPlace);
    void BitBtn3Click();

signals:
    void saved();

private:
    qint64 m_invoice = 0;
    QString m_place;
};
