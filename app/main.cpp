/*
 * Passes the process arguments to RunApp and returns its exit code.
 */
#include "app/app_main.h"

int main(int argc, char** argv) { return duel_app::RunApp(argc, argv); }
