#pragma once

#include <QString>

// Jalali dates as "YYYY/MM/DD" texts.
QString JalaliToday();
