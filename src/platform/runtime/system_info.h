// What the device says about its operating system: its name and version as
// one line of text, e.g. "Debian GNU/Linux 12 (bookworm) / Linux 6.1.0-18-amd64"
// (the distribution's own name when it gives one, then the kernel's name and
// release). Never empty; never throws.
#pragma once

#include <string>

namespace pel {

std::string operatingSystemDescription();

}  // namespace pel
