// A project as a new one is saved, in the current folder: the project folders, the default
// databases, System.dat with a game title, the common palette and a 30 x 20 world map.
#pragma once

namespace test {

// True when every file was written.
bool WriteNewProject(const char* gameTitle);

}  // namespace test
