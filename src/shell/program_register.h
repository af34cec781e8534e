#pragma once

// Every folder's tables, delete guards and forms, as the program makes them known
// before it opens its first database. Tests that reach forms the way a user does call
// this too, so a form the program never registers is missing for them as well.
void registerProgram();
