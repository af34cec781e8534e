#pragma once

#include "core/form_registry.h"

// Stands another opener in for a form while it lives, then puts back the opener that
// was registered before (or none): a test counts or scripts what a screen opens and
// leaves the program's own registration as it found it.
class FormStandIn {
public:
    FormStandIn(const QString &formName, FormOpener opener);
    ~FormStandIn();
    FormStandIn(const FormStandIn &) = delete;
    FormStandIn &operator=(const FormStandIn &) = delete;

private:
    QString m_name;
    FormOpener m_previous;
};
