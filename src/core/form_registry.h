#pragma once

#include "core/form_commands.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

// What an opener of a form passes to it: the owner, the variant tag, the tab pages
// (by object name, outermost first) that are to be current when it shows, and for a
// document form its mode ("Insert" or "Edit"; empty: the form's own) and the key of
// the record it loads in Edit mode (an invoice's number).
struct FormRequest {
    QWidget *owner = nullptr;
    int tag = 0;
    QStringList pages;
    QString mode;
    QVariant key;
};

// Runs one form for a request: creates it, shows it modally and frees it.
using FormOpener = std::function<void(const FormRequest &)>;

// The forms the main window's menu and group bar open, keyed by the form's class
// name ("Tfr_hazine"). Each form registers from its own unit, so the main
// window knows no form's header; a menu item whose form is not registered stays
// disabled.
namespace FormRegistry {
void add(const QString &formName, FormOpener opener);
void remove(const QString &formName);
bool contains(const QString &formName);
// Runs the form's opener; false when no form of that name is registered.
bool open(const QString &formName, const FormRequest &request);
// The names of the registered forms, sorted: for the checks that go over every form
// the program can open.
QStringList names();
} // namespace FormRegistry

// Makes the named tab pages current, each in the tab widget that holds it.
void showPages(QWidget *form, const QStringList &pages);

// The usual opener: the form is created with the owner, given the tag (its public
// member `Tag` when it has one, otherwise the property "Tag"), turned to the
// requested pages, shown modally and freed when it closes.
template <class Form> FormOpener modalForm()
{
    return [](const FormRequest &request) {
        auto form = std::make_unique<Form>(request.owner);
        if constexpr (requires(Form & f) { f.Tag = 0; })
            form->Tag = request.tag;
        else
            form->setProperty("Tag", request.tag);
        showPages(form.get(), request.pages);
        form->exec();
    };
}

// The opener of a form for managers only: anyone else is told so and the form is not
// made. The main menu asks first; this keeps every other way in shut as well.
template <class Form> FormOpener managerForm()
{
    return [](const FormRequest &request) {
        if (checkManager())
            modalForm<Form>()(request);
    };
}

// Registers a form in one line, inside the register function of the form's unit,
// which the folder's register function calls (see core/register.h):
//
//     void registerHazine()
//     {
//         FormRegistration(u"Tfr_hazine"_s, modalForm<Tfr_hazine>());
//     }
struct FormRegistration {
    FormRegistration(const QString &formName, FormOpener opener)
    {
        FormRegistry::add(formName, std::move(opener));
    }
};
