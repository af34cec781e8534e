/*
 * Keeps one table from form name to opener, which registration fills and open() reads to run a
 * form. FormStandIn swaps an entry for its own lifetime, and showPages() turns a form's tab
 * widgets to the requested pages.
 */
#include "core/form_registry.h"
#include "core/form_stand_in.h"


#include <QHash>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

QHash<QString, FormOpener> &forms()
{
    // Built on the first call, so a registration made during static initialisation already finds
    // it.
    static QHash<QString, FormOpener> registry;
    return registry;
}

} // namespace

void FormRegistry::add(const QString &formName, FormOpener opener)
{
    // An existing entry of the same name is replaced, which FormStandIn relies on.
    forms().insert(formName, std::move(opener));
}

void FormRegistry::remove(const QString &formName)
{
    forms().remove(formName);
}

bool FormRegistry::contains(const QString &formName)
{
    return forms().contains(formName);
}

QStringList FormRegistry::names()
{
    QStringList names = forms().keys();
    names.sort();
    return names;
}

bool FormRegistry::open(const QString &formName, const FormRequest &request)
{
    // A copy: the opener may run a form that registers or removes others.
    const FormOpener opener = forms().value(formName);
    if (!opener)
        return false;
    opener(request);
    return true;
}

FormStandIn::FormStandIn(const QString &formName, FormOpener opener)
    : m_name(formName), m_previous(forms().value(formName))
{
    FormRegistry::add(formName, std::move(opener));
}

FormStandIn::~FormStandIn()
{
    if (m_previous)
        FormRegistry::add(m_name, m_previous);
    else
        FormRegistry::remove(m_name);
}

void showPages(QWidget *form, const QStringList &pages)
{
    if (!form)
        return;
    for (const QString &name : pages) {
        auto *page = form->findChild<QWidget *>(name);
        if (!page)
            continue;
        // A tab widget keeps its pages in a stacked widget of its own.
        auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        if (tabs)
            tabs->setCurrentWidget(page);
    }
}
