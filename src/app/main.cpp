// The pelloria program; see app/app.h.
#include "app/app.h"

int main(int argc, char** argv) { return pel::app::run(argc, argv); }
