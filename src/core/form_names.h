#pragma once

#include <QStringList>

// The names of the registered forms, sorted: for the checks that go over every form
// the program can open (see core/form_registry.h).
namespace FormRegistry {
QStringList names();
} // namespace FormRegistry
