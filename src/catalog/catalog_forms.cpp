// The catalog's forms that the main menu and the catalog's screens open.

#include "catalog/anbar.h"
#include "catalog/listKala.h"
#include "catalog/ListMenu.h"
#include "catalog/Search_kala.h"
#include "catalog/register.h"
#include "catalog/title_registers.h"
#include "core/form_registry.h"

using namespace Qt::StringLiterals;

void registerCatalogForms()
{
    FormRegistration(u"Tfr_listKala"_s, modalForm<Tfr_listKala>());
    FormRegistration(u"Tfr_ListMenu"_s, modalForm<Tfr_ListMenu>());
    FormRegistration(u"Tfr_kalaGroup"_s, modalForm<Tfr_kalaGroup>());
    FormRegistration(u"Tfr_vahed"_s, modalForm<Tfr_vahed>());
    FormRegistration(u"Tfr_anbar"_s, modalForm<Tfr_anbar>());
    // The purchase screens' raw-material picker.
    FormRegistration(u"Tfr_Search_kala"_s, modalForm<Tfr_Search_kala>());
}
