#pragma once

// The catalog folder's tables, delete guards and forms (see core/register.h);
// registers the folders it builds on too.
void registerCatalog();

// The folder's units, each registering its own tables, guards or forms.
void registerCatalogTables();
void registerCatalogDeleteGuards();
void registerCatalogForms();
void registerImportForms();
void registerPurchaseLists();
void registerPurchaseForm();
