// Identifiers of the windows' resources.
#pragma once

#define IDI_TARNVIK 1
#define IDB_MAIN_BACKGROUND 101
