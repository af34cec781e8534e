#pragma once

class QSqlDatabase;

// The two database engines the program runs on.
enum class Backend { Sqlite, Postgres };

Backend backendOf(const QSqlDatabase &db);
