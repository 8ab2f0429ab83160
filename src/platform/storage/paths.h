// Where the app's files live.
//
// The persistent data folder is the app's writable per-install folder. Its
// default is $XDG_DATA_HOME/pelloria (or ~/.local/share/pelloria); the app
// shell overrides it from the command line and tests point it at a temporary
// folder. The path never ends with a slash, so callers append "/name".
//
// The application data folder is the install's own data folder, next to
// the persistent one: read-only on most phones, so code that writes there
// must expect to fail. On the desktop it defaults to the build's "appdata"
// folder (which the build makes, with the folders the install ships); the
// app shell overrides it from the command line and tests point it at a
// temporary folder. No trailing slash either.
//
// The resource folders are read-only roots searched in order for resources
// given by path without extension ("Surface/100000").
#pragma once

#include <string>
#include <vector>

namespace pel::paths {

// The persistent data folder now in force.
const std::string& dataFolder();
// Replaces the persistent data folder (a trailing slash is dropped).
void setDataFolder(std::string folder);
// The XDG default described above.
std::string defaultDataFolder();

// The application data folder now in force.
const std::string& applicationDataFolder();
// Replaces the application data folder (a trailing slash is dropped).
void setApplicationDataFolder(std::string folder);
// The build's default described above.
std::string defaultApplicationDataFolder();

// `path` as a person reads it, shorter: under the home folder `home`, with
// "~" for it ("/home/me/.local/x" -> "~/.local/x"); any other path as it is.
std::string withHomeAsTilde(const std::string& path, const std::string& home);
// The same with the home folder of the environment ($HOME).
std::string withHomeAsTilde(const std::string& path);

// The resource roots in search order.
const std::vector<std::string>& resourceRoots();
void setResourceRoots(std::vector<std::string> roots);
// The roots the build knows of: the committed content and the generated pictures.
std::vector<std::string> builtInResourceRoots();

}  // namespace pel::paths
