// The pelloria program; see app/app.h.
#include <csignal>

#include "app/app.h"

int main(int argc, char** argv) {
  // A write past a file-size limit then fails and is reported like any other
  // failed write, instead of killing the app.
  std::signal(SIGXFSZ, SIG_IGN);
  return pel::app::run(argc, argv);
}
