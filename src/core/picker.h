#pragma once

#include <QList>
#include <QStringList>

class QWidget;

// How a picker hands its choice to the forms that may have opened it, without knowing
// them: each such form implements ChoiceReceiver for the kind of choice (a party, a
// bank, a raw material, ...), and the picker names its forms by class name in a fixed
// list. The picker never includes a form's header.
//
//     struct BankChoice { int bank; };                        // beside the picker
//     class Tfr_Bank_Account : public Tfr_TemplateSmall,
//                              public ChoiceReceiver<BankChoice> {
//         void receiveChoice(const BankChoice &choice) override;
//     };
//     // in the picker:
//     handChoice(QStringList{u"Tfr_Bank_Account"_s, u"Tfr_customer"_s}, BankChoice{code},
//                HandTo::FirstOpen);
template <class Choice> class ChoiceReceiver {
public:
    virtual ~ChoiceReceiver() = default;
    virtual void receiveChoice(const Choice &choice) = 0;
};

// Whether the choice goes to the first open form of the list only (the bank picker)
// or to every open form of it.
enum class HandTo { FirstOpen, AllOpen };

// The open (shown) windows whose class is named in the list, in the list's order;
// several open forms of one class (rare: forms open modally) come in no set order.
QList<QWidget *> openForms(const QStringList &formNames);

// Hands the choice to the open forms of the list that receive it, in the list's
// order; returns how many took it.
template <class Choice>
int handChoice(const QStringList &formNames, const Choice &choice, HandTo handTo)
{
    int handed = 0;
    for (QWidget *form : openForms(formNames)) {
        auto *receiver = dynamic_cast<ChoiceReceiver<Choice> *>(form);
        if (!receiver)
            continue;
        receiver->receiveChoice(choice);
        ++handed;
        if (handTo == HandTo::FirstOpen)
            break;
    }
    return handed;
}
